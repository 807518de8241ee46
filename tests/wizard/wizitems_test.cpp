// Wizard items on programs built here with a real FBD document: flags and
// connections, kinds and their parameters, geometry and placement, maps and
// special signals, the Boolean item.
#include "kinds/typecodes.h"
#include "common/fbdwiring.h"
#include "common/scriptedmessages.h"
#include "common/testservices.h"

#include "appstate/zntapp.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/logicclasses.h"
#include "blocks/logic/logicsources.h"
#include "linkbox/monitorrecords.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/programfile.h"
#include "model/register.h"
#include "wizard/model/circuitnode.h"
#include "wizard/model/specialsig.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizfactory.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizmap.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizservices.h"
#include "wizard/model/wizsig.h"
#include "synthesis/rule.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPainter>

#include <memory>

namespace {

using kal::testfakes::AddWire;

// Item dialogs that answer as scripted: OK with the given values, or Cancel.
struct ScriptedDialogs : kal::wizard::CWizItemDialogs {
    bool ok = true;
    // The order of the values is that of the item's kind: a counter takes its count, a delay its
    // on and off times, a comparison seven values.
    std::vector<qint64> values;
    QByteArray expression;
    int calls = 0;
    // The item asking is ignored, so every dialog gets the same answer until a test changes the
    // fields. They must be set before EditParam is called.
    bool mfb_EditItem(CWizBlockItem*, CWizCircuitMap*, QWidget*, WizItemDialogResult& result) override
    {
        ++calls;
        // The result is filled in even when the answer is Cancel. An item that took the values
        // without looking at the return value would therefore be caught.
        result.values = values;
        result.expression = expression;
        result.comment = "edited";
        return ok;
    }
};

// Fixture for single items. Wizard items made through item(), newItem() and signal() belong to the
// fixture, while diagram blocks made by block() are handed to the document. The services lead to
// scripted dialogs, so no window opens.
class WizItems : public ::testing::Test {
protected:
    // The classes are registered and the services filled in before the program is created, so that
    // it starts with both in place.
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterLogicClasses();
        services.mp_ItemDialogs = &dialogs;
        services.mp_CodeSize = &codeSize; // every program fits
        program = CZNTProgramFile::mfC_NewProgram(&services);
        // The abort flag is global and outlives a test; the test with the sixty-fifth block number
        // leaves it set.
        kal::wizard::ClearWizardAborted();
    }
    // Runs before the members are destroyed, so the items go while the program they were made for
    // still exists.
    void TearDown() override
    {
        for (CWizBlockItem* item : owned)
            delete item;
    }
    CFBDDoc& fbd() { return *program.mp_Fbd; }

    // The caller picks the number, which must be free in the document. It also sets the position,
    // 60 apart, so block 5 stands at x = 300.
    template <class T> T* block(int number)
    {
        auto* b = new T(QPoint(60 * number, 200), unsigned(number), &fbd());
        b->mf_SetId(number);
        fbd().mf_AddBlockItem(number, b);
        return b;
    }
    // Hands the item to the fixture for deletion. An item that a map or a smart pointer will
    // delete must not pass through here, or it would be deleted twice.
    template <class T> T* item(T* made)
    {
        owned.push_back(made);
        return made;
    }
    template <class T> T* newItem()
    {
        T* made = item(new T);
        made->InitNewItem(&fbd());
        return made;
    }
    // The device is set before InitNewItem and cannot be altered later, since a second
    // SetDeviceInfo is refused.
    CWizSig* signal(unsigned code, unsigned number)
    {
        CWizSig* sig = item(new CWizSig);
        sig->SetDeviceInfo(code, number);
        sig->InitNewItem(&fbd());
        return sig;
    }

    ScriptedDialogs dialogs;
    ScriptedCodeSize codeSize;
    // Declared before the program, which is given its address, so it is destroyed after it. The
    // same holds for the dialogs and the code size it points to.
    CZNTServices services;
    CZNTProgram program;
    std::vector<CWizBlockItem*> owned;
};

// The flags are 0 for changed, 1 for deleted, 2 for new, 3 for unchanged since import and 4 for a
// device that is not in use yet.
TEST_F(WizItems, OperationFlagsFollowConnectionsAndEdits)
{
    // A device item becomes new once it is connected.
    CWizSig* in = signal('I', 3);
    EXPECT_EQ(in->GetOperationFlag(), 4);
    CWizDelay* delay = newItem<CWizDelay>();
    EXPECT_EQ(delay->GetOperationFlag(), 2);
    EXPECT_TRUE(in->Connect(0, delay, 0));
    EXPECT_EQ(in->GetOperationFlag(), 2);

    // An imported block that only gets a new connection reports "changed",
    // also when asked a second time.
    auto* counter = block<CZNTFuncCounter>(5);
    // Block id 10001 is input I01, as the device read back from the pin below confirms.
    AddWire(fbd(), fbd().mfpC_GetBlockItem(10001), 0, counter, 0);
    CWizCounter* imported = item(new CWizCounter);
    ASSERT_TRUE(imported->ImportBlockItem(counter, &fbd()));
    EXPECT_EQ(imported->PeekOperationFlag(), 3);
    unsigned code = 0, number = 0;
    int pin = 0;
    ASSERT_TRUE(imported->GetPinObj(0)->GetConnectedDeviceInfo(code, number, pin));
    EXPECT_EQ(code, unsigned('I'));
    EXPECT_EQ(number, 1u);
    EXPECT_EQ(pin, 0);
    EXPECT_EQ(imported->GetOperationFlag(), 3);
    // Only pin 1 is rewired. The item must notice that from its pins, as nothing calls SetChanged
    // on it here.
    EXPECT_TRUE(imported->GetPinObj(1)->SetConnection('I', 2, 0));
    EXPECT_EQ(imported->GetOperationFlag(), 0);
    EXPECT_EQ(imported->GetOperationFlag(), 0);

    // SetChanged: delete -> changed, new stays new.
    imported->MarkDeleted();
    EXPECT_EQ(imported->GetOperationFlag(), 1);
    imported->SetChanged();
    EXPECT_EQ(imported->GetOperationFlag(), 0);
    // A new item must not turn into a changed one, because the diagram holds no block of it that
    // could be changed.
    delay->SetChanged();
    EXPECT_EQ(delay->GetOperationFlag(), 2);

    // A device once set is kept.
    EXPECT_FALSE(in->SetDeviceInfo('I', 4));
    EXPECT_EQ(in->GetDeviceNumber(), 3u);
}

// Connect refuses a pair of different types and leaves the pin free. SetConnection returns true
// only if the partner really differs.
TEST_F(WizItems, PinsConnectOnlyMatchingTypesAndRecordOnlyRealChanges)
{
    CWizSig* in = signal('I', 1);
    CWizCompare* compare = newItem<CWizCompare>();
    CWizAlt* alt = newItem<CWizAlt>();
    EXPECT_FALSE(in->Connect(0, compare, 1)) << "bit output to word input";
    EXPECT_FALSE(compare->GetPinObj(1)->IsConnected());
    EXPECT_TRUE(in->Connect(0, alt, 1)) << "bit output to second bit input";
    EXPECT_TRUE(alt->GetPinObj(1)->IsConnectedTo(in));

    CWizPin pin(QPoint(0, 9), CWizPin::Left, CWizPin::BitIn);
    // Stands for a connection read from a diagram: it carries the partner's id, 77, and does not
    // count as a change.
    pin.InitConnection('B', 4, 2, 77);
    EXPECT_FALSE(pin.SetConnection('B', 4, 2));
    EXPECT_FALSE(pin.TakeChanged());
    EXPECT_EQ(pin.GetConnectedId(), 77);
    EXPECT_TRUE(pin.SetConnection('B', 5, 2));
    // The id belonged to the old partner, so a new device resets it to -1.
    EXPECT_EQ(pin.GetConnectedId(), -1);
    EXPECT_TRUE(pin.TakeChanged());
}

TEST_F(WizItems, KindsAnswerTheirCodesAndFactoryMakesThem)
{
    struct Case {
        int blockType;
        int isA;
    } cases[] = {{TypeCode::Sig, 2001}, {TypeCode::FuncBool, 2002}, {TypeCode::SetReset, 2003}, {TypeCode::Delay, 2004},
        {TypeCode::OneShot, 2011}, {TypeCode::Pulse, 2005}, {TypeCode::Alt, 2006}, {TypeCode::Flicker, 2007},
        {TypeCode::Counter, 2008}, {TypeCode::Compare, 2009}, {TypeCode::RTC, 2010}, {TypeCode::Gain, 2012}};
    for (const Case& c : cases) {
        // The factory hands over ownership, so the item is held here and not by the fixture.
        std::unique_ptr<CWizBlockItem> made(CreateItemForBlockType(c.blockType));
        ASSERT_TRUE(made) << c.blockType;
        EXPECT_EQ(made->IsA(), c.isA) << c.blockType;
        EXPECT_EQ(made->GetBlockType(), c.blockType);
    }
    // A block type without a wizard item gives null, so callers have to check the result.
    EXPECT_EQ(CreateItemForBlockType(TypeCode::Schmitt), nullptr);
    EXPECT_EQ(CWizBlockItem().IsA(), 2000);
}

// A function's footprint is its icon plus 68 across and 4 down: 36 + 68 = 104, 48 + 68 = 116 and
// 48 + 4 = 52. An input is 22 wider than an output, and its icon starts 22 further right (28
// against 6), which leaves the room for the name.
TEST_F(WizItems, FootprintsHoldIconNameAndCaption)
{
    struct Case {
        CWizBlockItem* item;
        QSize bound;
        QPoint icon;
    } cases[] = {
        {newItem<CWizCounter>(), {104, 40}, {6, 2}},  // 36 x 36 function
        {newItem<CWizRTC>(), {116, 40}, {6, 2}},      // 48 x 36
        {newItem<CWizBool>(), {104, 52}, {6, 2}},     // 36 x 48
        {signal('I', 1), {114, 30}, {28, 4}},         // input: name on the left
        {signal('O', 1), {92, 30}, {6, 4}},           // output
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.item->GetBoundSize(), c.bound) << c.item->IsA();
        // The footprint is put at the origin, so the corner of the icon is directly its offset
        // within the footprint.
        const DocRect icon = c.item->GetItemRect(DocRect(0, 0, c.bound.width(), c.bound.height()));
        EXPECT_EQ(icon.TopLeft(), c.icon) << c.item->IsA();
    }
}

// A wizard circuit never takes a block number above 64: the item that would
// get number 65 ends the run without a message and keeps 65.
TEST_F(WizItems, ASixtyFifthBlockNumberEndsTheWizardSilently)
{
    kal::testfakes::ScriptedMessages messages;
    fbd().mf_SetTargetPLC(3); // a second-series program would hand out up to 200
    // Takes the numbers 1 to 64 and really adds the blocks, so that the next number handed out is
    // 65.
    for (int taken = 0; taken < 64; ++taken)
        block<CZNTFuncDelay>(fbd().mfi_CreateBlockItemsId('B', 0, nullptr));
    CWizDelay* delay = newItem<CWizDelay>();
    EXPECT_EQ(delay->GetDeviceNumber(), 65u);
    EXPECT_EQ(delay->PeekOperationFlag(), CWizBlockItem::New);
    // The run is ended but the item is still complete, so code that creates items has to look at
    // this flag and not at the item.
    EXPECT_TRUE(kal::wizard::IsWizardAborted());
    EXPECT_TRUE(messages.ids().isEmpty());
}

// A watched item writes "OFF" or "ON" seven pixels right of its picture,
// 14 above its lower edge: clear of the device name beside the picture's
// upper half, whatever the picture's size.
TEST_F(WizItems, OnAndOffStandBesideThePictureClearOfTheName)
{
    // The painter is a static shared with other tests, so it is saved here and put back at the
    // end. Between the two only EXPECT checks are used; a failing ASSERT would return early and
    // leave the stub in place.
    const auto painter = CZNTDoc::ms_SystemIconPainter;
    // Draws nothing but reports success, so the picture itself adds no pixels to the comparison.
    CZNTDoc::ms_SystemIconPainter = [](QPainter*, const QByteArray&, int, int, QPoint, QSize) { return true; };
    CWizSig* output = signal('O', 2);
    output->SetIconName("OUTPUT S");
    CWizSig* input = signal('I', 3);
    input->SetIconName("INPUT S");
    for (CWizBlockItem* item : {static_cast<CWizBlockItem*>(newItem<CWizDelay>()),
                                static_cast<CWizBlockItem*>(newItem<CWizBool>()), static_cast<CWizBlockItem*>(output),
                                static_cast<CWizBlockItem*>(input)}) {
        const QPoint at(100, 40);
        // Each state is drawn on a fresh white image of its own, so two images differ only by what
        // the state adds.
        auto draw = [&](int state) {
            QImage image(260, 140, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter dc(&image);
            item->DrawIcon(&dc, at.x(), at.y(), state);
            return image;
        };
        const QImage plain = draw(CWizBlockItem::Normal), watched = draw(CWizBlockItem::MonitorOff);
        const QSize icon = item->GetSize();
        // For the Boolean item, 36 x 48 at (100, 40), the area starts at x = 100 + 36 + 7 = 143
        // and y = 40 + 48 - 14 = 74.
        const QRect beside(at.x() + icon.width() + 7, at.y() + icon.height() - 14, 40, 14);
        // Two counts are needed: without the first, a label that is not drawn at all would pass as
        // having no stray pixels.
        int changed = 0, astray = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (plain.pixel(x, y) != watched.pixel(x, y)) {
                    ++changed;
                    astray += !beside.contains(x, y);
                }
        EXPECT_GT(changed, 0) << item->GetDeviceName().toStdString() << ": \"OFF\" is written";
        EXPECT_EQ(astray, 0) << item->GetDeviceName().toStdString() << ": \"OFF\" beside the picture only";
    }
    CZNTDoc::ms_SystemIconPainter = painter;
}

TEST_F(WizItems, PlacementPutsAnInputTwoUnitsRightOfItsFeed)
{
    // The feeding output pin lies at (52, 16): a 24 x 24 input at icon (28, 4).
    CWizSig* in = signal('I', 1);
    CWizCounter* counter = newItem<CWizCounter>();
    ASSERT_TRUE(in->Connect(0, counter, 0));
    CWizCircuitNode feed(in), node(counter);
    feed.SetRect(DocRect(0, 0, 114, 30));
    node.Link(0, &feed, 0);
    counter->PlaceNode(&node, 0, 0);
    // The feed pin at (52, 16) moves 56 to the right, and the counter's input pin lies at (0, 9)
    // in its icon: 52 + 56 = 108 and 16 - 9 = 7. The footprint begins 6 left of the icon and 2
    // above it, at (102, 5), and measures 104 x 40.
    EXPECT_EQ(node.GetRect(), DocRect(102, 5, 206, 45));
    EXPECT_EQ(counter->GetItemRect(node.GetRect()).TopLeft(), QPoint(108, 7));

    // The Boolean item takes the rightmost feed and the running mean height:
    // candidates (100, 40) and (90, 61) from two sources.
    CWizBool* logic = newItem<CWizBool>();
    CWizSig* a = signal('I', 2);
    CWizSig* b = signal('I', 4);
    ASSERT_TRUE(a->Connect(0, logic, 0));
    ASSERT_TRUE(b->Connect(0, logic, 1));
    CWizCircuitNode na(a), nb(b), nl(logic);
    // A feed at point p gives candidate p + (56, 0) - pin position.
    auto feedAt = [](CWizCircuitNode& n, CWizBlockItem* source, QPoint point) {
        // Works back from the wanted pin position to the corner of the 24 x 24 icon, and from
        // there to the footprint that the node takes.
        const QPoint icon = point - source->GetPinObj(0)->GetPosition();
        const DocRect f = source->GetFootprintRect(DocRect(icon.x(), icon.y(), icon.x() + 24, icon.y() + 24));
        n.SetRect(f);
    };
    // The candidate formula solved for the feed point, so that the wanted candidate can be written
    // down directly.
    feedAt(na, a, QPoint(100, 40) - QPoint(56, 0) + logic->GetPinObj(0)->GetPosition());
    feedAt(nb, b, QPoint(90, 61) - QPoint(56, 0) + logic->GetPinObj(1)->GetPosition());
    nl.Link(0, &na, 0);
    nl.Link(1, &nb, 0);
    logic->PlaceNode(&nl, 0, 0);
    // The larger x is max(100, 90) = 100, and the mean height is (40 + 61) / 2 = 50 in whole
    // numbers.
    EXPECT_EQ(nl.GetRect().TopLeft(), QPoint(100, 50));
}

TEST_F(WizItems, MapKeysAndDeletionRules)
{
    // The key is the device code, a backslash and the number; 66 is the character code of 'B'.
    EXPECT_EQ(CWizMapWWToOb::ConvertToStr(66, 5), QByteArray("66\\5"));
    unsigned a = 0, b = 0;
    CWizMapWWToOb::ConvertToWW(a, b, "2147483647\\7");
    EXPECT_EQ(a, 2147483647u);
    EXPECT_EQ(b, 7u);
    // Without a separator the whole text is taken as the second number and the first becomes 0.
    CWizMapWWToOb::ConvertToWW(a, b, "12");
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 12u);

    CWizBlockItemMap map;
    CWizSig* first = signal('B', 5);
    CWizSig* second = signal('B', 5);
    map.AddItem(first);
    map.AddItem(second);
    EXPECT_EQ(map.GetCount(), 1);
    // The later item takes over the entry of the same device. The map does not delete the one it
    // displaces, which the fixture still owns.
    EXPECT_EQ(map.FindItem('B', 5), second);
    auto pos = map.GetStartPosition();
    CWizObject* value = nullptr;
    map.GetNextAssoc(pos, a, b, value);
    EXPECT_EQ(a, 66u);
    EXPECT_EQ(b, 5u);
    // The position turns false once the last entry has been handed out, which is what ends a loop
    // over the map.
    EXPECT_FALSE(pos);
    EXPECT_EQ(map.FindConnected(first, -1), nullptr);
    // Empties the map without deleting, as the fixture owns both signals. DeleteAllItems at the
    // end of the test does delete, so the items added from here on are made with plain new.
    map.RemoveAll();

    // A diagram item stays, marked; a new item goes with its entry.
    auto* diagramCounter = block<CZNTFuncCounter>(3);
    CWizCounter* imported = new CWizCounter;
    imported->ImportBlockItem(diagramCounter, &fbd());
    map.AddItem(imported);
    EXPECT_TRUE(map.DeleteItem(imported));
    EXPECT_EQ(imported->GetOperationFlag(), 1);
    EXPECT_EQ(map.FindItem('B', 3), imported);
    // The item is already marked deleted, so a second call changes nothing and says so.
    EXPECT_FALSE(map.DeleteItem(imported));
    CWizDelay* fresh = new CWizDelay;
    fresh->InitNewItem(&fbd());
    map.AddItem(fresh);
    // The number is read first, because DeleteItem frees a new item and the pointer may not be
    // used afterwards.
    const unsigned freshNo = fresh->GetDeviceNumber();
    EXPECT_TRUE(map.DeleteItem(fresh)); // deleted here
    EXPECT_EQ(map.FindItem('B', freshNo), nullptr);
    map.DeleteAllItems();
    EXPECT_TRUE(map.IsEmpty());
}

TEST_F(WizItems, SpecialSignalsAndTheirRecords)
{
    // Types run from 1 to 13. An M device has its own number as type, so M05 gives 5, and the K
    // devices follow on: K01 gives 6 and K02 gives 7. A device outside the list gives -1.
    EXPECT_EQ(GetSpecialSigType('K', 9), -1);
    EXPECT_EQ(GetSpecialSigType('K', 1), 6);
    EXPECT_EQ(GetSpecialSigType('M', 5), 5);
    EXPECT_EQ(GetSpecialSigName(0), QByteArray());
    EXPECT_EQ(GetSpecialSigName(14), QByteArray());
    EXPECT_EQ(GetSpecialSigName(13), QByteArray("LEFT KEY"));

    CWizSig* clock = item(new CWizSig);
    ASSERT_TRUE(clock->SetSpecialSig(3, &fbd()));
    EXPECT_EQ(clock->GetDeviceName(), QStringLiteral("M03"));
    EXPECT_EQ(clock->GetIconName(), QByteArray("1 SECOND CLOCK"));
    EXPECT_EQ(clock->GetNoOfPins(), 1);
    EXPECT_EQ(clock->GetPinObj(0)->GetPinType(), CWizPin::BitOut);
    EXPECT_EQ(clock->GetOperationFlag(), 4);
    EXPECT_TRUE(clock->IsSpecialSig(3));
    // An argument of -1 asks whether the item is a special signal of whatever type.
    EXPECT_TRUE(clock->IsSpecialSig(-1));
    EXPECT_FALSE(clock->IsSpecialSig(6));

    CWizSpecialSigInfo fromType(7);
    unsigned code = 0, number = 0;
    fromType.GetDeviceInfo(code, number);
    EXPECT_EQ(code, unsigned('K'));
    EXPECT_EQ(number, 2u);
    EXPECT_EQ(fromType.GetOperationFlag(), 2);
    // A marker value: with no connection recorded, GetConnectInfo must return false and leave the
    // pin argument as it was.
    int pin = 99;
    EXPECT_FALSE(fromType.GetConnectInfo(0, code, number, pin));
    EXPECT_EQ(pin, 99);
    // A record that has no connection left turns into a deletion; adding one afterwards turns it
    // into a change.
    fromType.CheckRemove();
    EXPECT_EQ(fromType.GetOperationFlag(), 1);
    CWizCounter* counter = newItem<CWizCounter>();
    fromType.AddConnection(counter, 1);
    EXPECT_EQ(fromType.GetOperationFlag(), 0);
    ASSERT_TRUE(fromType.GetConnectInfo(0, code, number, pin));
    EXPECT_EQ(code, unsigned('B'));
    EXPECT_EQ(pin, 1);
}

TEST_F(WizItems, CounterPinsEditingAndMonitorLabel)
{
    CWizCounter* counter = newItem<CWizCounter>();
    EXPECT_EQ(counter->GetCount(), 1u);
    // Positions are relative to the 36 x 36 icon: the inputs lie on its left edge at x = 0, the
    // outputs on its right edge at x = 36.
    const QPoint expected[] = {{0, 9}, {0, 27}, {36, 18}, {36, 4}};
    ASSERT_EQ(counter->GetNoOfPins(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(counter->GetPinObj(i)->GetPosition(), expected[i]);
    EXPECT_FALSE(counter->IsEdited());

    // The scripted dialog fills in a result even now, so the counter has to go by the return value
    // alone.
    dialogs.ok = false;
    counter->EditParam(nullptr, nullptr);
    EXPECT_FALSE(counter->IsEdited()) << "a cancelled counter dialog sets nothing";
    CWizSwitch* pulse = newItem<CWizSwitch>();
    pulse->EditParam(nullptr, nullptr);
    EXPECT_TRUE(pulse->IsEdited()) << "the pulse counts as set after any close";
    dialogs.ok = true;
    dialogs.values = {25};
    counter->EditParam(nullptr, nullptr);
    EXPECT_TRUE(counter->IsEdited());
    EXPECT_EQ(counter->GetCount(), 25u);
    EXPECT_EQ(counter->GetComment(), QByteArray("edited"));

    CMonSignal record(MonitorKind::Counter);
    record.mfri_Value(MonitorKind::CounterValue::Set) = 10;
    record.mfri_Value(MonitorKind::CounterValue::Current) = 3;
    DocRect rect;
    EXPECT_TRUE(counter->UpdateLabel(&record, &rect));
    EXPECT_EQ(counter->GetLabel(), QStringLiteral("Count:\n3/10"));
    // The label is 86 wide and centred under the 36 wide icon: its middle is (-25 + 61) / 2 = 18.
    // It starts at the icon's lower edge, 36, and is 1 + 28 high for its two lines.
    EXPECT_EQ(rect, DocRect(-25, 36, 61, 36 + 1 + 28));
    // The same record gives the same text, and UpdateLabel returns true only when the label has
    // changed.
    EXPECT_FALSE(counter->UpdateLabel(&record, &rect));

    CWizDelay* delay = newItem<CWizDelay>();
    CMonSignal idle(MonitorKind::Delay);
    EXPECT_FALSE(delay->UpdateLabel(&idle, &rect));
    EXPECT_EQ(delay->GetLabel(), QString());
    CWizFlicker* flicker = newItem<CWizFlicker>();
    CMonSignal blink(MonitorKind::Flicker);
    using namespace MonitorKind;
    blink.mfri_Value(FlickerValue::SetOn) = 5;
    blink.mfri_Value(FlickerValue::SetOff) = 6;
    blink.mfri_Value(FlickerValue::SetCount) = 9;
    blink.mfri_Value(FlickerValue::CurrentOn) = 2;
    blink.mfri_Value(FlickerValue::CurrentOff) = 1;
    EXPECT_TRUE(flicker->UpdateLabel(&blink, &rect));
    // The current value stands before the set one, as in 2/5 for the on time. The set count of 9
    // does not appear in the text.
    EXPECT_EQ(flicker->GetLabel(), QStringLiteral("ON Time :\n2/5\nOFF Time :\n1/6"));
}

// The dialog and the import name a delay by different rules. After the dialog, two zero times give
// plain DELAY; an imported block with two zero times is an ON DELAY.
TEST_F(WizItems, DelayNamesFollowItsDelays)
{
    struct Case {
        std::vector<qint64> values; // on, off
        const char* name;
    } edits[] = {{{5, 0}, "ON DELAY"}, {{0, 4}, "OFF DELAY"}, {{0, 0}, "DELAY"}, {{3, 4}, "DELAY"}};
    for (const Case& c : edits) {
        // A fresh item for each case, so that no name is left over from the case before.
        CWizDelay* delay = newItem<CWizDelay>();
        dialogs.values = c.values;
        delay->EditParam(nullptr, nullptr);
        EXPECT_EQ(delay->GetIconName(), QByteArray(c.name)) << c.values[0] << "/" << c.values[1];
    }

    struct Import {
        std::vector<qint64> params; // on, off, unit
        const char* name;
    } imports[] = {{{0, 0, 2}, "ON DELAY"}, {{0, 7, 2}, "OFF DELAY"}, {{7, 0, 2}, "ON DELAY"}};
    int number = 10;
    for (const Import& c : imports) {
        auto* b = block<CZNTFuncDelay>(number++);
        // The values go in the block's own order: on time, off time, unit.
        b->mf_SetParams({{c.params[0], c.params[1], c.params[2]}, {}});
        CWizDelay* delay = item(new CWizDelay);
        delay->ImportBlockItem(b, &fbd());
        EXPECT_EQ(delay->GetIconName(), QByteArray(c.name));
        EXPECT_EQ(delay->GetOnDelay(), unsigned(c.params[0]));
        EXPECT_EQ(delay->GetOffDelay(), unsigned(c.params[1]));
    }
}

TEST_F(WizItems, CompareNeedsItsDialogAgainAfterRewiring)
{
    CWizCompare* compare = newItem<CWizCompare>();
    CWizCounter* first = newItem<CWizCounter>();
    CWizCounter* second = newItem<CWizCounter>();
    ASSERT_TRUE(first->Connect(3, compare, 1));
    // The first three values go to input A as source type, source number and value; the last one
    // is the operator. The source named here is the counter just wired to pin 1.
    dialogs.values = {'B', qint64(first->GetDeviceNumber()), 1, 0, 0, 250, 3};
    compare->EditParam(nullptr, nullptr);
    EXPECT_TRUE(compare->IsEdited());
    EXPECT_EQ(compare->GetInputA()->mi_Value, 1);
    EXPECT_EQ(compare->GetOperator(), 3u);

    // Wiring another counter to the same pin drops the earlier choice: input A now names the new
    // source, its value falls from 1 back to 0, and the dialog has to be gone through again.
    ASSERT_TRUE(second->Connect(3, compare, 1));
    EXPECT_FALSE(compare->IsEdited());
    const _compareInput* a = compare->GetInputA();
    EXPECT_EQ(a->mi_SourceType, 'B');
    EXPECT_EQ(a->mi_SourceNo, qint32(second->GetDeviceNumber()));
    EXPECT_EQ(a->mi_Value, 0);
}

TEST_F(WizItems, SignalFormsAndAnalogIcons)
{
    CZNTFbdIoRect* rect = fbd().mfpC_GetIoRect('I', 3, 0);
    ASSERT_NE(rect, nullptr);
    // The icon is taken out first, so that the import meets an empty terminal. Such a terminal
    // still yields a signal with its one pin.
    rect->mf_Remove();
    ASSERT_FALSE(rect->mb_IsIconPresent());
    CWizSig* in = item(new CWizSig);
    ASSERT_TRUE(in->ImportIoRect(rect, &fbd()));
    ASSERT_EQ(in->GetNoOfPins(), 1);
    EXPECT_EQ(in->GetPinObj(0)->GetPosition(), QPoint(24, 12));
    EXPECT_TRUE(in->IsInputSignal());

    // Registers two icon names as analog signals. The icon name alone then decides whether a
    // signal's pin carries a word or a bit.
    fbd().mfb_AddAccUSigInfo(20600, 0, 1, "TANK LEVEL");
    fbd().mfb_AddAccUSigInfo(20601, 0, 0, "METER");
    EXPECT_EQ(in->GetOperationFlag(), 4);
    in->SetIconName("TANK LEVEL");
    EXPECT_EQ(in->GetOperationFlag(), 2);
    EXPECT_EQ(in->GetPinObj(0)->GetPinType(), CWizPin::WordOut);
    EXPECT_EQ(in->GetDeviceType(), 1u);
    // A name that is not registered counts as digital, so the same pin goes back to a bit output.
    in->SetIconName("SWITCH");
    EXPECT_EQ(in->GetPinObj(0)->GetPinType(), CWizPin::BitOut);
    EXPECT_FALSE(CWizSig::IsDigitalIcon(&fbd(), "METER"));
    EXPECT_TRUE(CWizSig::IsDigitalIcon(&fbd(), "UNKNOWN NAME"));
    fbd().mfb_RemoveAccUSigInfo(20600);
    fbd().mfb_RemoveAccUSigInfo(20601);

    // Removing an icon: a diagram signal is deleted, a new one withdrawn.
    CWizSig* imported = item(new CWizSig);
    imported->ImportBlockItem(fbd().mfpC_GetBlockItem(10001), &fbd());
    EXPECT_EQ(imported->GetOperationFlag(), 3);
    imported->SetIconName("");
    // The diagram holds this signal, so losing the icon means deletion (1). The output below was
    // never in a diagram and just returns to unused (4).
    EXPECT_EQ(imported->GetOperationFlag(), 1);
    CWizSig* out = signal('O', 2);
    out->SetIconName("LAMP");
    EXPECT_EQ(out->GetOperationFlag(), 2);
    out->SetIconName("");
    EXPECT_EQ(out->GetOperationFlag(), 4);
    EXPECT_EQ(out->GetNoOfPins(), 2);
    // Pin 0 is the output's input, the one that a chain ends in; pin 1 is where it feeds other
    // logic.
    EXPECT_EQ(out->GetChainInputPin(nullptr), 0);

    // An empty expansion input is an input terminal.
    CWizSig* expansion = signal('J', 1);
    EXPECT_TRUE(expansion->IsInputSignal());
    EXPECT_EQ(expansion->GetNoOfPins(), 1);
}

TEST_F(WizItems, BooleanItemExpressionAndRules)
{
    auto* diagramBool = block<CZNTFuncBool>(7);
    CWizBool* imported = item(new CWizBool);
    imported->ImportBlockItem(diagramBool, &fbd());
    EXPECT_FALSE(imported->IsEdited()) << "no expression";

    CWizBool* logic = newItem<CWizBool>();
    // The return value does not tell whether the item is edited. The blank right side gives true
    // but leaves it unedited, while "0&1" gives false and still makes it edited.
    EXPECT_TRUE(logic->SetLogicalExp("4=   "));
    EXPECT_FALSE(logic->IsEdited());
    EXPECT_FALSE(logic->SetLogicalExp("0&1"));
    EXPECT_TRUE(logic->IsEdited());

    // A rule on inputs 0 and 1 fits exactly when pins 0 and 1 are wired.
    CRule rule;
    // The rule names input 0 as on and input 1 as off. One wired pin is too few for it, and a
    // third wired pin is one too many.
    rule.SetNewAssoc(0, CRule::On);
    rule.SetNewAssoc(1, CRule::Off);
    CWizSig* a = signal('I', 1);
    CWizSig* b = signal('I', 2);
    CWizSig* c = signal('I', 4);
    a->Connect(0, logic, 0);
    EXPECT_FALSE(logic->RuleFitsInputs(&rule));
    b->Connect(0, logic, 1);
    EXPECT_TRUE(logic->RuleFitsInputs(&rule));
    c->Connect(0, logic, 2);
    EXPECT_FALSE(logic->RuleFitsInputs(&rule));

    std::map<quint16, CRule*> rules = {{0, &rule}};
    // The item takes copies: the rule lives on the stack and is passed in again below, while the
    // rule handed out by GetRules is deleted at the end.
    logic->SetRules(rules);
    EXPECT_FALSE(logic->IsEdited()) << "its only rule no longer fits";
    QList<CRule*>* handed = logic->GetRules();
    ASSERT_EQ(handed->size(), 1);
    CRule* handedRule = handed->front();
    // Asking again returns the same list with the same rule, not a second copy that would also
    // need an owner.
    EXPECT_EQ(logic->GetRules(), handed);
    EXPECT_EQ(handed->front(), handedRule);

    CWizBool* copy = item(new CWizBool);
    // The earlier rules have been handed over, so they are set again to give the copy something
    // pending to take.
    logic->SetRules(rules);
    copy->CopyItem(logic);
    EXPECT_EQ(copy->GetPendingRules().size(), 1);
    QList<CRule*>* copied = copy->GetRules();
    ASSERT_EQ(copied->size(), 1);
    EXPECT_NE(copied->front(), handedRule);
    // Handed-over rules belong to whoever took them.
    delete copied->front();
    delete handedRule;
}

// Blocks take a wizard item's values in their own order when a result is
// applied.
TEST_F(WizItems, BlocksTakeTheValuesOfWizardItems)
{
    struct Reader : CZNTLogicSourceReader {
        bool mfb_ReadMid(const CMidBlockItem*, ZNTSourceValues&) override { return false; }
        bool mfb_ReadWiz(const CWizBlockItem* item, ZNTSourceValues& out) override
        {
            // Passes the request on to the wizard's own reader, which supplies the item's values
            // in the order the block expects.
            return kal::wizard::ReadItemValues(item, out);
        }
    } reader;
    // The reader is local to this test, so the pointer is cleared again at the end, before the
    // reader goes out of scope.
    services.mp_SourceReader = &reader;

    CWizDelay* delay = newItem<CWizDelay>();
    dialogs.values = {12, 34};
    delay->EditParam(nullptr, nullptr);
    auto* b = block<CZNTFuncDelay>(20);
    b->mf_CopyFromWiz(delay);
    EXPECT_EQ(b->mfui_GetOnDelay(), 12u);
    EXPECT_EQ(b->mfui_GetOffDelay(), 34u);

    CWizBool* logic = newItem<CWizBool>();
    logic->SetLogicalExp("4=0&1");
    CRule rule;
    rule.SetNewAssoc(0, CRule::On);
    logic->SetRules({{0, &rule}});
    auto* target = block<CZNTFuncBool>(21);
    target->mf_CopyFromWiz(logic);
    EXPECT_EQ(target->mfC_GetLogicalExp(), QByteArray("4=0&1"));
    // Reading the values moves the rules out of the item. The block can therefore take them once;
    // the item has none left for a second block.
    ASSERT_EQ(target->mfpC_GetRules().size(), 1);
    EXPECT_TRUE(logic->GetPendingRules().isEmpty()) << "the block owns the rules now";
    services.mp_SourceReader = nullptr;
}

// A chosen item is ringed two pixels wide in the highlight colour, right
// against its icon on all four sides, the way its one-pixel frame is.
TEST_F(WizItems, AChosenItemIsRingedRightAgainstItsIcon)
{
    const auto painter = CZNTDoc::ms_SystemIconPainter;
    // With a stub that draws nothing, the picture's own pixels cannot be mistaken for the ring.
    CZNTDoc::ms_SystemIconPainter = [](QPainter*, const QByteArray&, int, int, QPoint, QSize) { return true; };
    CWizCounter* counter = newItem<CWizCounter>();
    QImage image(160, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own scope, so that it has finished before the pixels are read.
        QPainter dc(&image);
        counter->DrawIcon(&dc, 40, 30, CWizBlockItem::Selected); // icon 40..75 x 30..65
    }
    CZNTDoc::ms_SystemIconPainter = painter;
    const QRgb ring = QGuiApplication::palette().color(QPalette::Highlight).rgb();
    // Reads six pixels outwards from an edge pixel of the icon and writes H for each in the ring's
    // colour. On the left that is x = 40 down to 35, with the ring expected at 39 and 38.
    auto marks = [&](QPoint from, QPoint step) {
        std::string line;
        for (QPoint at = from; line.size() < 6; at += step)
            line += image.pixel(at) == ring ? 'H' : '.';
        return line;
    };
    // Across the middle, clear of the pins: the picture's edge pixels,
    // then two ring pixels, then the background.
    EXPECT_EQ(marks({40, 43}, {-1, 0}), ".HH...") << "left";
    EXPECT_EQ(marks({75, 43}, {1, 0}), ".HH...") << "right";
    EXPECT_EQ(marks({58, 30}, {0, -1}), ".HH...") << "top";
    EXPECT_EQ(marks({58, 65}, {0, 1}), ".HH...") << "bottom";
}

} // namespace
