// A user function's sheet arriving in a program, pasted or placed from the
// library: what the controller type cannot take stays out, and everything
// else is renumbered into the program.
#include "acceptuserfunc.h"
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "common/modaldialogs.h"
#include "kinds/typecodes.h"
#include "editor/fbdview.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbdtitlerect.h"
#include "model/sig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QSpinBox>

#include <algorithm>
#include <memory>

namespace {

class PastedFunctionSheet : public EditorShell {
protected:
    CZNTBlockItem* placeUserFunc(QPoint at)
    {
        AcceptUserFuncDialog();
        return LastUserFunc(fbd(), placeFromPalette(kal::app::cmd::NewUserFunc, at));
    }
    CZNTConnect* subWire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
    {
        CZNTConnect* w = kal::testfakes::AddWire(*fbd(), from, fromPin, to, toPin);
        w->mf_SetWidth(from->mfpC_GetPinObj(fromPin)->mfb_IsBitPin() ? 2 : 4);
        w->mf_Redraw();
        return w;
    }
    // The bytes Edit Copy puts on the clipboard with `block` selected by a click.
    QByteArray copyOf(CZNTBlockItem* block)
    {
        const DocRect r = block->mfC_GetIconRect();
        click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        return view()->mfC_CopyData();
    }
    void newProgramOfType(int type)
    {
        answerControllerType(type);
        messages.answer(kal::platform::IdNo); // the old program is not saved
        shell.OnFileNew();
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        view()->viewport()->resize(1000, 700);
    }
    std::vector<CZNTBlockItem*> itemsOn(int wnd) const
    {
        std::vector<CZNTBlockItem*> out;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            if (e.value->mfi_GetWndId() == wnd)
                out.push_back(e.value);
        return out;
    }
    std::vector<CZNTConnect*> wiresOn(int wnd) const
    {
        std::vector<CZNTConnect*> out;
        for (const auto& e : fbd()->mf_GetConnectItemsMap())
            if (e.value->mfi_GetWndId() == wnd)
                out.push_back(e.value);
        return out;
    }
    CZNTBlockItem* itemOn(int wnd, unsigned type) const
    {
        for (CZNTBlockItem* b : itemsOn(wnd))
            if (b->IsA() == type)
                return b;
        return nullptr;
    }
    CZNTComment* addComment(int wnd, int id)
    {
        auto* c = new CZNTComment(DocRect(100, 400 + 10 * id, 160, 405 + 10 * id), fbd());
        c->mf_SetId(id);
        c->mf_SetWndId(wnd);
        fbd()->mfpC_GetFBDWindow(wnd)->mf_AddComment(id, c);
        return c;
    }
    CZNTSig* subSignal(int wnd, QPoint at, const char* icon, unsigned letter, unsigned number, int kind)
    {
        const int id = fbd()->mfi_CreateBlockItemsId(letter, number, nullptr);
        auto* sig = new CZNTSig(at, icon, letter, number, 0, kind, fbd());
        sig->mf_SetId(id);
        sig->mf_SetWndId(wnd);
        sig->mf_CreatePins();
        EXPECT_TRUE(fbd()->mf_AddBlockItem(id, sig)) << icon;
        return sig;
    }
    CZNTBlockItem* itemNamed(int wnd, const QByteArray& icon) const
    {
        for (CZNTBlockItem* b : itemsOn(wnd))
            if (b->mfC_GetIconName() == icon)
                return b;
        return nullptr;
    }
};

struct SignalCase {
    int type;         // controller type of the program pasted into
    const char* icon;
    unsigned letter, number;
    int kind;
    int id;           // id after the paste, 0: left out
    unsigned number2; // device number after the paste
};

// Special and link signals on a pasted sub-sheet are held to the
// controller type: left out with message 33054 where it has no such signal,
// otherwise given the ids the program uses for them.
TEST_F(PastedFunctionSheet, SignalsOfTheSubSheetFollowTheControllerType)
{
    const SignalCase cases[] = {
        {0, "ASI STATUS 1", 'M', 6, 0, 0, 0},
        {2, "ASI STATUS 1", 'M', 6, 0, -1, 6},
        {2, "INITIAL PULSE NORMAL OPEN", 'M', 8, 0, 0, 0},
        {3, "INITIAL PULSE NORMAL OPEN", 'M', 8, 0, -1, 8},
        {0, "ASI CONTROL", 'N', 1, 1, 0, 0},
        {2, "ASI CONTROL", 'N', 1, 1, 11201, 1},
        {2, "LCD LIGHT CONTROLLER", 'N', 3, 1, 0, 0},
        {3, "LCD LIGHT CONTROLLER", 'N', 3, 1, 11203, 3},
        {0, "ASI INPUT", 'E', 3, 0, 0, 0},
        {2, "ASI INPUT", 'E', 3, 0, 10201, 1},
        {3, "ASI OUTPUT", 'A', 2, 1, 11401, 1},
        {0, "ENTER KEY", 'K', 1, 0, -1, 1},
        {3, "NO SUCH PICTURE", 'M', 9, 0, 0, 0}, // a signal whose picture the program lacks
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.icon);
        newProgramOfType(3);
        CZNTBlockItem* uf = placeUserFunc({200, 150});
        ASSERT_TRUE(uf);
        subSignal(1, {150, 120}, c.icon, c.letter, c.number, c.kind);
        const QByteArray bytes = copyOf(uf);
        newProgramOfType(c.type);
        messages.clear();
        view()->mfb_PasteData(bytes);
        CZNTBlockItem* sig = itemNamed(1, c.icon);
        if (!c.id) {
            EXPECT_FALSE(sig);
            if (c.type == 3) {
                EXPECT_FALSE(messages.ids().contains(33054));
                continue;
            }
            ASSERT_EQ(messages.ids(), QList<unsigned>{33054});
            EXPECT_EQ(messages.last().argument, QString(c.icon));
            EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
            continue;
        }
        ASSERT_TRUE(sig);
        EXPECT_TRUE(messages.ids().isEmpty()) << messages.ids().size();
        if (c.id > 0) {
            EXPECT_EQ(sig->mfi_GetId(), c.id);
        } else {
            EXPECT_GE(sig->mfi_GetId(), 12000);
        }
        EXPECT_EQ(sig->mfui_GetDeviceLetter(), c.letter);
        EXPECT_EQ(sig->mfui_GetDeviceNo(), c.number2);
        EXPECT_EQ(sig->mfi_GetWndId(), 1);
    }
}

// A user function registered in the library and placed from its palette
// button is read from its file with fresh ids for everything on its sheet.
class RegisteredFunctionSheet : public PastedFunctionSheet {
protected:
    // "Register" from the context menu over the block, named `name`.
    void registerAs(CZNTBlockItem* uf, const QString& name)
    {
        openRegistration(uf, [name](QDialog* d) {
            d->findChild<QLineEdit*>("IDC_8452")->setText(name);
            d->accept();
        });
    }
    // The entries of the registration dialog's list, opened over `uf` and cancelled.
    QStringList registrationEntries(CZNTBlockItem* uf)
    {
        QStringList entries;
        openRegistration(uf, [&entries](QDialog* d) {
            auto* list = d->findChild<QComboBox*>("IDC_8440");
            for (int i = 0; list && i < list->count(); ++i)
                entries << list->itemText(i);
            d->reject();
        });
        return entries;
    }
    void openRegistration(CZNTBlockItem* uf, std::function<void(QDialog*)> act)
    {
        const DocRect r = uf->mfC_GetRect();
        const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
        std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client(at)));
        ASSERT_TRUE(menu);
        QAction* reg = menu->findChild<QAction*>("ID_33133");
        ASSERT_TRUE(reg && reg->isEnabled());
        kal::testfakes::WhenDialogs({{"IDD_2041", act}});
        reg->trigger();
    }
    int lastButton() const
    {
        const auto& items = shell.mfpC_MainFrame()->mfC_UserFuncItems();
        return items.empty() ? 0 : items.rbegin()->second.mw_CommandId;
    }
    void placeRegistered(int button, QPoint at)
    {
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
        arm(button);
        click(at);
    }
};

TEST_F(RegisteredFunctionSheet, EverythingOnTheSheetGetsNewIdsEachTimeItIsPlaced)
{
    CZNTBlockItem* uf = placeUserFunc({200, 150});
    ASSERT_TRUE(uf);
    CZNTBlockItem* in = fbd()->mfpC_GetBlockItem(40001);
    CZNTBlockItem* out = fbd()->mfpC_GetBlockItem(50001);
    auto* gate = addBlock<CZNTFuncAnd>({220, 100}, 1);
    CZNTSig* on = subSignal(1, {120, 200}, "CONTINUOUS ON", 'M', 1, 0);
    CZNTSig* esc = subSignal(1, {120, 260}, "ESC KEY", 'K', 2, 0);
    subSignal(1, {120, 320}, "ASI INPUT", 'E', 1, 0);
    subWire(in, 0, gate, 0);
    CZNTConnect* trunk = subWire(on, 0, gate, 1);
    CZNTConnect* branch = subWire(on, 0, gate, 2);
    branch->mf_SetParentWireId(trunk->mfi_GetId());
    trunk->mf_AddSubWire(branch->mfi_GetId());
    subWire(esc, 0, gate, 3);
    subWire(gate, 4, out, 0);
    addComment(1, fbd()->mfi_CreateCommentListId());
    addComment(1, fbd()->mfi_CreateCommentListId());
    registerAs(uf, "Pump");
    const int button = lastButton();
    ASSERT_NE(button, 0);
    messages.clear();

    std::set<int> idsBefore;
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        idsBefore.insert(e.key);
    std::set<int> wiresBefore;
    for (const auto& e : fbd()->mf_GetConnectItemsMap())
        wiresBefore.insert(e.key);

    placeRegistered(button, {200, 300});
    placeRegistered(button, {200, 450});
    EXPECT_TRUE(messages.ids().isEmpty());
    for (int wnd : {2, 3}) {
        SCOPED_TRACE(wnd);
        CFBDWnd* sub = fbd()->mfpC_GetFBDWindow(wnd);
        ASSERT_TRUE(sub);
        EXPECT_EQ(sub->mfi_GetShowState(), 3);
        EXPECT_EQ(sub->mfpC_GetBaseRect()->mfi_GetWndId(), wnd);
        EXPECT_EQ(sub->mfpC_GetTitleRect()->mfi_GetWndId(), wnd);
        EXPECT_EQ(sub->mfi_GetBitInputs(), 1);
        EXPECT_EQ(sub->mfi_GetBitOutputs(), 1);
        const int inId = 39970 + 30 * wnd + 1, outId = 49970 + 30 * wnd + 1;
        EXPECT_EQ(sub->mfC_GetPinOrder(), (QList<qint32>{inId, outId}));
        ASSERT_TRUE(sub->mfpC_GetIoRect('I', 1));
        EXPECT_EQ(sub->mfpC_GetIoRect('I', 1)->mfi_GetId(), inId);
        CZNTBlockItem* pinIn = fbd()->mfpC_GetBlockItem(inId);
        CZNTBlockItem* pinOut = fbd()->mfpC_GetBlockItem(outId);
        ASSERT_TRUE(pinIn && pinOut);
        EXPECT_EQ(pinIn->mfi_GetWndId(), wnd);
        EXPECT_EQ(sub->mfpC_GetIoRect('I', 1)->mfpC_GetItem(), pinIn);

        CZNTBlockItem* g = itemOn(wnd, TypeCode::And);
        CZNTBlockItem* m = itemNamed(wnd, "CONTINUOUS ON");
        CZNTBlockItem* k = itemNamed(wnd, "ESC KEY");
        CZNTBlockItem* e = itemNamed(wnd, "ASI INPUT");
        ASSERT_TRUE(g && m && k && e);
        for (CZNTBlockItem* b : {g, m, k, e})
            EXPECT_FALSE(idsBefore.count(b->mfi_GetId())) << b->mfi_GetId();
        EXPECT_EQ(g->mfui_GetDeviceNo(), unsigned(g->mfi_GetId()));
        EXPECT_EQ(m->mfui_GetDeviceNo(), 1u);
        EXPECT_EQ(k->mfui_GetDeviceNo(), 2u);
        EXPECT_GE(e->mfui_GetDeviceNo(), 2u);
        EXPECT_EQ(sub->mf_GetBlockItemsMap().GetCount(), int(itemsOn(wnd).size()));

        const auto wires = wiresOn(wnd);
        ASSERT_EQ(wires.size(), 5u);
        EXPECT_EQ(sub->mf_GetConnectItemsMap().GetCount(), 5);
        for (CZNTConnect* w : wires) {
            EXPECT_FALSE(wiresBefore.count(w->mfi_GetId())) << w->mfi_GetId();
            CZNTBlockItem* from = fbd()->mfpC_GetBlockItem(w->mfi_GetFromId());
            CZNTBlockItem* to = fbd()->mfpC_GetBlockItem(w->mfi_GetToId());
            ASSERT_TRUE(from && to);
            EXPECT_EQ(from->mfi_GetWndId(), wnd);
            EXPECT_EQ(to->mfi_GetWndId(), wnd);
            EXPECT_EQ(to->mfpC_GetPinObj(w->mfi_GetToPinNum())->mfi_GetRawWireId(), w->mfi_GetId());
            if (w->mfi_GetParentWireId() >= 0) {
                CZNTConnect* parent = fbd()->mfpC_GetConnectObj(w->mfi_GetParentWireId());
                ASSERT_TRUE(parent);
                EXPECT_EQ(parent->mfi_GetWndId(), wnd);
                EXPECT_TRUE(parent->mfC_GetSubWires().contains(w->mfi_GetId()));
            }
        }
        EXPECT_EQ(sub->mf_GetCommentMap().GetCount(), 2);
        for (const auto& c : sub->mf_GetCommentMap()) {
            EXPECT_EQ(c.value->mfi_GetWndId(), wnd);
            EXPECT_GE(int(c.key), 2);
        }
        for (CZNTBlockItem* b : itemsOn(wnd))
            idsBefore.insert(b->mfi_GetId());
        for (CZNTConnect* w : wires)
            wiresBefore.insert(w->mfi_GetId());
    }
    // The next comment made gets an id no comment has (the running maximum
    // of comment ids read lives as long as the program runs).
    int highest = -1;
    for (const auto& sh : fbd()->mf_GetFbdWndMap())
        for (const auto& c : sh.value->mf_GetCommentMap())
            highest = std::max(highest, c.value->mfi_GetId());
    EXPECT_GT(fbd()->mfi_CreateCommentListId(), highest);

    // A placed function is the one in the library until its sheet is edited:
    // registering it again offers it with its mark.
    CZNTBlockItem* placed = fbd()->mfpC_GetBlockItem(9901);
    ASSERT_TRUE(placed);
    const QStringList entries = registrationEntries(placed);
    const auto f2 = std::find_if(entries.begin(), entries.end(), [](const QString& e) { return e.contains("(F02)"); });
    ASSERT_NE(f2, entries.end()) << entries.join('|').toStdString();
    EXPECT_TRUE(f2->contains('#')) << f2->toStdString();
}

// The special signals of a stored function take their numbers by their
// pictures; its special outputs also their fixed ids.
TEST_F(RegisteredFunctionSheet, SpecialSignalsAreNumberedByTheirPictures)
{
    struct Special {
        const char* icon;
        unsigned letter, number;
        int kind;
        unsigned expected;
        int id; // 0: any
    };
    const Special specials[] = {
        {"CONTINUOUS OFF", 'M', 7, 0, 2, 0},        {"SUMMER TIME STATUS", 'M', 9, 0, 5, 0},
        {"INITIAL PULSE NORMAL CLOSE", 'M', 3, 0, 9, 0}, {"REMOTE ACCESS", 'M', 2, 0, 14, 0},
        {"2DA POWER SUPPLY", 'M', 4, 0, 16, 0},      {"LEFT KEY", 'K', 1, 0, 8, 0},
        {"DISPLAY FB CONTROLLER", 'N', 1, 1, 4, 11204},
    };
    CZNTBlockItem* uf = placeUserFunc({200, 150});
    ASSERT_TRUE(uf);
    int y = 60;
    for (const Special& sp : specials)
        subSignal(1, {120, y += 40}, sp.icon, sp.letter, sp.number, sp.kind);
    registerAs(uf, "Specials");
    const int button = lastButton();
    // The program itself no longer has the special output.
    CZNTBlockItem* own = itemNamed(1, "DISPLAY FB CONTROLLER");
    ASSERT_TRUE(own);
    fbd()->mf_RemoveBlockItem(own->mfi_GetId());
    delete own;
    messages.clear();
    placeRegistered(button, {200, 350});
    EXPECT_TRUE(messages.ids().isEmpty());
    for (const Special& sp : specials) {
        SCOPED_TRACE(sp.icon);
        CZNTBlockItem* sig = itemNamed(2, sp.icon);
        ASSERT_TRUE(sig);
        EXPECT_EQ(sig->mfui_GetDeviceNo(), sp.expected);
        if (sp.id) {
            EXPECT_EQ(sig->mfi_GetId(), sp.id);
        }
    }
}

// The word inputs of a placed function learn their sources anew: one fed on
// the sheet names the copy's own block, one fed through the function's pin
// names nothing until that pin is wired where the function now stands.
TEST_F(RegisteredFunctionSheet, WordInputsOfAPlacedFunctionNameTheirNewSources)
{
    kal::testfakes::WhenDialogs({{"IDD_1388", [](QDialog* d) {
                                      d->findChild<QSpinBox*>("IDC_8443")->setValue(1);
                                      d->accept();
                                  }}});
    CZNTBlockItem* uf = LastUserFunc(fbd(), placeFromPalette(kal::app::cmd::NewUserFunc, {300, 150}));
    ASSERT_TRUE(uf);
    CZNTBlockItem* wordPin = fbd()->mfpC_GetBlockItem(40002);
    ASSERT_TRUE(wordPin && !wordPin->mfpC_GetPinObj(0)->mfb_IsBitPin());
    int ufWordIn = -1;
    for (int p = 0; p < uf->mfi_GetNoOfPins(); ++p)
        if (uf->mfpC_GetPinObj(p)->mfb_IsInputPin() && !uf->mfpC_GetPinObj(p)->mfb_IsBitPin())
            ufWordIn = p;
    ASSERT_GE(ufWordIn, 0);
    auto* outside = addBlock<CZNTFuncGain>({120, 150}, 0);
    auto* gain = addBlock<CZNTFuncGain>({150, 250}, 1);
    auto* compare = addBlock<CZNTFuncCompare>({300, 150}, 1);
    subWire(outside, 2, uf, ufWordIn);
    subWire(wordPin, 0, compare, 1);
    subWire(gain, 2, compare, 2);
    *compare->mfs_GetInput(1) = {'B', qint32(outside->mfui_GetDeviceNo()), 1};
    *compare->mfs_GetInput(2) = {'B', qint32(gain->mfui_GetDeviceNo()), 1};
    registerAs(uf, "Scale");
    messages.clear();

    placeRegistered(lastButton(), {300, 350});
    EXPECT_TRUE(messages.ids().isEmpty());
    auto* placed = dynamic_cast<CZNTFuncCompare*>(itemOn(2, TypeCode::Compare));
    CZNTBlockItem* placedGain = itemOn(2, TypeCode::Gain);
    ASSERT_TRUE(placed && placedGain);
    ASSERT_NE(placedGain->mfui_GetDeviceNo(), gain->mfui_GetDeviceNo());
    EXPECT_EQ(placed->mfs_GetInput(1)->mi_SourceType, 0);
    EXPECT_EQ(*placed->mfs_GetInput(2), (_compareInput{'B', qint32(placedGain->mfui_GetDeviceNo()), 1}));
}

// A pasted function's sheet keeps its name (a placed library function's
// sheet carries the library's time stamp in it).
TEST_F(RegisteredFunctionSheet, APastedFunctionSheetKeepsItsName)
{
    CZNTBlockItem* uf = placeUserFunc({200, 150});
    ASSERT_TRUE(uf);
    registerAs(uf, "Pump");
    placeRegistered(lastButton(), {200, 300});
    CZNTBlockItem* placed = fbd()->mfpC_GetBlockItem(9901);
    ASSERT_TRUE(placed);
    const QByteArray stamp = fbd()->mfpC_GetFBDWindow(2)->mfC_GetWndName();
    ASSERT_FALSE(stamp.isEmpty());
    messages.clear();
    view()->mfb_PasteData(copyOf(placed));
    EXPECT_TRUE(messages.ids().isEmpty());
    ASSERT_TRUE(fbd()->mfpC_GetFBDWindow(3));
    EXPECT_EQ(fbd()->mfpC_GetFBDWindow(3)->mfC_GetWndName(), stamp);
}

// A user function holding another one, pasted: the inner one arrives as it
// was, with a sheet of its own, inside the new outer sheet; a word wire
// keeps its width.
TEST_F(PastedFunctionSheet, AFunctionInsideAPastedFunctionArrivesWithItsSheet)
{
    CZNTBlockItem* outer = placeUserFunc({200, 150});
    ASSERT_TRUE(outer);
    // Open the outer function's sheet by a double click and place a new
    // function on it with the new-function tool.
    AcceptUserFuncDialog();
    doubleClick(outer);
    ASSERT_TRUE(shell.mfpC_FbdFrame(1));
    auto* subView = qobject_cast<CFBDView*>(shell.mfpC_FbdFrame(1)->widget());
    ASSERT_TRUE(subView);
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(1));
    subView->viewport()->resize(1000, 700);
    AcceptUserFuncDialog();
    arm(kal::app::cmd::NewUserFunc);
    QPoint at(200, 150);
    subView->mf_DocToClient(at);
    QTest::mouseClick(subView->viewport(), Qt::LeftButton, {}, at);
    CZNTBlockItem* inner = itemOn(1, TypeCode::UserFunc);
    ASSERT_TRUE(inner);
    ASSERT_TRUE(fbd()->mfpC_GetFBDWindow(2));
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    const QByteArray bytes = copyOf(outer);

    newProgramOfType(3);
    ASSERT_TRUE(placeUserFunc({300, 150}));
    messages.clear();
    view()->mfb_PasteData(bytes);
    EXPECT_TRUE(messages.ids().isEmpty());
    // The pasted outer function is F2 with sheet 2; the inner one is F3 on it.
    CZNTBlockItem* pastedInner = itemOn(2, TypeCode::UserFunc);
    ASSERT_TRUE(pastedInner);
    EXPECT_EQ(pastedInner->mfi_GetId(), 9902);
    EXPECT_EQ(pastedInner->mfui_GetDeviceNo(), 3u);
    ASSERT_TRUE(fbd()->mfpC_GetFBDWindow(3));
    EXPECT_TRUE(fbd()->mfpC_GetBlockItem(40061));
    EXPECT_TRUE(fbd()->mfpC_GetBlockItem(50061));
}

} // namespace
