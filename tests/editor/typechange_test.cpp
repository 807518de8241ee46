// Changing the controller type of an open program through Options: the
// slots of the main sheet, the schematic's expansion items, the fit check
// for the first series, the renumbering and the user-function palette.
#include "kinds/typecodes.h"
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "common/testservices.h"
#include "model/connect.h"
#include "model/pin.h"
#include "model/mapvalues.h"
#include "model/sig.h"
#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

// The type code of the LCD display block is all the fit check looks at.
class DisplayBlock : public CZNTBlockItem {
public:
    using CZNTBlockItem::CZNTBlockItem;
    unsigned IsA() const override { return TypeCode::Display; }
};

// Each test starts a program of a given type with newProgram, prepares it, and moves it with
// changeTo, which takes the same path as the menu. Types 0 to 2 are the first series, the types
// from 3 up the second. What a move asks or tells is read back from the recorded messages, so the
// order in which answers are queued matters.
class TypeChange : public EditorShell {
protected:
    // newProgram overwrites ms_ControllerType, so it is put back to 3 and the last type tried is
    // not left behind.
    void TearDown() override
    {
        ms_ControllerType = 3;
    }
    // Leaves an empty message record, so that a test's expectations see only what its own change
    // of type shows. A failed ASSERT in here ends this helper, not the calling test.
    void newProgram(int type)
    {
        // Both documents, the sheet's and the schematic's, are marked unmodified, so that leaving
        // the old program raises no question about saving.
        fbd()->SetModifiedFlag(false);
        fbd()->mfpC_GetPartnerDoc()->SetModifiedFlag(false);
        ms_ControllerType = type;
        // The answer has to be waiting before OnFileNew, which asks for the type while it runs.
        answerControllerType(type);
        shell.OnFileNew();
        ASSERT_EQ(fbd()->mfui_GetTargetPLC(), type);
        messages.clear();
    }
    // Options, controller type, the dialog answered with `type`.
    void changeTo(int type)
    {
        // Queued before the action is triggered, since the dialog opens and closes within
        // trigger().
        answerControllerType(type);
        QAction* action = shell.mfpC_MainFrame()->mfpC_Action(kal::app::cmd::OptControllerType);
        ASSERT_TRUE(action && action->isEnabled());
        action->trigger();
    }
    int slots(bool inputs, unsigned letter) const
    {
        int n = 0;
        // The comparison binds tighter than +=, so each matching slot adds one.
        for (CZNTFbdIoRect* slot : sheet()->mf_GetColumn(inputs))
            n += slot->mfui_GetLetter() == letter;
        return n;
    }
    // Counts in the partner document, which holds the schematic's items, not in the program's own.
    int schematicItems(unsigned letter) const
    {
        int n = 0;
        for (CZNTBlockItem* item : valuesOf(*fbd()->mfpC_GetPartnerDoc()->mf_GetBlockItemsMap()))
            n += item->mfui_GetDeviceLetter() == letter;
        return n;
    }
    void addSchematicItem(unsigned letter, int number, int id)
    {
        CZNTDoc* hmi = fbd()->mfpC_GetPartnerDoc();
        auto* sig = new CZNTSig({40, 40 + 30 * number}, "BINARY INPUT DC", letter, unsigned(number), 0, 0, hmi);
        sig->mf_SetId(id);
        hmi->mf_AddBlockItem(id, sig);
    }
    // Gives a gate a number of the test's choosing. The item map is keyed by id, so the gate is
    // taken out under its old id, changed, and added under the new one; changing it in place would
    // leave it filed under the old key. Removing does not delete the gate.
    CZNTBlockItem* blockNumbered(int number)
    {
        auto* gate = addBlock<CZNTFuncAnd>({150 + 2 * number, 110});
        const int id = gate->mfi_GetId();
        fbd()->mf_RemoveBlockItem(id);
        gate->mf_SetId(number);
        gate->mf_SetDeviceInfo('B', unsigned(number));
        fbd()->mf_AddBlockItem(number, gate);
        return gate;
    }
    // Makes the code-size service report these figures for whichever document is asked about. The
    // service belongs to the shell, so the figures hold across a newProgram and can be set before
    // or after it.
    void scriptCodeSize(int bytes, int blocks)
    {
        codeSize.size = [bytes, blocks](CZNTDoc&) { return ZNTCodeSize{0, bytes, blocks}; };
        shell.mfr_Services().mp_CodeSize = &codeSize;
    }
    // The user-function library: (name, controller type) per entry.
    void writeCatalog(std::vector<std::pair<QByteArray, QByteArray>> entries)
    {
        using kal::platform::WriteProfileString;
        const QString dir = theApp().userFuncDir();
        QDir().mkpath(dir);
        const QString inf = dir + "/UserFunc.inf";
        WriteProfileString(inf, "Button Info", "Button Count", QByteArray::number(int(entries.size())));
        int n = 0;
        for (const auto& [name, type] : entries) {
            // Entries are numbered from 1: PUMP and MIXER become Button1 and Button2, each with a
            // Controller Type of the same number and an empty .ruf file.
            ++n;
            WriteProfileString(inf, "Button Info", "Button" + QByteArray::number(n), name);
            WriteProfileString(inf, "Button Info", "Controller Type" + QByteArray::number(n), type);
            QFile ruf(dir + "/" + QString::fromLatin1(name) + ".ruf");
            ASSERT_TRUE(ruf.open(QIODevice::WriteOnly));
        }
    }
    std::vector<QByteArray> userFuncNames() const
    {
        std::vector<QByteArray> names;
        for (const auto& [key, entry] : shell.mfpC_MainFrame()->mfC_UserFuncItems())
            names.push_back(entry.mC_Name);
        return names;
    }

    // The shell's services keep a pointer to this object, which is why it is a member and not a
    // local of scriptCodeSize.
    ScriptedCodeSize codeSize;
};

TEST_F(TypeChange, FirstSeriesGrowsItsSlotsAndThePaletteListsFirstSeriesFunctions)
{
    // One function for each series, so that the list shows which of them the palette lets through.
    writeCatalog({{"PUMP", "0"}, {"MIXER", "3"}});
    newProgram(0);
    changeTo(2);
    EXPECT_EQ(fbd()->mfui_GetTargetPLC(), 2);
    EXPECT_EQ(shell.mfpC_MainFrame()->mfi_FrontControllerType(), 2);
    EXPECT_EQ(slots(true, 'I'), 12);
    EXPECT_EQ(slots(false, 'O'), 8);
    EXPECT_EQ(userFuncNames(), std::vector<QByteArray>{"PUMP"});
    // A move within the first series asks nothing, not even whether the program fits.
    EXPECT_TRUE(messages.shown().empty());

    // The filter works one way: the second series also offers first-series functions, while the
    // first series hides those of the second.
    changeTo(3);
    EXPECT_EQ(fbd()->mfi_Series(), 1);
    EXPECT_EQ(userFuncNames(), (std::vector<QByteArray>{"PUMP", "MIXER"}));
}

TEST_F(TypeChange, ExpansionSlotsAndTheirSchematicItems)
{
    newProgram(7);
    EXPECT_EQ(slots(true, 'J'), 4);
    // One item of each letter: J16 has to go with the expansion slots that type 6 lacks, while I1
    // stays because type 6 still has inputs.
    addSchematicItem('J', 16, 10016);
    addSchematicItem('I', 1, 10001);
    changeTo(6);
    EXPECT_EQ(slots(true, 'J'), 0);
    EXPECT_EQ(slots(true, 'I'), 15);
    EXPECT_EQ(schematicItems('J'), 0);
    EXPECT_EQ(schematicItems('I'), 1);

    newProgram(5);
    EXPECT_EQ(slots(false, 'P'), 4);
    // Types 5 and 8 both have four expansion outputs, so here the item must survive the change.
    addSchematicItem('P', 7, 11007);
    changeTo(8);
    EXPECT_EQ(slots(false, 'P'), 4);
    EXPECT_EQ(slots(false, 'O'), 9);
    EXPECT_EQ(schematicItems('P'), 1);
    // The expansion outputs follow the outputs of the new type.
    const QList<CZNTFbdIoRect*> outputs = sheet()->mf_GetColumn(false);
    EXPECT_EQ(outputs.back()->mfui_GetLetter(), unsigned('P'));
}

// A selected item that a change of type removes leaves the selection of
// its view first: a slot's signal, a marker the first series lacks, an
// expansion item of the schematic.
TEST_F(TypeChange, ItemsTheChangeRemovesLeaveTheSelection)
{
    // A function and not a stored pointer, because newProgram runs between the cases and the view
    // has to be that of the current program.
    auto schematicView = [this] { return qobject_cast<CZNTView*>(shell.mfpC_SchematicFrame()->widget()); };
    struct Case {
        int from, to;
        std::function<void()> select;
        bool schematic;
    };
    // Each pair of types loses just what is selected: type 0 has no slot I12, the first series has
    // no marker M8, and type 6 has no J slots.
    const Case cases[] = {
        {2, 0, [this] { click(slotCentre('I', 12)); }, false},
        {3, 0,
         [this] {
             auto* m8 = new CZNTSig(QPoint(200, 300), "INPUT S", 'M', 8, 0, 0, fbd());
             // The marker is registered by hand: the id comes from the document, and sheet and
             // pins are set before the item enters the map.
             const int id = fbd()->mfi_CreateBlockItemsId('M', 8, nullptr);
             m8->mf_SetId(id);
             m8->mf_SetWndId(0);
             m8->mf_CreatePins();
             ASSERT_TRUE(fbd()->mf_AddBlockItem(id, m8));
             view()->mfi_SelectObj(m8, false);
             messages.answer(kal::platform::IdYes);
         },
         false},
        {7, 6,
         [&] {
             addSchematicItem('J', 16, 10016);
             schematicView()->mfi_SelectObj(fbd()->mfpC_GetPartnerDoc()->mfpC_GetBlockItem(10016), false);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // 100 bytes and 3 blocks are far below the first series' limits, so the fit check cannot
        // stop the change.
        scriptCodeSize(100, 3);
        newProgram(c.from);
        c.select();
        CZNTView* selecting = c.schematic ? schematicView() : static_cast<CZNTView*>(view());
        // Without this check an item that was never selected would pass for one that left the
        // selection.
        ASSERT_EQ(selecting->mfi_GetSelectedCount(), 1);
        changeTo(c.to);
        EXPECT_EQ(fbd()->mfui_GetTargetPLC(), unsigned(c.to));
        EXPECT_EQ(selecting->mfi_GetSelectedCount(), 0);
    }
}

// Slots that go take the selection of both pictures with them, whatever
// was selected: a block that stays is no longer selected either.
TEST_F(TypeChange, FewerSlotsEmptyTheSelectionOfBothPictures)
{
    scriptCodeSize(100, 3);
    // Type 6 has fifteen inputs and type 3 has eight, so slots go although both types are of the
    // second series.
    newProgram(6);
    auto* schematicView = qobject_cast<CZNTView*>(shell.mfpC_SchematicFrame()->widget());
    CZNTBlockItem* gate = addBlock<CZNTFuncAnd>({200, 150});
    view()->mfi_SelectObj(gate, false);
    addSchematicItem('I', 1, 10001);
    schematicView->mfi_SelectObj(fbd()->mfpC_GetPartnerDoc()->mfpC_GetBlockItem(10001), false);
    ASSERT_EQ(view()->mfi_GetSelectedCount(), 1);
    ASSERT_EQ(schematicView->mfi_GetSelectedCount(), 1);
    changeTo(3);
    ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 3u);
    ASSERT_EQ(slots(true, 'I'), 8);
    EXPECT_EQ(view()->mfi_GetSelectedCount(), 0);
    EXPECT_EQ(schematicView->mfi_GetSelectedCount(), 0);
    // The gate itself is still in the program; only its selection is gone.
    EXPECT_NE(fbd()->mfpC_GetBlockItem(gate->mfi_GetId()), nullptr);
}

TEST_F(TypeChange, OnlyAProgramThatFitsMovesToTheFirstSeries)
{
    struct Case {
        int bytes, blocks;
        bool fits;
    };
    // The limits are 1500 bytes and 64 blocks, both inclusive. 1501 bytes fail with only 10
    // blocks, 65 blocks fail with only 1000 bytes, and 1500 with 64 passes.
    for (const Case& c : {Case{1501, 10, false}, Case{1000, 65, false}, Case{1500, 64, true}}) {
        newProgram(3);
        scriptCodeSize(c.bytes, c.blocks);
        changeTo(0);
        EXPECT_EQ(fbd()->mfui_GetTargetPLC(), c.fits ? 0 : 3) << c.bytes << " " << c.blocks;
        // A program that fits gets message 32926 and moves; one that does not gets 32928 alone and
        // keeps type 3.
        if (c.fits)
            EXPECT_EQ(messages.ids(), QList<unsigned>{32926});
        else
            EXPECT_EQ(messages.ids(), QList<unsigned>{32928});
    }
    // A display block's code is 3 bytes shorter there.
    newProgram(3);
    auto* display = new DisplayBlock({300, 300}, 40, 40, fbd());
    display->mf_SetDeviceInfo('B', 1);
    display->mf_SetId(1);
    fbd()->mf_AddBlockItem(1, display);
    // With one display block 1503 bytes count as 1500 and fit, while 1504 count as 1501 and do
    // not.
    scriptCodeSize(1503, 10);
    EXPECT_TRUE(fbd()->CheckMemAndBlock(3, 0));
    scriptCodeSize(1504, 10);
    EXPECT_FALSE(fbd()->CheckMemAndBlock(3, 0));

    // Without a code-size calculation the 'B' blocks decide.
    newProgram(3);
    CZNTBlockItem* last = nullptr;
    for (int n = 0; n < 65; ++n)
        last = addBlock<CZNTFuncAnd>({150 + 3 * n, 110});
    // With no service to ask, the check counts blocks: 65 gates are one too many, and after one is
    // removed the remaining 64 pass.
    shell.mfr_Services().mp_CodeSize = nullptr;
    EXPECT_FALSE(fbd()->CheckMemAndBlock(3, 0));
    fbd()->mf_RemoveBlockItem(last->mfi_GetId());
    // Removing the gate from the document only takes it out of the map, so the test deletes it.
    delete last;
    EXPECT_TRUE(fbd()->CheckMemAndBlock(3, 1));
    EXPECT_TRUE(fbd()->CheckMemAndBlock(3, 4)); // within the second series nothing is tested
    shell.mfr_Services().mp_CodeSize = &codeSize;
}

TEST_F(TypeChange, BlocksAboveSixtyFourAreRenumberedFromOne)
{
    scriptCodeSize(100, 3);
    newProgram(3);
    // 12, 70 and 150 become 1, 2 and 3: the order of the numbers is kept and the gaps close. Block
    // 12 is renumbered too, although it lies below the limit.
    CZNTBlockItem* a = blockNumbered(12);
    CZNTBlockItem* b = blockNumbered(70);
    CZNTBlockItem* c = blockNumbered(150);
    // Three wires, the first one deleted again: the ids have a gap.
    CZNTConnect* gone = kal::testfakes::AddWire(*fbd(), a, 4, c, 1);
    kal::testfakes::AddWire(*fbd(), a, 4, b, 0);
    kal::testfakes::AddWire(*fbd(), b, 4, c, 0);
    // The pin is freed before the wire goes, or it would still name a wire that no longer exists.
    c->mfpC_GetPinObj(1)->mf_ResetPinConnect(gone->mfi_GetId());
    fbd()->mf_RemoveConnectObj(gone->mfi_GetId());
    delete gone;
    changeTo(1);
    // After the question about the move comes a notice of the renumbering, 13095, which has only
    // an OK button.
    EXPECT_EQ(messages.ids(), (QList<unsigned>{32926, 13095}));
    EXPECT_EQ(messages.shown().back().buttons, kal::platform::MessageButtons::Ok);
    for (int n : {1, 2, 3}) {
        CZNTBlockItem* block = fbd()->mfpC_GetBlockItem('B', unsigned(n));
        ASSERT_TRUE(block) << n;
        EXPECT_EQ(block->mfi_GetId(), n);
    }
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem('B', 70));
    // The wires are numbered from the first id again and still join the
    // same pins of the renumbered blocks.
    struct End {
        int id, fromBlock, fromPin, toBlock, toPin;
    };
    std::vector<End> ends;
    for (CZNTConnect* w : fbd()->mf_GetConnectObjs())
        ends.push_back({w->mfi_GetId(), w->mfi_GetFromId(), w->mfi_GetFromPinNum(), w->mfi_GetToId(),
                        w->mfi_GetToPinNum()});
    // Sorted by id, so that the checks below do not depend on the order in which the document
    // lists its wires.
    std::sort(ends.begin(), ends.end(), [](const End& x, const End& y) { return x.id < y.id; });
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].id, 0);
    EXPECT_EQ(ends[1].id, 1);
    // The wire from 12 to 70 now runs from pin 4 of block 1 to pin 0 of block 2, and the one from
    // 70 to 150 from block 2 to block 3.
    EXPECT_EQ(std::tie(ends[0].fromBlock, ends[0].fromPin, ends[0].toBlock, ends[0].toPin), std::make_tuple(1, 4, 2, 0));
    EXPECT_EQ(std::tie(ends[1].fromBlock, ends[1].fromPin, ends[1].toBlock, ends[1].toPin), std::make_tuple(2, 4, 3, 0));
    // The pointers taken before the change still serve: the blocks are renumbered in place, and
    // their pins name the wires by the new ids.
    EXPECT_EQ(b->mfpC_GetPinObj(0)->mfi_GetRawWireId(), 0);
    EXPECT_EQ(c->mfpC_GetPinObj(0)->mfi_GetRawWireId(), 1);

    newProgram(3);
    // 64 is the highest number the first series takes. The block keeps it, although it is the only
    // one, and no renumbering is told.
    blockNumbered(64);
    changeTo(1);
    EXPECT_EQ(messages.ids(), QList<unsigned>{32926});
    EXPECT_TRUE(fbd()->mfpC_GetBlockItem('B', 64));
}

TEST_F(TypeChange, TheSpecialSignalsGoWithTheirWiresOnlyAfterYes)
{
    // From 9 to 1 no slot goes: the signals still do after a Yes.
    struct Move {
        int from, to;
    };
    // Two moves with two answers each make four runs, each on a new program.
    for (const Move move : {Move{3, 0}, Move{9, 1}})
    for (const int answer : {kal::platform::IdNo, kal::platform::IdYes}) {
        SCOPED_TRACE(answer);
        SCOPED_TRACE(move.from);
        scriptCodeSize(100, 3);
        newProgram(move.from);
        auto* m6 = new CZNTSig(QPoint(200, 300), "INPUT S", 'M', 6, 0, 0, fbd());
        const int id = fbd()->mfi_CreateBlockItemsId('M', 6, nullptr);
        m6->mf_SetId(id);
        m6->mf_SetWndId(0);
        m6->mf_CreatePins();
        ASSERT_TRUE(fbd()->mf_AddBlockItem(id, m6));
        CZNTBlockItem* gate = blockNumbered(5);
        kal::testfakes::AddWire(*fbd(), m6, 0, gate, 0);
        view()->mfi_SelectObj(m6, false);
        // The first answer goes to the question about the move, 32926, the second to the one about
        // the special signals, 33052. Only the second varies.
        messages.answer(kal::platform::IdYes);
        messages.answer(answer);
        changeTo(move.to);
        EXPECT_EQ(messages.ids(), (QList<unsigned>{32926, 33052}));
        // After No the type, the marker, its wire and the selection are all as before; after Yes
        // they have all changed. Each expectation below therefore turns on this one flag.
        const bool yes = answer == kal::platform::IdYes;
        EXPECT_EQ(fbd()->mfui_GetTargetPLC(), unsigned(yes ? move.to : move.from));
        // Looked up by id and not through m6, which may no longer point to an object after a Yes.
        EXPECT_EQ(fbd()->mfpC_GetBlockItem(id) != nullptr, !yes);
        EXPECT_EQ(fbd()->mf_GetConnectObjs().empty(), yes);
        // The gate stays in both cases; after a Yes its input pin must be free again and not name
        // the wire that went.
        EXPECT_EQ(gate->mfpC_GetPinObj(0)->mfb_IsPinVacant(), yes);
        EXPECT_EQ(view()->mfC_Selection().empty(), yes);
    }
}

TEST_F(TypeChange, TheSameTypeOnlyRecordsItAndNoKeepsTypeAndPalette)
{
    newProgram(4);
    // A different type is stored first, so that reading 4 afterwards proves that the call wrote
    // it.
    CZNTRegistry().mfb_WriteInt("LastOrlanControllerType", 9);
    fbd()->SetModifiedFlag(false);
    // False means that no change took place; the program is not marked modified either.
    EXPECT_FALSE(fbd()->mf_ChangeTargetPLC(4));
    int recorded = -1, series = -1;
    CZNTRegistry().mfb_ReadInt("LastOrlanControllerType", &recorded);
    CZNTRegistry().mfb_ReadInt("LastControllerSeriesType", &series);
    EXPECT_EQ(recorded, 4);
    EXPECT_EQ(series, 1);
    EXPECT_FALSE(fbd()->IsModified());
    EXPECT_EQ(slots(true, 'J'), 4);

    // An input icon in slot I08 that type 0 does not have.
    scriptCodeSize(100, 3);
    newProgram(3);
    // The slot has to hold a real signal, since it is the loss of that signal which brings up
    // question 13101.
    arm(20201);
    click(slotCentre('I', 8));
    ASSERT_FALSE(slotOf('I', 8)->mfpC_GetItem()->mfb_IsVacantSig());
    writeCatalog({{"MIXER", "3"}});
    // The catalogue was written after the program was opened, so the palette has to be loaded
    // again by hand.
    shell.mfpC_MainFrame()->mf_LoadUserFuncButtons();
    ASSERT_EQ(userFuncNames(), std::vector<QByteArray>{"MIXER"});
    messages.answer(kal::platform::IdYes);
    // Yes to the move, then No to losing the signal in I08: the second answer calls off the whole
    // change.
    messages.answer(kal::platform::IdNo);
    changeTo(0);
    EXPECT_EQ(messages.ids(), (QList<unsigned>{32926, 13101}));
    EXPECT_EQ(fbd()->mfui_GetTargetPLC(), 3);
    EXPECT_EQ(fbd()->mfi_Series(), 1);
    EXPECT_EQ(slots(true, 'I'), 8);
    // MIXER is a second-series function, so it would be missing if the palette had been filtered
    // for type 0 before the refusal.
    EXPECT_EQ(userFuncNames(), std::vector<QByteArray>{"MIXER"});
}

TEST_F(TypeChange, LeavingTheSecondSeriesDropsLongPasswordsAndRebuildsThePalettes)
{
    struct Case {
        unsigned password, after;
        bool told;
    };
    // 9999 is the longest password that stays. 12345 is replaced by 0xFFFF and the user is told; a
    // password that is 0xFFFF already stays as it is, without a message.
    for (const Case& c : {Case{12345, 0xFFFF, true}, Case{9999, 9999, false}, Case{0xFFFF, 0xFFFF, false}}) {
        scriptCodeSize(100, 3);
        newProgram(3);
        CMainFrame* frame = shell.mfpC_MainFrame();
        // The function page is chosen before the change, so that the checks below can tell whether
        // rebuilding the palettes falls back to the input page.
        frame->mf_ShowFuncPalette();
        fbd()->mf_ChangePassWord(c.password);
        // Both settings get a value other than zero, so that the zeros expected below show a
        // reset.
        fbd()->mf_SetUserCopyToMemProt(1);
        fbd()->mi_DisplayLanguage = 4;
        changeTo(0);
        ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 0u) << c.password;
        // Only this message is looked for, because the move puts its own question into the same
        // record.
        EXPECT_EQ(messages.ids().contains(13260), c.told) << c.password;
        EXPECT_EQ(fbd()->mfui_GetUserPassword(), c.after) << c.password;
        EXPECT_EQ(fbd()->mf_GetUserCopyToMemProt(), 0);
        EXPECT_EQ(fbd()->mi_DisplayLanguage, 0);
        // First-series palettes, and the function page still chosen.
        EXPECT_EQ(frame->mfr_PaletteRanges().mi_InputBarLast, 27);
        EXPECT_EQ(frame->mfr_PaletteRanges().mi_FuncBarLast, 15);
        EXPECT_TRUE(frame->mfpC_SelectorButton(kal::app::cmd::SelectFunc)->isChecked());
        EXPECT_FALSE(frame->mfpC_SelectorButton(kal::app::cmd::SelectIn)->isChecked());
        int series = -1;
        CZNTRegistry().mfb_ReadInt("LastControllerSeriesType", &series);
        EXPECT_EQ(series, 0);
    }
}

TEST_F(TypeChange, TheFirstSeriesTypeCommandsOfTheViewSetTheTypeAndShowIt)
{
    scriptCodeSize(100, 3);
    newProgram(0);
    // The program starts as type 0, so beginning with 2 makes each of the three commands a real
    // change.
    for (int type : {2, 1, 0}) {
        EXPECT_TRUE(view()->mfb_OnCommand(cmd::ControllerType0 + type));
        EXPECT_EQ(fbd()->mfui_GetTargetPLC(), unsigned(type));
        int recorded = -1;
        CZNTRegistry().mfb_ReadInt("LastOrlanControllerType", &recorded);
        EXPECT_EQ(recorded, type);
        // Just one of the three commands may carry the check mark, and it must be that of the
        // current type.
        for (int k = 0; k < 3; ++k) {
            bool checked = false;
            EXPECT_TRUE(view()->mfb_IsCommandEnabled(cmd::ControllerType0 + k, checked));
            EXPECT_EQ(checked, k == type) << type << k;
        }
    }
}

TEST_F(TypeChange, TheEditMenuOffersTheFunctionsOfTheNewSeries)
{
    scriptCodeSize(100, 3);
    newProgram(3);
    // The menu is looked up by name at each use, since a change of type may rebuild it. A missing
    // menu gives an empty list, which the size checks then report.
    auto functionsIn = [this](const char* name) {
        QMenu* menu = shell.mfpC_MainFrame()->findChild<QMenu*>(QString::fromLatin1(name));
        return menu ? menu->actions() : QList<QAction*>{};
    };
    // The second series sorts its functions into two alphabetical popups.
    QMenu* edit = qobject_cast<QMenu*>(shell.mfpC_MainFrame()->findChild<QMenu*>("EditInsertFunction")->parentWidget());
    ASSERT_TRUE(edit);
    // Emitted by hand, this has the Edit menu prepare its entries as it does on opening, without a
    // popup on the screen.
    Q_EMIT edit->aboutToShow();
    ASSERT_EQ(functionsIn("EditInsertFunction").size(), 2);
    ASSERT_TRUE(functionsIn("EditInsertFunction")[0]->menu());
    // No aboutToShow follows this change, so the checks below see what the change of type itself
    // did to the menus.
    changeTo(0);
    // The popups change with the type, before the Edit menu is opened.
    for (const char* name : {"EditInsertFunction", "EditChangeFunction"}) {
        const QList<QAction*> items = functionsIn(name);
        // The first series has sixteen functions in one flat list, with no entry that opens a
        // further menu.
        EXPECT_EQ(items.size(), 16) << name;
        EXPECT_TRUE(std::none_of(items.begin(), items.end(), [](QAction* a) { return a->menu() != nullptr; })) << name;
    }
    EXPECT_EQ(fbd()->mb_MenuPending, 0);
    // Back on the second series the flat list gives way to the two popups
    // again, under the titles the Edit menu gives them.
    changeTo(3);
    Q_EMIT edit->aboutToShow();
    for (const char* name : {"EditInsertFunction", "EditChangeFunction"}) {
        const QList<QAction*> items = functionsIn(name);
        ASSERT_EQ(items.size(), 2) << name;
        EXPECT_EQ(items[0]->text(), QStringLiteral("Функции (от A до G)")) << name;
        EXPECT_EQ(items[1]->text(), QStringLiteral("Функции (от H до Z)")) << name;
        ASSERT_TRUE(items[0]->menu() && items[1]->menu()) << name;
        // Sixteen in each popup make thirty-two functions, twice as many as the first series
        // offers.
        EXPECT_EQ(items[0]->menu()->actions().size(), 16) << name;
        EXPECT_EQ(items[1]->menu()->actions().size(), 16) << name;
    }
}

} // namespace
