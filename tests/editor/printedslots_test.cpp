// A printed sheet is the screen's picture at the page's scale: each output
// slot's label keeps its place beside its signal's pin stub, as on screen.
#include "editorshell.h"
#include "printedsheet.h"
#include "viewimage.h"

#include "editor/fbdprinter.h"
#include "editor/printmapping.h"

#include <QTransform>

#include <optional>

using namespace kal::editor;

namespace {

// Where the first letter of an output slot's label begins, in document units
// right of the end of the slot signal's output pin stub, on a picture that
// shows the sheet through `toImage`. The rows looked at lie above the stub
// (the letters' middles), right of the signal's icon.
std::optional<double> labelGapAfterStub(const QImage& image, const QTransform& toImage, const CZNTFbdIoRect& slot)
{
    const CZNTBlockItem* item = slot.mfpC_GetItem();
    int pin = -1;
    for (int i = 0; item && i < item->mfi_GetNoOfPins(); ++i)
        if (!item->mfpC_GetPinObj(i)->mfb_IsInputPin())
            pin = i;
    if (pin < 0)
        return std::nullopt;
    const int stubLeft = item->mfC_GetPinPosition(pin).x();
    const int stubRight = stubLeft + item->mfpC_GetDocument()->mfpC_GetPinBmp(PIN_BIT_OUT).width();
    const int top = slot.mfC_GetRect().Normalized().top - CZNTFbdIoRect::kItemMargin;
    const QRect area = toImage.mapRect(QRect(QPoint(stubLeft + 2, top + 16), QPoint(stubLeft + 40, top + 24)));
    for (int x = std::max(0, area.left()); x <= std::min(area.right(), image.width() - 1); ++x)
        if (anyDark(image, QRect(x, area.top(), 1, area.height())))
            return toImage.inverted().map(QPointF(x, 0)).x() - stubRight;
    return std::nullopt;
}

class PrintedSlots : public EditorShell {};

TEST_F(PrintedSlots, OutputLabelsStandBesideTheirPinStubsAsOnScreen)
{
    const QList<CZNTFbdIoRect*> outputs = sheet()->mf_GetColumn(false);
    ASSERT_FALSE(outputs.isEmpty());

    const QImage screen = renderView(*view(), 2, {1200, 900});
    QPoint origin(0, 0), unit(1000, 1000);
    view()->mf_DocToClient(origin);
    view()->mf_DocToClient(unit);
    const QTransform onScreen = QTransform::fromScale((unit.x() - origin.x()) / 1000.0, (unit.y() - origin.y()) / 1000.0)
                                * QTransform::fromTranslate(origin.x(), origin.y());

    // A PDF printer at 100 dpi, the sheet at 100 %.
    const ZNTPrintDevice device = ZNTPrintDevice::mfs_Paper(210, 297, 100);
    const QImage page = PrintedFirstPage(fbd(), device);
    const DocRect drawing = mf_GetPrintableRect(device, kUnitsAt100);
    const QTransform onPage = QTransform::fromTranslate(drawing.left, drawing.top) * mfC_PageTransform(device, kUnitsAt100);

    for (const CZNTFbdIoRect* slot : outputs) {
        SCOPED_TRACE(slot->mfi_GetId());
        const std::optional<double> shown = labelGapAfterStub(screen, onScreen, *slot);
        const std::optional<double> printed = labelGapAfterStub(page, onPage, *slot);
        ASSERT_TRUE(shown && printed) << "a label right of a pin stub on both pictures";
        EXPECT_NEAR(*printed, *shown, 1.0) << "the printed label begins where the screen's does beside the stub";
    }
}

} // namespace
