// Every kind of content a program holds, on both controller series, goes
// the user's two round trips and comes back the same program, object by
// object with its windows' states, which the controller still verifies:
// Controller > Write with the relocation copy, then Controller > Read with
// the stored drawing; File > Save As, Close and Open. A second write of the
// reopened program keeps its stamp and gives the controller the same
// program. Read without the stored drawing, the program built from the
// controller verifies and is written again as it was.
#include "readbackshell.h"
#include "sheetcontent.h"

#include "app/childframe.h"
#include "appstate/commandids.h"
#include "blocks/display/display.h"
#include "blocks/display/gsmsms.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "common/programrecords.h"
#include "common/randomprogram.h"
#include "common/recordbytes.h"
#include "common/savereopen.h"
#include "common/schematicdrawings.h"
#include "common/testshell.h"
#include "editor/fbdview.h"
#include "kinds/programheader.h"
#include "model/comment.h"
#include "model/controldisplay.h"
#include "model/fbdbaserect.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/oval.h"
#include "model/shape.h"
#include "model/speclcdimg.h"
#include "model/userfunc.h"
#include "model/virtualdevice.h"
#include "online/plcaccess.h"
#include "online/relfileinfo.h"
#include "platform/paths.h"

#include <QDialog>
#include <QDir>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <algorithm>
#include <map>
#include <set>
#include <random>
#include <string>

using namespace kal::app;
using namespace kal::testfakes;

namespace {

// What a program holds, one kind to a case, on a controller of one series.
struct Kind {
    const char* name;
    int series;
    std::function<void(class RoundTrip&, const QString& folder)> build;
};

class RoundTrip : public ReadBackShell, public testing::WithParamInterface<Kind> {
public:
    CHMIDoc* hmi() const { return static_cast<CHMIDoc*>(shell.mfpC_Program()->mfpC_SchematicDoc()); }

    // ---- the kinds of content

    int userFunc(QPoint at, int wnd = 0, const QByteArray& registeredAs = {})
    {
        return PutUserFunc(shell, *fbd(), at, wnd, registeredAs);
    }
    void fillSheet(int wnd, const QByteArray& text) { FillSheet(*fbd(), wnd, text); }
    // The editor's new-function tool, its dialog answered with 2 bit inputs.
    void placeUserFuncFromPalette()
    {
        const DocRect base = fbd()->mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mfC_GetRect();
        QPoint at(base.left + 300, base.top + 300);
        auto* view = qobject_cast<CFBDView*>(shell.mfpC_FbdFrame(0)->widget());
        ASSERT_TRUE(view);
        view->mf_DocToClient(at);
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                d->findChild<QSpinBox*>("IDC_8433")->setValue(2);
                d->accept();
            }
        });
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::UserFuncPalette);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(fbd()->mfpC_GetBlockItem('F', 1)) << "placed";
    }
    // Three gates wired in a chain, framed with a rubber band and folded by
    // "Create user function" of the context menu.
    void foldedUserFunction()
    {
        const DocRect base = fbd()->mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mfC_GetRect();
        fbd()->mfpC_GetFBDWindow(0)->mf_EnlargeBaseRect(1200, 800);
        // The grid as a user has it.
        programGrid().mb_GridChecked = 1;
        std::array<CZNTBlockItem*, 3> gates{};
        for (int g = 0; g < 3; ++g)
            gates[std::size_t(g)] = NewBlock<CZNTFuncAnd>(*fbd(), QPoint(base.left + 200 + 120 * g, base.top + 200));
        const auto wire = [this](CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin) {
            CZNTConnect* w = AddWire(*fbd(), from, fromPin, to, toPin);
            w->mf_SetWidth(2);
            w->mf_Redraw();
        };
        wire(PutInputSignal(*fbd(), 1, "PUSH SWITCH"), 0, gates[0], 0);
        for (std::size_t g = 0; g < 2; ++g)
            wire(gates[g], 4, gates[g + 1], 0);
        wire(gates[2], 4, PutOutputSignal(*fbd(), 1, "LIGHT"), 0);
        auto* view = qobject_cast<CFBDView*>(shell.mfpC_FbdFrame(0)->widget());
        ASSERT_TRUE(view);
        view->parentWidget()->resize(1400, 1000);
        QPoint from(base.left + 170, base.top + 170), to(base.left + 560, base.top + 300);
        view->mf_DocToClient(from);
        view->mf_DocToClient(to);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = from + (to - from) * step / 4;
            QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &move);
        }
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::MakeUserFunc);
        ASSERT_TRUE(fbd()->mfpC_GetBlockItem('F', 1)) << "folded " << messages.ids().size();
    }
    void closeWindowOf(int number) { shell.mfpC_FbdFrame(number)->close(); }
    void minimiseWindowOf(int number) { shell.mfpC_FbdFrame(number)->showMinimized(); }

    void schematicDrawings()
    {
        auto* sig = new CZNTSig(QPoint(100, 200), "BINARY INPUT DC", 'I', 1, 0, 0, hmi());
        sig->mf_SetWndId(-1);
        hmi()->mf_AddBlockItem(10001, sig);
        auto* note = new CZNTComment(DocRect(20, 20, 120, 60), hmi());
        note->mf_SetText("schematic note");
        note->mf_SetId(hmi()->mfi_CreateCommentId());
        hmi()->mf_AddComment(note->mfi_GetId(), note);
        FileAsImage(*hmi(), {PlaceDrawing(*hmi(), new CZNTRect(DocRect(40, 240, 120, 290), hmi())),
                             PlaceDrawing(*hmi(), new CZNTOval(DocRect(60, 250, 100, 280), hmi())),
                             PlaceTextObject(*hmi(), DocRect(150, 240, 250, 300))});
        hmi()->mi_FrameState = 1;
        shell.mfpC_SchematicFrame()->showMinimized();
    }
    void lcdScreens()
    {
        auto add = [this](unsigned n) {
            return AddBlock(*fbd(), new CZNTFuncDisplay(QPoint(300, 100 * int(n)), n, fbd()), n);
        };
        add(1)->mf_SetTextDisplayParams(0, 2, 1, 3, 3, "PUMP ON", 1, 7, 10, 0, 0, false);
        add(2)->mf_SetTextDisplayParams(0, 1, 2, 4, 4, "hh:mm", 0, 10, 10, 0, 0, true);
        if (CZNTSpecLCDImg* lcd = hmi()->mf_InsertSpecLCDImg())
            lcd->mf_SetLCDText("RUN 12:00");
    }
    void displayManager()
    {
        const int id = fbd()->mfi_CreateBlockItemsId('B', 0);
        auto* screen = new CZNTControlDisplay(QPoint(0, 0), unsigned(id), fbd());
        screen->mf_SetId(id);
        screen->mf_SetWndId(CFBDDoc::kDispManagerWndId);
        ASSERT_TRUE(fbd()->mf_AddBlockItem(id, screen));
        ZNTDispManagerRow row;
        row.mi_Used = 1;
        row.mi_CDPNum = id;
        fbd()->mf_GetDispManagerTable().mC_Rows.push_back(row);
    }
    void smsAndModem()
    {
        ZNTSmsSettings& sms = fbd()->mfC_GetSmsSettings();
        sms.mC_MobileNo = "12345";
        sms.mC_Dest[0].mC_Phone = "+4915112345";
        sms.mC_Dest[1].mC_Phone = "+4915167890";
        sms.mC_Dest[1].mi_Gateway = 1;
        auto* block = NewBlock<CZNTFuncGSMSMS>(*fbd(), QPoint(300, 200));
        ASSERT_TRUE(block);
        modem();
    }
    void modem()
    {
        fbd()->mf_SetModemInitStr("ATZ&F");
        fbd()->mf_SetModemDelay(5);
        fbd()->mf_SetGSMInitStr("AT+CMGF=0");
        fbd()->mi_ModemModel = 2;
        fbd()->mi_GSMModel = 1;
    }
    void everyBlockKindWired()
    {
        std::mt19937 random{7};
        BuildRandomProgram(*fbd(), random, 40);
    }
    // The program saved as "Version V1.50" and opened again before it is
    // written: its copy is still written in the current format.
    void fromAnOlderFormat(const QString& folder)
    {
        fillSheet(0, "old");
        modem();
        ASSERT_TRUE(SaveAsVersion(shell, folder + "/old.kal", 3));
        shell.OnFileClose();
        ASSERT_TRUE(shell.OpenDocumentFile(folder + "/old.kal"));
        ASSERT_EQ(hmi()->mfb_GetLoadedV200(), true);
        // The older file keeps no communication kind.
        fbd()->mf_SetSelection(CommKindOfFormat(fbd()->mw_ComFormat));
        shell.mfpC_MainFrame()->mfn_AskSaveType = [] { return 1; }; // later saves: the current format
    }

protected:
    // ---- the program, object by object

    // The program's records, and the windows' states as the user left them.
    kal::testfakes::ProgramRecords objects() const
    {
        kal::testfakes::ProgramRecords all = kal::testfakes::StoredRecords(*fbd(), *hmi());
        for (const auto& e : fbd()->m_FbdWnds) {
            const CChildFrame* frame = shell.mfpC_FbdFrame(int(e.key));
            all["sheet " + std::to_string(e.key) + " window"] = kal::test::words({frame ? frame->mfi_ShowState() : -1});
        }
        all["schematic window"] = kal::test::words({shell.mfpC_SchematicFrame()->mfi_ShowState(), hmi()->mi_FrameState});
        return all;
    }
    // The blocks and wires of every sheet, as they are drawn (the display
    // manager's screens, window -12, are on none).
    kal::testfakes::ProgramRecords drawing() const
    {
        kal::testfakes::ProgramRecords all = objects();
        std::erase_if(all, [](const auto& e) {
            const std::string& name = e.first;
            return name.rfind("sheet -", 0) == 0 || (name.find(" wire ") == std::string::npos && name.find(" block ") == std::string::npos);
        });
        return all;
    }
    static std::vector<std::string> differences(const kal::testfakes::ProgramRecords& want,
                                                const kal::testfakes::ProgramRecords& got)
    {
        return kal::testfakes::RecordDifferences(want, got);
    }

    // ---- the user's steps

    void write()
    {
        messages.clear();
        action(cmd::WriteToController)->trigger();
        ASSERT_TRUE(messages.ids().isEmpty()) << messages.ids().first();
    }
    void expectVerified()
    {
        messages.clear();
        action(cmd::VerifyController)->trigger();
        EXPECT_EQ(messages.ids(), QList<unsigned>{13181}) << "the controller holds this program";
    }
    QByteArray stamp() const
    {
        return QByteArray(reinterpret_cast<const char*>(fbd()->m_TimeStamp.data()), 6);
    }
    // The program the controller holds, record by record under its block
    // number, and its header without the sum, the stamp and the name: a
    // program built from a read lists its records in another order.
    std::map<int, QByteArray> controllerProgram() const
    {
        namespace h = kal::header;
        const QByteArray image = controller->memory(0, controller->word(19));
        QByteArray header = image.left(h::kSize);
        const kal::HeaderView view(reinterpret_cast<const std::uint8_t*>(header.constData()));
        const int count = int(view.word(h::kRecordCount));
        // Without a modem the controller gets the command set last, which
        // the program file does not keep.
        const int kind = CommKindOfFormat(view.word(h::kPortSettings));
        QList<kal::HeaderField> unsettled{h::kSum, h::kStamp, h::kName};
        if (kind == 0 || kind == 3)
            unsettled << h::kModemDelay << h::kModemInit;
        for (const kal::HeaderField field : unsettled)
            header.replace(field.at, field.size, QByteArray(field.size, '\0'));
        std::map<int, QByteArray> program{{-1, header}};
        for (int n = 0, at = h::kSize; n < count && at + 4 <= image.size(); ++n) {
            const int length = quint8(image[at + 2]);
            program[quint8(image[at]) | quint8(image[at + 1]) << 8] = image.mid(at, length);
            at += std::max(length, 1);
        }
        return program;
    }
    // A new program of the case's series holding the case's content. The
    // shell starts with a new program for its stopped first-series controller.
    void newProgram(const QString& folder)
    {
        if (GetParam().series == 1)
            newSecondSeriesProgram();
        // A new first-series program's format word names a modem while its kind
        // says none; a read takes the kind from the word. The programs here have
        // their kind chosen as the word names it.
        fbd()->mf_SetSelection(CommKindOfFormat(fbd()->mw_ComFormat));
        ASSERT_NO_FATAL_FAILURE(GetParam().build(*this, folder));
        QApplication::processEvents();
    }
    void closeUnchanged()
    {
        messages.clear();
        shell.OnFileClose();
        ASSERT_FALSE(shell.mfb_IsProgramOpen());
        EXPECT_TRUE(messages.ids().isEmpty()) << "no save question";
    }
};

} // namespace

TEST_P(RoundTrip, TheProgramComesBackTheSame)
{
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(newProgram(dir.path()));
    const auto drawn = drawing();
    ASSERT_NO_FATAL_FAILURE(write());
    const auto written = objects();
    EXPECT_EQ(differences(drawn, drawing()), std::vector<std::string>{}) << "written";
    const auto inController = controllerProgram();
    const QByteArray stamped = stamp();
    const QString path = dir.filePath(QStringLiteral("program.kal"));
    ASSERT_TRUE(SaveAs(shell, path));
    expectVerified();
    ASSERT_NO_FATAL_FAILURE(closeUnchanged());

    action(cmd::ReadFromController)->trigger();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    EXPECT_TRUE(shown.isEmpty()) << "read with the stored drawing";
    EXPECT_TRUE(messages.ids().isEmpty()) << messages.ids().first();
    EXPECT_EQ(differences(written, objects()), std::vector<std::string>{}) << "read back";
    EXPECT_EQ(differences(drawn, drawing()), std::vector<std::string>{}) << "read back as drawn";
    // Every sheet shown and painted: its drawing stays as it is.
    for (const auto& e : fbd()->m_FbdWnds)
        if (CChildFrame* frame = shell.mfpC_FbdFrame(int(e.key))) {
            frame->showNormal();
            frame->widget()->repaint();
        }
    QApplication::processEvents();
    EXPECT_EQ(differences(drawn, drawing()), std::vector<std::string>{}) << "shown";
    expectVerified();
    CloseTestProgram(shell); // a read program is new: closing it asks to save it

    ASSERT_TRUE(shell.OpenDocumentFile(path));
    QApplication::processEvents();
    EXPECT_EQ(differences(written, objects()), std::vector<std::string>{}) << "reopened";
    expectVerified();
    ASSERT_NO_FATAL_FAILURE(write());
    EXPECT_EQ(stamp(), stamped) << "the reopened program matches its copy";
    EXPECT_EQ(controllerProgram(), inController) << "written again";
    ASSERT_NO_FATAL_FAILURE(closeUnchanged());
}

// Without its stored copy the program is built from what the controller
// holds: the controller still verifies it, and written again it holds the
// same program.
TEST_P(RoundTrip, WithoutItsCopyTheControllersProgramComesBack)
{
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(newProgram(dir.path()));
    ASSERT_NO_FATAL_FAILURE(write());
    const auto inController = controllerProgram();
    QDir(kal::platform::relDir()).removeRecursively();
    CloseTestProgram(shell);

    messages.clear();
    action(cmd::ReadFromController)->trigger();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    EXPECT_EQ(shown, QStringList{"IDD_1014"}) << "the automatic build chosen";
    EXPECT_TRUE(messages.ids().isEmpty()) << messages.ids().first();
    expectVerified();
    ASSERT_NO_FATAL_FAILURE(write());
    EXPECT_EQ(controllerProgram(), inController) << "written again";
    CloseTestProgram(shell);
}

namespace {

void oneUserFunction(RoundTrip& t, const QString&) { t.fillSheet(t.userFunc({300, 100}), "inner"); }
void twoUserFunctionsOneClosed(RoundTrip& t, const QString&)
{
    const int first = t.userFunc({300, 100});
    const int second = t.userFunc({300, 300});
    t.fillSheet(first, "first");
    t.fillSheet(second, "second");
    t.closeWindowOf(first);
}
void nestedUserFunctionsOneMinimised(RoundTrip& t, const QString&)
{
    const int outer = t.userFunc({300, 100});
    const int inner = t.userFunc({250, 250}, outer);
    t.fillSheet(inner, "inner");
    t.minimiseWindowOf(inner);
}
void userFunctionFromThePalette(RoundTrip& t, const QString&) { t.placeUserFuncFromPalette(); }
void registeredUserFunction(RoundTrip& t, const QString&) { t.fillSheet(t.userFunc({300, 100}, 0, "PUMPCTRL"), "registered"); }
void foldedUserFunction(RoundTrip& t, const QString&) { t.foldedUserFunction(); }
void mainSheetComments(RoundTrip& t, const QString&) { t.fillSheet(0, "main"); }
void schematic(RoundTrip& t, const QString&) { t.schematicDrawings(); }
void lcdScreens(RoundTrip& t, const QString&) { t.lcdScreens(); }
void displayManager(RoundTrip& t, const QString&) { t.displayManager(); }
void smsAndModem(RoundTrip& t, const QString&) { t.smsAndModem(); }
void modem(RoundTrip& t, const QString&) { t.modem(); }
void everyBlockKind(RoundTrip& t, const QString&) { t.everyBlockKindWired(); }
void olderFormat(RoundTrip& t, const QString& folder) { t.fromAnOlderFormat(folder); }

const Kind kKinds[] = {
    {"OneUserFunction", 0, oneUserFunction},
    {"OneUserFunction", 1, oneUserFunction},
    {"TwoUserFunctionsOneClosed", 0, twoUserFunctionsOneClosed},
    {"TwoUserFunctionsOneClosed", 1, twoUserFunctionsOneClosed},
    {"NestedUserFunctionsOneMinimised", 0, nestedUserFunctionsOneMinimised},
    {"NestedUserFunctionsOneMinimised", 1, nestedUserFunctionsOneMinimised},
    {"UserFunctionFromThePalette", 0, userFunctionFromThePalette},
    {"UserFunctionFromThePalette", 1, userFunctionFromThePalette},
    {"RegisteredUserFunction", 0, registeredUserFunction},
    {"RegisteredUserFunction", 1, registeredUserFunction},
    {"FoldedUserFunction", 0, foldedUserFunction},
    {"FoldedUserFunction", 1, foldedUserFunction},
    {"MainSheetComments", 0, mainSheetComments},
    {"MainSheetComments", 1, mainSheetComments},
    {"SchematicWithPicturesAndComments", 0, schematic},
    {"SchematicWithPicturesAndComments", 1, schematic},
    {"LcdScreens", 0, lcdScreens},
    {"LcdScreens", 1, lcdScreens},
    {"DisplayManager", 1, displayManager},
    {"SmsAndModemSettings", 1, smsAndModem},
    {"ModemSettings", 0, modem},
    {"EveryBlockKindWired", 0, everyBlockKind},
    {"EveryBlockKindWired", 1, everyBlockKind},
    {"OpenedFromAnOlderFormat", 0, olderFormat},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Kinds, RoundTrip, testing::ValuesIn(kKinds), [](const testing::TestParamInfo<Kind>& info) {
    return std::string(info.param.name) + "Series" + std::to_string(info.param.series + 1);
});
