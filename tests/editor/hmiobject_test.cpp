// Objects inserted into the schematic from files: their size, their frame,
// moving them on the grid and keeping them in the program file.
#include "scriptedviewdialogs.h"
#include "hmishell.h"
#include <optional>
#include "common/savereopen.h"

#include "appstate/commandids.h"
#include "editor/oleeditcopies.h"
#include "model/ole.h"

#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

// Drives inserted objects through a real schematic view: commands and mouse input go in, and the
// tests then read back the object, the painted pixels, the messages shown and the reopened file.
// The fixture writes a picture with known colours, answers the file dialog for the insert command
// and paints the view off screen. This helper finds the result and gives null unless the schematic
// holds exactly one item and that item is a CZNTOle. A pointer obtained before a save and reopen
// must be fetched again afterwards.
CZNTOle* onlyObject(CHMIDoc* hmi)
{
    if (hmi->mC_OleItems.GetCount() != 1)
        return nullptr;
    return dynamic_cast<CZNTOle*>((*hmi->mC_OleItems.begin()).value);
}
} // namespace

class HmiObject : public WithViewDialogs<HmiShell> {
protected:
    // A 100 x 60 picture at 100 dots per inch, red on the left half.
    QString writePng()
    {
        QImage image(100, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 50; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        // 3937 dots per metre is 100 per inch (3937 x 0.0254), so the picture's 100 x 60 pixels
        // become 100 x 60 schematic units and the expected rectangles can be read straight from
        // the pixel size.
        image.setDotsPerMeterX(3937);
        image.setDotsPerMeterY(3937);
        const QString path = home.path() + "/picture.png";
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Works only for the first object on the schematic: with a second one there, onlyObject gives
    // null even though the insert succeeded.
    CZNTOle* insert(const QString& path, bool link)
    {
        // Path and link are captured by value because the function stays in dialogs after this
        // call has returned.
        dialogs->objectFile = [path, link](QString& chosen, bool& asLink) {
            chosen = path;
            asLink = link;
            return true;
        };
        command(cmd::InsertObject);
        return onlyObject(hmi());
    }
    QImage grab()
    {
        // The image is as large as the viewport, so a point from hclient addresses the same pixel
        // here as on screen. RGB32 pixels read back opaque, which lets them be compared with qRgb
        // directly.
        QImage image(hport()->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        hview()->mf_Render(painter, image.rect());
        return image;
    }
};

TEST_F(HmiObject, AnInsertedPictureDrawsAtItsSizeAndSurvivesSaveAndOpen)
{
    const QString png = writePng();
    CZNTOle* ole = insert(png, false);
    ASSERT_TRUE(ole);
    EXPECT_EQ(ole->mfC_GetRect(), DocRect(15, 15, 115, 75));
    EXPECT_FALSE(ole->mfb_IsLink());
    const QImage shown = grab();
    // The picture starts at x 15 and is red for 50 units, up to x 65: x 40 falls in the red half
    // and x 100 in the white one.
    const QPoint inside = hclient(QPoint(40, 40)), right = hclient(QPoint(100, 40));
    EXPECT_EQ(shown.pixel(inside), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(right), qRgb(255, 255, 255));

    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString path = home.path() + "/object.kal";
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    CZNTOle* read = onlyObject(hmi());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mfC_GetRect(), DocRect(15, 15, 115, 75));
    ASSERT_TRUE(read->mfo_Content());
    // The program file keeps the inserted file's bytes exactly, not a picture encoded anew.
    EXPECT_EQ(read->mfo_Content()->data, bytes);
    EXPECT_EQ(read->mfo_Content()->mimeType, QStringLiteral("image/png"));
}

TEST_F(HmiObject, ALinkKeepsThePathAndAnyOtherFileShowsItsName)
{
    const QString text = home.path() + "/notes.txt";
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("notes");
    f.close();
    CZNTOle* ole = insert(text, true);
    ASSERT_TRUE(ole);
    EXPECT_TRUE(ole->mfb_IsLink());
    EXPECT_EQ(ole->mfo_Content()->path, text);
    // A link holds the path alone; the bytes stay out of the content.
    EXPECT_TRUE(ole->mfo_Content()->data.isEmpty());
    EXPECT_GT(ole->mfC_GetRect().Width(), 0);
}

TEST_F(HmiObject, TheFirstMoveOnTheGridPutsTheCornerOnTheGridAlone)
{
    CZNTOle* ole = insert(writePng(), false);
    ASSERT_TRUE(ole);
    // Neither 13 nor 21 is a multiple of 8, so the first move has something to snap.
    ole->mf_SetRect(DocRect(13, 21, 113, 81));
    useGrid(true);
    hpress(QPoint(50, 50));
    hmove(QPoint(58, 58));
    // The pointer moved by 8, yet the corner only goes to the nearest multiples of 8: 13 to 16 and
    // 21 to 24. Adding the movement as well would have taken it further.
    EXPECT_EQ(ole->mfC_GetRect().TopLeft(), QPoint(16, 24));
    // The next step follows the pointer from the press.
    hmove(QPoint(66, 58));
    // Counted from the press at (50, 50) the pointer has gone 16 across and 8 down, and the
    // snapped corner (16, 24) plus that is (32, 32). The 8 that the first move did not apply is
    // made up here.
    EXPECT_EQ(ole->mfC_GetRect().TopLeft(), QPoint(32, 32));
    hrelease(QPoint(66, 58));
    EXPECT_FALSE(ole->mfb_IsSentBack());
}

TEST_F(HmiObject, AnObjectDraggedOffTheSheetIsSentBackWithAMessage)
{
    CZNTOle* ole = insert(writePng(), false);
    ASSERT_TRUE(ole);
    // The drag would put the left edge 5 short of the sheet's right edge and the right edge 95
    // past it, so an object only partly off the sheet is sent back too.
    hdrag(QPoint(50, 50), QPoint(base().right + 30, 50));
    EXPECT_TRUE(ole->mfb_IsSentBack());
    EXPECT_EQ(ole->mfC_GetRect(), DocRect(15, 15, 115, 75));
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13082});
}

TEST(OleContent, ADamagedHeaderGivesNothing)
{
    ZNTOleContent c;
    c.name = "a.png";
    c.mimeType = "image/png";
    c.data = "xyz";
    const QByteArray native = c.mfC_Compose();
    // The intact bytes must parse first, or the refusals below would prove nothing. The data is no
    // real PNG, so parsing does not depend on the picture being readable.
    ASSERT_TRUE(ZNTOleContent::mfo_Parse(native));
    // The explicit length 8 is needed because the literal contains zero bytes, at which a plain C
    // string would end.
    for (const QByteArray& bad : {QByteArray(), native.left(3), QByteArray("KOLE\x05\0\0\0", 8),
                                  native.left(8) + QByteArray("\xff\xff\xff\x7f")}) {
        SCOPED_TRACE(bad.toHex().toStdString());
        EXPECT_FALSE(ZNTOleContent::mfo_Parse(bad));
    }
}

// A copied object also offers its picture to other programs; its pasted
// twin holds the same bytes and draws them.
TEST_F(HmiObject, ACopiedObjectOffersItsPictureAndPastesAsATwin)
{
    CZNTOle* ole = insert(writePng(), false);
    ASSERT_TRUE(ole);
    hview()->mfi_SelectObj(ole, false);
    command(cmd::EditCopy);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data(QStringLiteral("image/png")), ole->mfo_Content()->data);
    command(cmd::EditPaste);
    ASSERT_EQ(hmi()->mC_OleItems.GetCount(), 2);
    ASSERT_EQ(hview()->mfC_Selection().size(), 1u);
    // Paste leaves the new object as the sole selection, which is how the twin is told from the
    // original.
    auto* twin = dynamic_cast<CZNTOle*>(hview()->mfC_Selection().front());
    ASSERT_TRUE(twin);
    EXPECT_NE(twin->mfi_GetId(), ole->mfi_GetId());
    EXPECT_EQ(twin->mfo_Content()->data, ole->mfo_Content()->data);
    EXPECT_EQ(twin->mfC_GetRect().Width(), ole->mfC_GetRect().Width());
    const DocRect r = twin->mfC_GetRect();
    // Ten units in from the corner lies within the red half, which is 50 wide.
    QPoint inside(r.left + 10, r.top + 10);
    hview()->mfi_SelectObj(nullptr, false);
    EXPECT_EQ(grab().pixel(hclient(inside)), qRgb(255, 0, 0));
}

// Double click opens an embedded picture on a copy of its own; a copy
// saved since is offered back once when the program is active again, and
// Yes puts the saved bytes into the object. A stored name cannot lead the
// copy out of its folder.
TEST_F(HmiObject, ACopySavedInItsApplicationIsOfferedBackOnce)
{
    CZNTOle* ole = insert(writePng(), false);
    ASSERT_TRUE(ole);
    ZNTOleContent content = *ole->mfo_Content();
    content.name = "../../escaped.png";
    // The hostile name is set on the object itself, as if it had been read from a program file.
    ole->mf_SetContent(content);
    QString opened;
    // The hook stands in for the desktop's opener and records the path. It refers to the local
    // variable, so it has to be cleared before the test ends.
    CZNTOleEditCopies::ms_OpenUrl = [&](const QUrl& url) {
        opened = url.toLocalFile();
        return true;
    };
    QTest::mouseDClick(hport(), Qt::LeftButton, {}, hclient(QPoint(60, 40)));
    CZNTOleEditCopies::ms_OpenUrl = nullptr;
    ASSERT_FALSE(opened.isEmpty()) << "the double click opened a copy";
    // Only the last part of the stored name is used, with the object's id in front of it.
    EXPECT_EQ(QFileInfo(opened).fileName(), QString("%1-escaped.png").arg(ole->mfi_GetId()));
    QFile copy(opened);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), content.data);
    copy.close();

    CZNTOleEditCopies& copies = CZNTOleEditCopies::mfr_Instance();
    // Cleared here so that the modified flag checked at the end can only come from taking a copy
    // back.
    hmi()->SetModifiedFlag(false);
    copies.mf_TakeBackChanges();
    EXPECT_TRUE(messages.ids().isEmpty()) << "nothing saved yet";

    // The application saves a smaller picture.
    QImage smaller(40, 20, QImage::Format_RGB32);
    smaller.fill(Qt::blue);
    ASSERT_TRUE(smaller.save(opened, "PNG"));
    QFile saved(opened);
    ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
    // The time is pushed ahead because a save right after the copy was made could carry the same
    // file time and pass for unchanged. Setting it requires the file to be open.
    saved.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    const QByteArray savedBytes = saved.readAll();
    saved.close();

    messages.answer(kal::platform::IdNo);
    copies.mf_TakeBackChanges();
    EXPECT_EQ(messages.ids(), QList<unsigned>{13279});
    EXPECT_EQ(ole->mfo_Content()->data, content.data) << "No keeps the object";
    copies.mf_TakeBackChanges();
    EXPECT_EQ(messages.ids().size(), 1) << "asked once per save";

    saved.open(QIODevice::ReadWrite);
    // Only the time changes; the bytes are those just declined. A later file time alone is enough
    // for the copy to be offered again.
    saved.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
    saved.close();
    messages.answer(kal::platform::IdYes);
    copies.mf_TakeBackChanges();
    EXPECT_EQ(messages.ids().size(), 2);
    EXPECT_EQ(ole->mfo_Content()->data, savedBytes) << "Yes takes the saved picture";
    EXPECT_TRUE(hmi()->IsModified());
}

TEST_F(HmiObject, EachDragStepOfAnObjectMarksTheProgramModified)
{
    CZNTOle* ole = insert(writePng(), false);
    ASSERT_TRUE(ole);
    hmi()->SetModifiedFlag(false);
    // The top handle dragged sideways leaves the rectangle as it was.
    hpress(QPoint(65, 15));
    hmove(QPoint(85, 15));
    EXPECT_TRUE(hmi()->IsModified());
    hrelease(QPoint(85, 15));
    EXPECT_EQ(ole->mfC_GetRect(), DocRect(15, 15, 115, 75));
}

// Dragging a handle of an embedded object or a shape keeps the handle's
// resize cursor all the way, on a view that has tracked nothing before.
TEST_F(HmiObject, AHandleDragKeepsTheResizeCursor)
{
    CZNTOle* ole = insert(writePng(), false);
    ASSERT_TRUE(ole);
    CZNTDrawObj* rect = drawShape(cmd::DrawRect, QPoint(200, 40), QPoint(280, 90));
    ASSERT_TRUE(rect);
    const struct {
        const char* what;
        CZNTDrawObj* obj;
        QPoint handle; // the bottom-right one
        DocRect after;
    } cases[] = {
        {"embedded object", ole, {115, 75}, DocRect(15, 15, 135, 95)},
        {"rectangle", rect, {280, 90}, DocRect(200, 40, 300, 110)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hview()->mfi_SelectObj(nullptr, false);
        // Resets the view for each case; otherwise the second would start with what the first drag
        // left behind.
        hview()->mf_SetMovingFlag(false);
        hpress(c.handle);
        EXPECT_EQ(hport()->cursor().shape(), Qt::SizeFDiagCursor);
        for (const QPoint step : {QPoint(10, 10), QPoint(20, 20)}) {
            // The cursor is checked after both moves, since it could be right at the press and be
            // lost at a later step.
            hmove(c.handle + step);
            EXPECT_EQ(hport()->cursor().shape(), Qt::SizeFDiagCursor);
        }
        hrelease(c.handle + QPoint(20, 20));
        // Both corners end 20 further each way, as from (115, 75) to (135, 95), while the top-left
        // corner stays.
        EXPECT_EQ(c.obj->mfC_GetRect(), c.after);
        EXPECT_EQ(hport()->cursor().shape(), Qt::ArrowCursor);
    }
}

// Opening an object by a double click sets the main window's title again
// from the program's file, or the untitled name without one.
TEST_F(HmiObject, ADoubleClickedObjectSetsTheMainWindowTitleAgain)
{
    CZNTOle* ole = insert(writePng(), false);
    ASSERT_TRUE(ole);
    // Reports success without starting an application.
    CZNTOleEditCopies::ms_OpenUrl = [](const QUrl&) { return true; };
    CMainFrame* frame = shell.mfpC_MainFrame();
    // A foreign title makes sure that the expected one was set by the double click and was not
    // simply still there.
    frame->setWindowTitle(QStringLiteral("something else"));
    QTest::mouseDClick(hport(), Qt::LeftButton, {}, hclient(QPoint(60, 40)));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("MORVIK KALDOR - Software - Неназванный.kal"));

    // With a path set, the title shows the file name without its folder.
    hmi()->SetPathName(home.path() + "/pump.kal");
    frame->setWindowTitle(QStringLiteral("something else"));
    QTest::mouseDClick(hport(), Qt::LeftButton, {}, hclient(QPoint(60, 40)));
    CZNTOleEditCopies::ms_OpenUrl = nullptr;
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("MORVIK KALDOR - Software - pump.kal"));
}
