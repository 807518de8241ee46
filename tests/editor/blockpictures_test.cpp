// Pictures that are drawn into a box of another shape than their own: a
// user function's square picture in its wider frame, on the sheet and on
// paper, and the display manager's picture in its printed box.
#include "editorshell.h"
#include "viewimage.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "editor/fbdprinter.h"
#include "editor/printmapping.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/userfunc.h"
#include "userfunc/userdib.h"
#include "userfunc/usericon.h"

#include <QBuffer>
#include <QMenu>

namespace {

using namespace kal::editor;

class BlockPictures : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        useGrid(false);
        programGrid().mb_ShowGrid = 0;
    }

    // Source -> two framed gates -> sink, the gates folded into a function
    // with one input and one output (a 48 x 30 frame).
    CZNTUserFunc* foldedFunction()
    {
        CZNTBlockItem* gates[4];
        for (int i = 0; i < 4; ++i)
            gates[i] = addBlock<CZNTFuncAnd>({200 + 150 * i, 200});
        for (int i = 0; i < 3; ++i) {
            CZNTConnect* w = kal::testfakes::AddWire(*fbd(), gates[i], 4, gates[i + 1], 0);
            w->mf_SetWidth(2);
            w->mf_Redraw();
        }
        drag({330, 170}, {580, 280});
        std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client({332, 172})));
        menu->findChild<QAction*>(QStringLiteral("ID_33104"))->trigger();
        EXPECT_TRUE(messages.ids().isEmpty()) << messages.ids().value(0);
        return dynamic_cast<CZNTUserFunc*>(fbd()->mfpC_GetBlockItem(9900));
    }

    // Page 1 of the printout (the main sheet) at 150 dots per inch.
    QImage printedFirstPage()
    {
        QImage page(device.horzRes, device.vertRes, QImage::Format_RGB32);
        page.fill(Qt::white);
        CZNTFBDPrinter job(fbd(), device, ZNTPrintOptions());
        job.mf_CountPages();
        QPainter painter(&page);
        job.mf_PrintPage(painter, 1);
        return page;
    }
    // A rectangle of the page's logical units in the page's pixels.
    QRect onPage(const DocRect& r) const { return mfC_PageTransform(device, kUnitsAt100).mapRect(r.toQRect()); }
    // The sheet rectangle as printed on the first page.
    DocRect printedAt(DocRect r) const
    {
        const DocRect draw = mf_GetPrintableRect(device, kUnitsAt100);
        r.OffsetRect(draw.left, draw.top);
        return r;
    }

    const ZNTPrintDevice device = ZNTPrintDevice::mfs_Paper(210, 297, 150);
};

// Pixels of a colour close to `colour` inside `area` of the image.
int countNear(const QImage& image, QRect area, QColor colour)
{
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                     std::abs(c.blue() - colour.blue()) < 60;
        }
    return n;
}

// A 36 x 36 picture of one colour as the registration dialog loads it.
CZNTUserDIB* solidPicture(QColor colour)
{
    QImage image(36, 36, QImage::Format_Indexed8);
    image.setColorTable({colour.rgb(), qRgb(255, 255, 255)});
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    auto* picture = new CZNTUserDIB;
    EXPECT_TRUE(picture->mfb_LoadBmpBytes(bytes, 36, 36));
    return picture;
}

// The picture of a function without one of its own lies under the white box
// with "User" and "Func"; none of it may show below the box.
TEST_F(BlockPictures, APlainFunctionShowsNothingOfItsPictureBelowItsBox)
{
    CZNTUserFunc* uf = foldedFunction();
    ASSERT_TRUE(uf);
    ASSERT_EQ(uf->mfC_GetIconName(), "UserFunc");
    const DocRect icon = uf->mfC_GetIconRect().Normalized();
    ASSERT_EQ(icon.Height(), 30);
    const QImage image = renderView(*view(), 2, {1000, 700}); // 100 %
    const QPoint topLeft = client(icon.TopLeft());
    EXPECT_TRUE(anyDark(image, QRect(topLeft + QPoint(4, 1), QSize(40, 28)))) << "the box with its words is drawn";
    EXPECT_FALSE(anyDark(image, QRect(topLeft + QPoint(3, 31), QSize(34, 6))));
}

// A registered function's own square picture fills its frame on paper; none
// of it runs below the frame, where the output wire and the word beside it
// stand.
TEST_F(BlockPictures, ARegisteredFunctionsPictureIsPrintedInsideItsFrame)
{
    CZNTUserFunc* uf = foldedFunction();
    ASSERT_TRUE(uf);
    const QColor magenta(255, 0, 255);
    auto* icon = new CZNTUserIcon(3);
    icon->mfb_SetStateDIB(solidPicture(magenta), 0);
    fbd()->mfb_AddUserIcon("Horn", icon);
    uf->mf_SetIconName("Horn");

    const QImage page = printedFirstPage();
    const DocRect frame = printedAt(uf->mfC_GetIconRect().Normalized());
    const QRect inside = onPage(frame.Inflated(-2, -2));
    EXPECT_GT(countNear(page, inside, magenta), inside.width() * inside.height() / 2) << "the picture fills the frame";
    const QRect below = onPage(DocRect(frame.left, frame.bottom + 2, frame.right, frame.bottom + 12));
    EXPECT_EQ(countNear(page, below, magenta), 0);
}

// The display manager's box above the sheet's frame on the second series:
// its picture is drawn in the box and nowhere around it.
TEST_F(BlockPictures, TheDisplayManagersPrintedPictureStaysInItsBox)
{
    const QImage page = printedFirstPage();
    // The box of a sheet printed on one page: from 10 right of the title
    // band's end (three quarters of the frame's right edge) to that edge,
    // from 33 to 2 above the frame.
    const DocRect draw = mf_GetPrintableRect(device, kUnitsAt100);
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    const int x0 = draw.left + 42, y0 = draw.top + 42;
    const int x1 = base.right - base.left + x0;
    const DocRect box(x1 / 4 + x1 / 2 + 10, y0 - 33, x1, y0 - 2);
    const QColor navy(0x1c, 0x3a, 0x6e);
    EXPECT_GT(countNear(page, onPage(box), navy), 0) << "the picture is printed";
    const QRect around = onPage(box.Inflated(20, 20));
    EXPECT_EQ(countNear(page, around, navy), countNear(page, onPage(box), navy)) << "nothing of it outside the box";
}

} // namespace
