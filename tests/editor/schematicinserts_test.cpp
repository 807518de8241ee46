// Inserting on the schematic: the LCD picture offered when a run starts,
// an embedded object whose file cannot be read, and one whose content
// grows past the sheet.
#include "hmishell.h"

#include "appstate/commandids.h"
#include "common/modaldialogs.h"
#include "common/schematicdrawings.h"
#include "kinds/blockkinds.h"
#include "model/blockitem.h"
#include "model/cntritem.h"
#include "model/ole.h"
#include "model/speclcdimg.h"
#include "platform/strings.h"
#include "scriptedviewdialogs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>

namespace {

// Inserts things on the schematic through commands, the context menu and the Edit menu, then
// checks the schematic document's own collections for what was added, replaced or refused. Modal
// dialogs are answered by handlers that have to be installed before the command that opens them,
// since that command does not return until the dialog closes. Tests that change a gate's function
// keep its id and look the block up again, because the object under that id may be a new one.
class SchematicInserts : public HmiShell {
protected:
    void activateFbd() { shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0)); }
};

TEST_F(SchematicInserts, TheLcdPictureIsOfferedWhenTheSimulationStarts)
{
    ASSERT_TRUE(placeFromPalette(FindBlockKind(315)->paletteCommand, {200, 200}));
    activateFbd();
    QString title, question, helpText;
    bool ticked = false;
    // The handler only records what the dialog shows and answers it; the expectations wait until
    // the simulation has been stopped again. It is keyed by the dialog's object name.
    kal::testfakes::WhenDialogs({{"IDD_1284", [&](QDialog* d) {
        auto* help = kal::testfakes::Control<QAbstractButton>(d, "IDC_8198");
        helpText = help ? help->text() + "/" + QString::number(help->property("helpContext").toInt()) : QString();
        title = d->windowTitle();
        for (QLabel* l : d->findChildren<QLabel*>())
            question += l->text() + "|";
        auto* box = kal::testfakes::Control<QAbstractButton>(d, "IDC_8197");
        if (box) {
            QTest::mouseClick(box, Qt::LeftButton);
            ticked = box->isChecked();
        }
        if (auto* no = kal::testfakes::Control<QAbstractButton>(d, "IDCANCEL"))
            QTest::mouseClick(no, Qt::LeftButton);
        // If the No button was missing or did not close the dialog, this ends it, so that the
        // command below can return.
        if (d->isVisible()) d->reject();
    }}});
    command(cmd::Simulation);
    QApplication::processEvents();
    // Read before the second command, which switches the simulation off again; checking the saved
    // value afterwards means a failure cannot leave it running.
    const bool running = CZNTDoc::mfb_IsSimulating();
    command(cmd::Simulation);
    EXPECT_TRUE(running);
    EXPECT_EQ(title, QString::fromUtf8("Вставка специального изображениея LCD"));
    EXPECT_TRUE(question.contains(QString::fromUtf8("Функция отображения представлена в FBD."))) << question.toStdString();
    EXPECT_TRUE(ticked);
    EXPECT_EQ(helpText, QString::fromUtf8("Справка/") + QString::number(0x20000 + 1284));
    EXPECT_FALSE(hmi()->mfpC_GetSpecLCDImg()) << "No inserts nothing";
    // asked no more: the answer No is remembered
    bool asked = false;
    // Catches whichever dialog opens and dismisses it, but counts only the LCD question as asked.
    // The box ticked in the first run is what should keep it away.
    kal::testfakes::WhenDialog([&](QDialog* d) {
        asked = d->objectName() == "IDD_1284";
        d->reject();
    });
    command(cmd::Simulation);
    QApplication::processEvents();
    command(cmd::Simulation);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(hmi()->mfpC_GetSpecLCDImg());
}

TEST_F(SchematicInserts, AnEmbeddedObjectThatCannotBeMadeLeavesNothing)
{
    ScriptedViewDialogs dialogs(const_cast<CZNTServices&>(hmi()->mfr_Services()));
    // Returning true stands for an accepted dialog. The path lies in a directory the test never
    // creates, so reading the file has to fail, and link = false asks for embedding.
    dialogs.objectFile = [&](QString& path, bool& link) {
        path = home.path() + "/missing/none.txt";
        link = false;
        return true;
    };
    const int before = hmi()->mC_OleItems.GetCount();
    command(cmd::InsertObject);
    EXPECT_EQ(hmi()->mC_OleItems.GetCount(), before);
    EXPECT_TRUE(hview()->mfC_Selection().empty());
    EXPECT_TRUE(shell.mfpC_MainFrame()->windowTitle().contains(kal::platform::LoadString(13160) + "." +
                                                             kal::platform::LoadString(13278)))
        << shell.mfpC_MainFrame()->windowTitle().toStdString();
}

TEST_F(SchematicInserts, AGrowingEmbeddedObjectRefitsTheScrollSize)
{
    // The rectangle starts with no width or height, so the object's size can only come from the
    // extent set below.
    auto* ole = new CZNTOle({base().left + 40, base().top + 40, base().left + 40, base().top + 40}, hmi());
    kal::testfakes::PlaceDrawing(*hmi(), ole);
    auto* item = new CZntCntrItem;
    ole->mf_SetItem(item);
    item->mfb_UpdateExtent(QSize(2540 * 12, 2540 * 9), false);
    // Makes sure the sheet is wide before its scroll size is compared.
    ASSERT_GT(base().right, 1000);
    // Subtracting the device position of the document's origin cancels the current scroll offset,
    // leaving a pure size. The expected area reaches 15 units past the right and bottom edges: a
    // right edge at 1200 would give 1215, converted to device units.
    const QPoint origin = hview()->mfC_DocToDevice({0, 0});
    const QPoint far = hview()->mfC_DocToDevice({base().right + 15, base().bottom + 15});
    EXPECT_EQ(hview()->mfC_GetScrollSize(), QSize(far.x() - origin.x(), far.y() - origin.y()))
        << "the whole grown sheet can be scrolled to";
}

} // namespace

namespace {

// The context menu's insert submenus on the schematic: a gate goes to the
// menu point as a block of the schematic, as the palette would put it.
TEST_F(SchematicInserts, TheContextMenuPutsAGateAtItsPoint)
{
    const QPoint at(base().left + 200, base().top + 150);
    const int before = hmi()->mf_GetBlockItemsMap()->GetCount();
    std::unique_ptr<QMenu> menu(hview()->mfpC_PrepareContextMenu(hclient(at)));
    ASSERT_TRUE(menu);
    auto* logic = menu->findChild<QMenu*>("InsertLogic");
    ASSERT_TRUE(logic && logic->isEnabled());
    logic->findChild<QAction*>("ID_13037")->trigger();
    ASSERT_EQ(hmi()->mf_GetBlockItemsMap()->GetCount(), before + 1);
    CZNTBlockItem* gate = nullptr;
    for (const auto& e : *hmi()->mf_GetBlockItemsMap())
        if (e.value->IsA() == TypeCode::And)
            gate = e.value;
    ASSERT_TRUE(gate);
    // The block's corner lies 15 up and left of the menu point, here at left + 185, top + 135.
    EXPECT_EQ(gate->mfC_GetRect().TopLeft(), at - QPoint(15, 15));

    // On the gate the submenu changes its function: an OR under its number.
    const int id = gate->mfi_GetId();
    // Ten units right and down of the first point is 25 in from the gate's corner, so this menu
    // opens on the gate.
    menu.reset(hview()->mfpC_PrepareContextMenu(hclient(at + QPoint(10, 10))));
    ASSERT_TRUE(menu);
    logic = menu->findChild<QMenu*>("InsertLogic");
    ASSERT_TRUE(logic && logic->isEnabled());
    logic->findChild<QAction*>("ID_13038")->trigger();
    CZNTBlockItem* changed = hmi()->mfpC_GetBlockItem(id);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->IsA(), unsigned(TypeCode::Or));
    EXPECT_EQ(changed->mfC_GetRect().TopLeft(), at - QPoint(15, 15));
    // The count is still one more than at the start: the OR replaced the AND and was not added
    // beside it.
    EXPECT_EQ(hmi()->mf_GetBlockItemsMap()->GetCount(), before + 1);
}

} // namespace

namespace {

// The Edit menu's four popups with the schematic in front: they follow the
// schematic's selection, and a gate chosen with nothing selected goes to
// the next click on the schematic.
TEST_F(SchematicInserts, TheEditMenuInsertsAndChangesOnTheSchematic)
{
    CMainFrame* frame = shell.mfpC_MainFrame();
    auto popup = [frame](const char* name) { return frame->findChild<QMenu*>(QString::fromLatin1(name)); };
    QMenu* edit = qobject_cast<QMenu*>(popup("EditInsertFunction")->parentWidget());
    ASSERT_TRUE(edit);
    // Emitting aboutToShow lets the menu refresh its popups without being opened. The result has
    // one digit per popup in the order of the list, so "1010" means both insert popups are enabled
    // and both change popups are not.
    auto offered = [&] {
        Q_EMIT edit->aboutToShow();
        std::string on;
        for (const char* name : {"EditInsertFunction", "EditChangeFunction", "EditInsertLogic", "EditChangeLogic"})
            on += popup(name)->menuAction()->isEnabled() ? '1' : '0';
        return on;
    };
    // Raises the popup's own triggered signal with the action instead of triggering the action.
    // The ASSERT leaves only this lambda, so the test goes on after a missing action.
    auto choose = [&](const char* name, int command) {
        QAction* action = popup(name)->findChild<QAction*>(QStringLiteral("ID_%1").arg(command));
        ASSERT_TRUE(action);
        popup(name)->setActiveAction(action);
        QMetaObject::invokeMethod(popup(name), "triggered", Q_ARG(QAction*, action));
    };
    auto gates = [&](unsigned kind) {
        std::vector<CZNTBlockItem*> found;
        for (const auto& e : *hmi()->mf_GetBlockItemsMap())
            if (e.value->IsA() == kind)
                found.push_back(e.value);
        return found;
    };

    hview()->mfi_SelectObj(nullptr, false);
    EXPECT_EQ(offered(), "1010");
    choose("EditInsertLogic", 13037);
    // Choosing the gate only arms the Place tool; the click below puts it on the sheet.
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Place);
    const QPoint at(base().left + 200, base().top + 150);
    hclick(at);
    ASSERT_EQ(gates(TypeCode::And).size(), 1u) << ::testing::PrintToString(shownIds());
    CZNTBlockItem* gate = gates(TypeCode::And).front();
    const int id = gate->mfi_GetId();

    // One gate selected: change function and change logic; an OR takes its place.
    hview()->mfi_SelectObj(gate, false);
    EXPECT_EQ(offered(), "0101");
    choose("EditChangeLogic", 13038);
    // Found by id, as the old gate pointer may no longer be valid after the change.
    CZNTBlockItem* changed = hmi()->mfpC_GetBlockItem(id);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->IsA(), unsigned(TypeCode::Or));
    EXPECT_TRUE(gates(TypeCode::And).empty());
}

} // namespace
