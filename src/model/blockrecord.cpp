// A block's stored record taken and taken back in memory: an undo gives a
// block back what an edit changed in it besides its wires.
#include "model/blockitem.h"

#include "model/doc.h"
#include "model/pin.h"
#include "platform/archive.h"

#include <QBuffer>

using kal::platform::Archive;

namespace {

// A record in memory, read or written as the open program's file would
// hold it, its objects belonging to `doc`.
class RecordArchive {
public:
    RecordArchive(QByteArray* bytes, Archive::Mode mode, CZNTDoc* doc)
        : m_Buffer(bytes), m_Archive(opened(m_Buffer, mode), mode)
    {
        m_Archive.setDocument(doc);
        m_Archive.setFormat(CZNTDoc::mfo_FormatOf(doc));
    }
    Archive& operator*() { return m_Archive; }

private:
    static QIODevice* opened(QBuffer& buffer, Archive::Mode mode)
    {
        buffer.open(mode == Archive::Mode::Store ? QIODevice::WriteOnly : QIODevice::ReadOnly);
        return &buffer;
    }

    QBuffer m_Buffer;
    Archive m_Archive;
};

} // namespace

QByteArray CZNTBlockItem::mfC_TakeRecord()
{
    QByteArray bytes;
    {
        RecordArchive ar(&bytes, Archive::Mode::Store, mp_Doc);
        Serialize(*ar);
    }
    return bytes;
}

void CZNTBlockItem::mf_PutBackRecord(const QByteArray& record)
{
    QByteArray copy = record;
    RecordArchive ar(&copy, Archive::Mode::Load, mp_Doc);
    // A block read into a finished program counts as pasted and loses its
    // link bindings: these stay.
    const QList<_paramInfo> bindings = mC_ParamInfo;
    QList<CZNTPin*> pins;
    pins.swap(mC_Pins);
    try {
        Serialize(*ar);
    } catch (const kal::platform::ArchiveError&) {
        // A record this block wrote itself reads back whole; were it not
        // to, the block keeps what was read so far and its own pins.
    }
    qDeleteAll(mC_Pins);
    mC_Pins.swap(pins);
    mC_ParamInfo = bindings;
    mi_ParamCount = int(mC_ParamInfo.size());
}
