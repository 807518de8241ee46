// Images on the schematic: exporting shapes to an image file, importing it
// as a group, selecting and moving a group as one, ungrouping and keeping
// groups in the program file.
#include "scriptedviewdialogs.h"
#include "contextshell.h"
#include "hmishell.h"
#include <optional>
#include "common/savereopen.h"

#include "appstate/commandids.h"
#include "editor/imagelibrary.h"
#include "model/comment.h"
#include "model/imagegroup.h"
#include "model/sig.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

#include <set>

class HmiImage : public WithViewDialogs<HmiShell> {
protected:
    void SetUp() override
    {
        WithViewDialogs::SetUp();
        dialogs->imageSavePath = [this] { return savePath; };
        dialogs->imageOpenPath = [this] { return openPath; };
    }
    CZNTImageLibrary* library() const { return hview()->mfpC_GetImageLibrary(); }
    // Two rectangles exported as one image (answer Yes).
    QString exportTwoRects()
    {
        drawShape(cmd::DrawRect, QPoint(40, 40), QPoint(80, 80));
        drawShape(cmd::DrawOval, QPoint(100, 40), QPoint(140, 80));
        command(cmd::EditSelectAll);
        savePath = home.path() + "/two.img";
        messages.answer(kal::platform::IdYes);
        command(cmd::ExportImage);
        return savePath;
    }

    QString savePath;
    QString openPath;
};

TEST_F(HmiImage, ExportWritesTheShapesAloneAndNoLeavesNoGroup)
{
    drawShape(cmd::DrawRect, QPoint(40, 40), QPoint(80, 80));
    drawShape(cmd::DrawRect, QPoint(100, 40), QPoint(140, 80));
    command(cmd::Comment);
    hclick(QPoint(40, 120));
    auto* sig = new CZNTSig(QPoint(200, 150), "INPUT S", 'I', 1, 0, 0, hmi());
    sig->mf_SetWndId(-1);
    sig->mf_SetId(10001);
    hmi()->mf_AddBlockItem(10001, sig);
    command(cmd::EditSelectAll);
    ASSERT_EQ(hview()->mfC_Selection().size(), 4u);
    savePath = home.path() + "/picture.IMG";
    messages.answer(kal::platform::IdNo);
    command(cmd::ExportImage);
    EXPECT_TRUE(QFileInfo::exists(home.path() + "/picture.IMG.img"));
    EXPECT_EQ(library()->mfi_GetGroupCount(), 0);
    EXPECT_TRUE(hview()->mfC_Selection().empty());

    openPath = home.path() + "/picture.IMG.img";
    command(cmd::ImportImage);
    ASSERT_EQ(library()->mfi_GetGroupCount(), 1);
    EXPECT_EQ(hview()->mfC_Selection().size(), 2u);
}

TEST_F(HmiImage, ImportingTwiceGivesNewGroupsAndNewIdsBelowTheContent)
{
    openPath = exportTwoRects();
    ASSERT_EQ(library()->mfi_GetGroupCount(), 1);
    hview()->mfi_SelectObj(nullptr, false);
    const int before = hmi()->mfr_ProgramData().mi_NextImageGroupId;
    command(cmd::ImportImage);
    // The toolbar's import wants nothing selected.
    command(cmd::ImportImage);
    EXPECT_EQ(hmi()->mC_Shapes.GetCount(), 4);
    hview()->mfi_SelectObj(nullptr, false);
    command(cmd::ImportImage);
    EXPECT_EQ(hmi()->mfr_ProgramData().mi_NextImageGroupId, before + 2);
    EXPECT_EQ(library()->mfi_GetGroupCount(), 3);
    EXPECT_EQ(hmi()->mC_Shapes.GetCount(), 6);
    std::set<int> ids;
    for (const auto& e : hmi()->mC_Shapes)
        ids.insert(e.value->mfi_GetId());
    EXPECT_EQ(ids.size(), 6u);
}

// An image file cut short (in its head, halfway, or one byte short, after its
// first member) is refused with the damaged-file message; nothing of it
// reaches the schematic and what was read of it goes.
TEST_F(HmiImage, ADamagedImageFileIsRefusedAndLeavesTheSchematicAlone)
{
    const QString path = exportTwoRects();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const int shapes = hmi()->mC_Shapes.GetCount();
    const int groups = library()->mfi_GetGroupCount();
    for (const qsizetype cut : {qsizetype(6), whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        openPath = home.path() + "/cut.img";
        QFile damaged(openPath);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(whole.left(cut));
        damaged.close();
        hview()->mfi_SelectObj(nullptr, false);
        const size_t before = messages.shown().size();
        command(cmd::ImportImage);
        ASSERT_EQ(messages.shown().size(), before + 1);
        EXPECT_EQ(messages.last().stringId, 61716u);
        EXPECT_EQ(hmi()->mC_Shapes.GetCount(), shapes);
        EXPECT_EQ(library()->mfi_GetGroupCount(), groups);
    }
}

TEST_F(HmiImage, AnImageImportedIntoAnEmptySchematicLandsAtTwoTen)
{
    openPath = exportTwoRects();
    // A new program: nothing on its schematic.
    hmi()->SetModifiedFlag(false);
    fbd()->SetModifiedFlag(false);
    shell.OnFileClose();
    shell.OnFileNew();
    shell.mfpC_SchematicFrame()->showNormal();
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_SchematicFrame());
    command(cmd::ImportImage);
    ASSERT_EQ(hmi()->mC_Shapes.GetCount(), 2);
    DocRect box = (*hmi()->mC_Shapes.begin()).value->mfC_GetRect();
    for (const auto& e : hmi()->mC_Shapes) {
        box.left = std::min(box.left, e.value->mfC_GetRect().left);
        box.top = std::min(box.top, e.value->mfC_GetRect().top);
    }
    EXPECT_EQ(box.TopLeft(), QPoint(2, 10));
}

// An imported image beyond the sheet's bottom moves only the bottom edge,
// to 10 below the image; the right edge, which the image does not pass,
// stays where it was.
TEST_F(HmiImage, AnImageBelowTheSheetMovesOnlyTheEdgeItPasses)
{
    const DocRect sheet = base();
    // Imported at x 2, it ends 5 inside the sheet's right edge.
    drawShape(cmd::DrawRect, QPoint(4, sheet.bottom - 70), QPoint(4 + sheet.right - 7, sheet.bottom - 20));
    command(cmd::EditSelectAll);
    savePath = home.path() + "/wide.img";
    messages.answer(kal::platform::IdNo);
    command(cmd::ExportImage);
    openPath = savePath;
    command(cmd::ImportImage);
    ASSERT_EQ(hmi()->mC_Shapes.GetCount(), 2);
    const DocRect after = base();
    EXPECT_EQ(after.right, sheet.right);
    // Placed 10 below the lowest content (sheet.bottom - 20), 50 high.
    EXPECT_EQ(after.bottom, sheet.bottom - 20 + 10 + 50 + 10);
}

TEST_F(HmiImage, ShiftOnAMemberTakesTheGroupAndAGroupMovesAsOne)
{
    exportTwoRects();
    CZNTImageGroup* group = library()->mfpC_GetGroup(hmi()->mfr_ProgramData().mi_NextImageGroupId);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->mC_Members.size(), 2u);
    hclick(QPoint(300, 250));
    EXPECT_TRUE(hview()->mfC_Selection().empty());
    hclick(QPoint(60, 60), Qt::ShiftModifier);
    EXPECT_EQ(hview()->mfC_Selection().size(), 2u);

    hclick(QPoint(300, 250));
    hdrag(QPoint(60, 60), QPoint(70, 100));
    for (CZNTDrawObj* m : group->mC_Members)
        EXPECT_EQ(m->mfC_GetRect().top, 80) << m->IsA();
    // Dragged off the sheet: the whole image goes back.
    hdrag(QPoint(70, 100), QPoint(base().right + 50, 100));
    for (CZNTDrawObj* m : group->mC_Members)
        EXPECT_EQ(m->mfC_GetRect().top, 80) << m->IsA();
    EXPECT_LT(group->mfC_Bounds().right, base().right);

    command(cmd::Ungroup);
    EXPECT_EQ(library()->mfi_GetGroupCount(), 0);
}

// Off the grid, each member would snap on its own at the first move; the
// image keeps its shape.
TEST_F(HmiImage, AnImageDraggedOnTheGridKeepsItsMembersApart)
{
    exportTwoRects();
    CZNTImageGroup* group = library()->mfpC_GetGroup(hmi()->mfr_ProgramData().mi_NextImageGroupId);
    ASSERT_TRUE(group);
    CZNTDrawObj* a = group->mC_Members[0];
    CZNTDrawObj* b = group->mC_Members[1];
    a->mf_SetRect(DocRect(43, 45, 83, 85));
    b->mf_SetRect(DocRect(101, 37, 141, 77));
    useGrid(true);
    hclick(QPoint(300, 250));
    hdrag(QPoint(60, 60), QPoint(92, 92));
    EXPECT_EQ(b->mfC_GetRect().left - a->mfC_GetRect().left, 58);
    EXPECT_EQ(b->mfC_GetRect().top - a->mfC_GetRect().top, -8);
    EXPECT_EQ(a->mfC_GetRect().Width(), 40);
    EXPECT_NE(a->mfC_GetRect().left, 43);
    // Undo takes both members back to where they stood, Redo to where they went.
    const DocRect movedA = a->mfC_GetRect(), movedB = b->mfC_GetRect();
    command(cmd::EditUndo);
    EXPECT_EQ(a->mfC_GetRect(), DocRect(43, 45, 83, 85));
    EXPECT_EQ(b->mfC_GetRect(), DocRect(101, 37, 141, 77));
    command(cmd::EditRedo);
    EXPECT_EQ(a->mfC_GetRect(), movedA);
    EXPECT_EQ(b->mfC_GetRect(), movedB);
}

TEST_F(HmiImage, GroupsAreKeptWithTheProgram)
{
    exportTwoRects();
    const QString path = home.path() + "/grouped.kal";
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    ASSERT_TRUE(hview());
    EXPECT_EQ(library()->mfi_GetGroupCount(), 1);
    hview()->mfi_SelectObj(nullptr, false);
    hclick(QPoint(60, 60), Qt::ShiftModifier);
    EXPECT_EQ(hview()->mfC_Selection().size(), 2u);
}

// Deleting an image dissolves it; Undo brings its members back as one image
// again, Redo takes them out again.
TEST_F(HmiImage, UndoOfADeletedImageGroupsItsMembersAgain)
{
    exportTwoRects();
    CZNTImageGroup* group = library()->mfpC_GetGroup(hmi()->mfr_ProgramData().mi_NextImageGroupId);
    ASSERT_TRUE(group);
    const std::vector<CZNTDrawObj*> members = group->mC_Members;
    const std::set<CZNTDrawObj*> image(members.begin(), members.end());
    hclick(QPoint(300, 250));
    hclick(QPoint(60, 60)); // a click takes the whole image
    ASSERT_EQ(hview()->mfC_Selection().size(), 2u);
    command(cmd::EditDelete);
    EXPECT_EQ(library()->mfi_GetGroupCount(), 0) << "no image keeps members that left";
    for (int round = 0; round < 2; ++round) {
        command(cmd::EditUndo);
        ASSERT_EQ(library()->mfi_GetGroupCount(), 1);
        CZNTImageGroup* again = library()->mfpC_GetGroup(hmi()->mfr_ProgramData().mi_NextImageGroupId);
        ASSERT_TRUE(again);
        EXPECT_EQ(std::set<CZNTDrawObj*>(again->mC_Members.begin(), again->mC_Members.end()), image);
        command(cmd::EditRedo);
        EXPECT_EQ(library()->mfi_GetGroupCount(), 0);
    }
}

// A right click on one shape of an image takes the whole image, so Delete
// from that menu removes both shapes.
TEST_F(HmiImage, ARightClickOnOneMemberTakesTheWholeImageForTheMenu)
{
    exportTwoRects();
    CZNTImageGroup* group = library()->mfpC_GetGroup(hmi()->mfr_ProgramData().mi_NextImageGroupId);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->mC_Members.size(), 2u);
    const int shapes = hmi()->mC_Shapes.GetCount();
    hclick(QPoint(300, 250));
    ASSERT_TRUE(hview()->mfC_Selection().empty());

    size_t selectedUnderMenu = 0;
    QTimer::singleShot(0, [&] { selectedUnderMenu = hview()->mfC_Selection().size(); });
    ContextCommandAt(hport(), hclient(QPoint(60, 60)), cmd::EditDelete);

    EXPECT_EQ(selectedUnderMenu, 2u);
    EXPECT_EQ(hmi()->mC_Shapes.GetCount(), shapes - 2);
    EXPECT_EQ(library()->mfi_GetGroupCount(), 0);
}

// An image imported below content that lies out of view is scrolled into
// view, as a paste is.
TEST_F(HmiImage, AnImportedImageIsScrolledIntoView)
{
    openPath = exportTwoRects();
    hview()->mfi_SelectObj(nullptr, false);
    DocRect sheet = base();
    sheet.bottom = 2000;
    hmi()->mfpC_GetBaseRect()->mf_SetRect(sheet);
    hview()->mf_FitScrollToBase();
    auto* low = new CZNTRect(DocRect(40, 1800, 80, 1840), hmi());
    low->mf_SetWndId(-1);
    const int id = hmi()->mfi_CreateShapeId();
    low->mf_SetId(id);
    hmi()->mf_AddShape(id, low);
    hview()->mf_SetScrollPos(QPoint(0, 0));
    ASSERT_FALSE(hview()->mfC_GetClientDocRect().PtInRect(QPoint(60, 1850)));

    command(cmd::ImportImage);
    ASSERT_EQ(hview()->mfC_Selection().size(), 2u);
    const DocRect shown = hview()->mfC_GetClientDocRect();
    for (CZNTDrawObj* m : hview()->mfC_Selection())
        EXPECT_TRUE(shown.PtInRect(m->mfC_GetRect().Normalized().TopLeft())) << m->IsA();
}

// A shape dragged or moved with the keys inside a schematic scrolled far
// down stays in view without the view jumping: the scroll range stays the
// sheet's.
TEST_F(HmiImage, MovingAShapeInAScrolledSchematicKeepsTheView)
{
    DocRect sheet = base();
    sheet.bottom = 2000;
    hmi()->mfpC_GetBaseRect()->mf_SetRect(sheet);
    hview()->mf_FitScrollToBase();
    CZNTDrawObj* shape = drawShape(cmd::DrawRect, QPoint(40, 40), QPoint(80, 80));
    ASSERT_TRUE(shape);
    shape->mf_SetRect(DocRect(40, 1500, 80, 1540));
    hview()->mf_SetScrollPos(QPoint(0, 1200));
    QScrollBar* bar = hview()->verticalScrollBar();
    const int range = bar->maximum();
    ASSERT_EQ(bar->value(), 1200);

    hdrag(QPoint(60, 1520), QPoint(60, 1530));
    EXPECT_EQ(shape->mfC_GetRect().top, 1510);
    EXPECT_EQ(bar->maximum(), range);
    EXPECT_EQ(bar->value(), 1200);
    hkey(Qt::Key_Down);
    EXPECT_EQ(shape->mfC_GetRect().top, 1511);
    EXPECT_EQ(bar->maximum(), range);
    EXPECT_EQ(bar->value(), 1200);
}

// Ungroup is offered on the menu of an image's member, which selects the
// whole image: the image is dissolved and its shapes stay where they are.
// While the program runs, neither ungroup nor import is offered.
TEST_F(HmiImage, UngroupFromTheMenuOfAMemberDissolvesTheImage)
{
    exportTwoRects();
    ASSERT_EQ(library()->mfi_GetGroupCount(), 1);
    std::vector<DocRect> places;
    for (const auto& e : hmi()->mC_Shapes)
        places.push_back(e.value->mfC_GetRect());
    hclick(QPoint(300, 250));

    ContextCommandAt(hport(), hclient(QPoint(60, 60)), cmd::Ungroup);

    EXPECT_EQ(library()->mfi_GetGroupCount(), 0);
    std::vector<DocRect> after;
    for (const auto& e : hmi()->mC_Shapes)
        after.push_back(e.value->mfC_GetRect());
    EXPECT_EQ(after, places);

    hclick(QPoint(300, 250));
    RunStateOf(shell).mf_SetSimulating(1);
    std::unique_ptr<QMenu> running(hview()->mfpC_PrepareContextMenu(hclient(QPoint(300, 250))));
    RunStateOf(shell).mf_SetSimulating(0);
    ASSERT_TRUE(running);
    for (QAction* a : running->actions()) {
        if (a->data().toInt() == cmd::Ungroup || a->data().toInt() == cmd::ImportImageAtMenu) {
            EXPECT_FALSE(a->isEnabled()) << a->data().toInt();
        }
    }
}

// A shape left over from a dissolved image (its partner deleted) still
// carries its image number; pulled off the sheet it comes back like any
// other shape, and the sheet stays as it was.
TEST_F(HmiImage, AShapeOfADissolvedImageDraggedOffTheSheetComesBack)
{
    exportTwoRects();
    hclick(QPoint(300, 250));
    hclick(QPoint(60, 60));
    ASSERT_EQ(hview()->mfC_Selection().size(), 2u);
    hclick(QPoint(120, 60), Qt::ShiftModifier);
    ASSERT_EQ(hview()->mfC_Selection().size(), 1u);
    command(cmd::EditDelete);
    ASSERT_EQ(library()->mfi_GetGroupCount(), 0);
    ASSERT_EQ(hmi()->mC_Shapes.GetCount(), 1);
    CZNTDrawObj* oval = (*hmi()->mC_Shapes.begin()).value;
    ASSERT_NE(oval->mfi_GetImageGroup(), -1);
    const DocRect place = oval->mfC_GetRect();
    const DocRect sheet = base();

    hclick(QPoint(300, 250));
    hdrag(QPoint(120, 60), QPoint(sheet.right + 50, 60));
    EXPECT_EQ(oval->mfC_GetRect(), place);
    EXPECT_EQ(base(), sheet);
}

// A name typed without its extension is the image file with ".img": the
// save dialog asks before it replaces an image of that name, and No keeps
// the image.
TEST_F(HmiImage, ANameTypedWithoutItsExtensionAsksBeforeReplacingThatImage)
{
    dialogs->imageSavePath = nullptr; // the real save dialog
    const QString existing = home.path() + "/picture.img";
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("keep");
    old.close();
    drawShape(cmd::DrawRect, QPoint(40, 40), QPoint(80, 80));
    command(cmd::EditSelectAll);

    bool asked = false;
    whenDialog([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_TRUE(fd);
        fd->setDirectory(home.path());
        fd->selectFile(QStringLiteral("picture"));
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = true;
                box->button(QMessageBox::No)->click();
            }
        });
        QMetaObject::invokeMethod(fd, "accept");
        if (fd->isVisible())
            fd->reject();
    });
    command(cmd::ExportImage);
    EXPECT_TRUE(asked);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("keep"));
    EXPECT_TRUE(shownIds().empty());
}

// After Ungroup the members keep their image number, but no image holds
// them: a selected one shows its own handles again.
TEST_F(HmiImage, AShapeOfADissolvedImageShowsItsHandlesWhenSelected)
{
    exportTwoRects();
    hclick(QPoint(300, 250));
    hclick(QPoint(60, 60));
    command(cmd::Ungroup);
    ASSERT_EQ(library()->mfi_GetGroupCount(), 0);
    hclick(QPoint(300, 250));
    const QPoint corner = hclient(QPoint(38, 38)); // inside the top-left handle's block
    const QColor plain = hport()->grab().toImage().pixelColor(corner);
    hclick(QPoint(60, 60));
    ASSERT_EQ(hview()->mfC_Selection().size(), 1u);
    EXPECT_NE(hview()->mfC_Selection().front()->mfi_GetImageGroup(), -1);
    const QColor marked = hport()->grab().toImage().pixelColor(corner);
    EXPECT_NE(marked.name().toStdString(), plain.name().toStdString());
}
