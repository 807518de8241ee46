// Whether a signal whose picture is a user icon can enter the program: its
// icon must still have a picture, and when the icon is one of the palette's
// user signals, the signal must be of the kind and device type it was
// registered for.
#include "model/accusiginfo.h"
#include "model/fbddoc.h"
#include "model/sig.h"
#include "platform/codepage.h"
#include "platform/messageservice.h"

#include <QImage>
#include <QPainter>

namespace {

// A picture exists when the OFF state of the icon can be drawn.
bool hasPicture(const CZNTDoc& program, const QByteArray& iconName)
{
    QImage scratch(48, 48, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    QPainter painter(&scratch);
    return CZNTDoc::mfb_DrawUserOrSystemIcon(&program, &painter, iconName, QPoint(0, 0), 0);
}

bool refuse(const QString& iconName)
{
    kal::platform::ShowMessage(13155, kal::platform::MessageIcon::Error, kal::platform::MessageButtons::Ok, iconName);
    return false;
}

} // namespace

bool CFBDDoc::mfb_IsValidUserSig(CZNTBlockItem* signal) const
{
    auto* sig = dynamic_cast<CZNTSig*>(signal);
    if (!sig)
        return true;
    const QByteArray name = sig->mfC_GetIconName();
    const QString shown = kal::platform::fromCp1251(name);
    const CZNTAccUSigInfo* entry = nullptr;
    for (const auto& e : *mfpC_GetAccUSigList())
        if (e.value && kal::platform::fromCp1251(e.value->mC_Name).compare(shown, Qt::CaseInsensitive) == 0) {
            entry = e.value;
            break;
        }
    if (!hasPicture(*this, name))
        return refuse(shown);
    if (!entry)
        return true;
    const bool kindFits = (entry->mi_Kind == 0 && sig->mfb_IsInputSignal()) || (entry->mi_Kind == 1 && sig->mfb_IsOutputSignal());
    if (kindFits && entry->mi_Flag == sig->mfb_GetDeviceType())
        return true;
    return refuse(shown);
}
