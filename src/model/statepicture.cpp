#include "model/statepicture.h"

#include "model/doc.h"
#include "model/labeltext.h"

bool DrawStatePicture(QPainter* painter, const QByteArray& name, const QRect& picture, int state, bool printing,
                      PictureFit fit)
{
    if (!painter)
        return false;
    // Printing always shows the OFF picture.
    const int shown = printing ? 0 : (state == 1 ? 1 : 0);
    const QSize size = fit == PictureFit::Stretched ? picture.size() : QSize();
    if (!CZNTDoc::mfb_DrawUserOrSystemIcon(painter, name, picture.topLeft(), shown, size))
        return false;
    if (!printing)
        CZNTLabelText::mf_DrawStateWord(painter, name, picture.topLeft(), picture.size(), state);
    return true;
}
