// The display-manager box on the first printed page of a second-series
// program shows its picture by the program's "control displays" flag.
#include "editorshell.h"

#include "editor/fbdprinter.h"
#include "model/dispmanagertable.h"

#include <QImage>
#include <QPainter>

namespace {

// Prints the first page into an image and compares whole images, so a change in the display
// manager's box shows up as a difference. firstPage() sets the empty flag and row 0 independently,
// even to combinations that contradict each other, and each call overwrites both, so the order of
// the four calls does not matter.
class DispManagerPrintBox : public EditorShell {
protected:
    QImage firstPage(bool flagEmpty, bool rowUsed)
    {
        ZNTDispManagerTable& table = fbd()->mf_GetDispManagerTable();
        table.mf_SetEmpty(flagEmpty);
        if (table.mC_Rows.size() < size_t(ZNTDispManagerTable::kUsedRows))
            table.mC_Rows.resize(ZNTDispManagerTable::kUsedRows);
        table.mC_Rows[0].mi_Used = rowUsed ? 1 : 0;
        table.mC_Rows[0].mi_CDPNum = rowUsed ? 5 : 0;
        table.mi_RowCount = rowUsed ? 1 : 0;
        const auto device = kal::editor::ZNTPrintDevice::mfs_Paper(297, 210, 100);
        ZNTPrintOptions options;
        CZNTFBDPrinter printer(fbd(), device, options);
        printer.mf_CountPages();
        QImage image(device.horzRes, device.vertRes, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        printer.mf_PrintPage(painter, 1);
        // Painting has to end before the image is handed out.
        painter.end();
        return image;
    }
};

TEST_F(DispManagerPrintBox, PictureFollowsTheFlagNotTheRows)
{
    const QImage noneNoRows = firstPage(true, false);
    const QImage noneWithRows = firstPage(true, true);
    const QImage someNoRows = firstPage(false, false);
    const QImage someWithRows = firstPage(false, true);
    EXPECT_TRUE(noneNoRows == noneWithRows);
    EXPECT_TRUE(someNoRows == someWithRows);
    // Without this check the test would also pass if the box were never drawn.
    EXPECT_FALSE(noneNoRows == someNoRows);
}

} // namespace
