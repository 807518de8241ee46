/*
 * Gives the paste code a per-process token, a plain rectangle shift and a check for id clashes
 * with the partner document.
 */
#include "editor/pastecommon.h"

#include "model/blockitem.h"
#include "model/doc.h"
#include "model/messages.h"

#include <QCoreApplication>
#include <QDateTime>

namespace kal::editor {

quint32 mfui_InstanceId()
{
    // Computed once, on the first call. The low 12 bits of the pid land in the top bits and the
    // rest at the bottom, so pid 4097 contributes 1 << 20 and 1.
    static const quint32 id = [] {
        const quint64 started = quint64(QDateTime::currentMSecsSinceEpoch());
        const quint64 pid = quint64(QCoreApplication::applicationPid());
        // The pid keeps two programs started in the same millisecond apart.
        return quint32((pid << 20) ^ (pid >> 12) ^ started ^ (started >> 32));
    }();
    return id;
}

void MoveObjectBy(CZNTDrawObj* obj, int dx, int dy)
{
    DocRect r = obj->mfC_GetRect();
    r.OffsetRect(dx, dy);
    obj->mf_SetRect(r);
}

bool mfb_CheckPartnerItem(CZNTDoc* doc, CZNTBlockItem* item)
{
    CZNTDoc* partner = doc ? doc->mfpC_GetPartnerDoc() : nullptr;
    CZNTBlockItem* there = partner ? partner->mfpC_GetBlockItem(item->mfi_GetId()) : nullptr;
    // Having no document, partner or item under that id counts as no conflict.
    if (!there || there->mfb_IsVacantSig() || there->mfb_IsEqual(item, 0))
        return true;
    const QString text = QString::fromLatin1(item->mf_GetDeviceName()) + QStringLiteral(" : ") +
                         QString::fromLatin1(item->mfC_GetIconName());
    kal::model::ShowError(32941, text);
    return false;
}

} // namespace kal::editor
