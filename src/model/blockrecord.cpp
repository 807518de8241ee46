// A block's stored record taken and taken back in memory: an undo gives a
// block back what an edit changed in it besides its wires.
#include "model/blockitem.h"

#include "appstate/zntapp.h"
#include "model/pin.h"
#include "platform/archive.h"

#include <QBuffer>

using kal::platform::Archive;

QByteArray CZNTBlockItem::mfC_TakeRecord()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Mode::Store);
    ar.setDocument(mp_Doc);
    ar.setFormat(theApp().mfo_ProgramFormat());
    Serialize(ar);
    return bytes;
}

void CZNTBlockItem::mf_PutBackRecord(const QByteArray& record)
{
    QByteArray copy = record;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Mode::Load);
    ar.setDocument(mp_Doc);
    ar.setFormat(theApp().mfo_ProgramFormat());
    // A block read into a finished program counts as pasted and loses its
    // link bindings: these stay.
    const QList<_paramInfo> bindings = mC_ParamInfo;
    QList<CZNTPin*> pins;
    pins.swap(mC_Pins);
    try {
        Serialize(ar);
    } catch (const kal::platform::ArchiveError&) {
        // A record this block wrote itself reads back whole; were it not
        // to, the block keeps what was read so far and its own pins.
    }
    qDeleteAll(mC_Pins);
    mC_Pins.swap(pins);
    mC_ParamInfo = bindings;
    mi_ParamCount = int(mC_ParamInfo.size());
}
