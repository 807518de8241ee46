// Saving a program in an earlier file format through File, Save As and
// Save: the dialog's file type, the questions before anything is dropped,
// the conversions, and the version the file reads back with.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "kinds/typecodes.h"
#include "model/comment.h"
#include "model/fbdbaserect.h"
#include "model/hmidoc.h"
#include "model/sig.h"
#include "model/userfunc.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QToolButton>

namespace {

// A second-series block kind; it never reaches a file here.
class StandInPwm : public CZNTBlockItem {
public:
    StandInPwm(QPoint position, unsigned number, CZNTDoc* doc) : CZNTBlockItem(position, 36, 36, doc)
    {
        mf_SetDeviceInfo('B', number);
    }
    unsigned IsA() const override { return TypeCode::PWM; }
};

class SaveFormats : public EditorShell {
protected:
    void TearDown() override { ms_ControllerType = 3; }
    void newProgram(int type)
    {
        ms_ControllerType = type;
        answerControllerType(type);
        fbd()->SetModifiedFlag(false);
        fbd()->mfpC_GetPartnerDoc()->SetModifiedFlag(false);
        shell.OnFileNew();
        ASSERT_EQ(fbd()->mfui_GetTargetPLC(), type);
        messages.clear();
    }
    // Save As with the file type given; the dialog's calls are counted.
    bool saveAs(int type)
    {
        shell.mfpC_MainFrame()->mfn_AskSavePath = [this](const QString&, const QString&) {
            ++dialogs;
            return path;
        };
        shell.mfpC_MainFrame()->mfn_AskSaveType = [type] { return type; };
        return shell.OnFileSaveAs();
    }
    // The version the written file reads back with.
    int reopenedVersion()
    {
        shell.OnFileClose();
        EXPECT_TRUE(shell.OpenDocumentFile(path));
        return fbd()->mfr_ProgramData().mi_FileVersion;
    }
    CZNTSig* addSignal(unsigned letter, unsigned number)
    {
        auto* sig = new CZNTSig(QPoint(200, 300), "INPUT S", letter, number, 0, 0, fbd());
        const int id = fbd()->mfi_CreateBlockItemsId(letter, number, nullptr);
        sig->mf_SetId(id);
        sig->mf_SetWndId(0);
        EXPECT_TRUE(fbd()->mf_AddBlockItem(id, sig));
        return sig;
    }

    QByteArray contents() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString memoryPane() const { return shell.mfpC_MainFrame()->findChild<QLabel*>("IDC_59142")->text(); }

    QString path = home.path() + "/old.kal";
    int dialogs = 0;
};

TEST_F(SaveFormats, EachFileTypeWritesItsVersion)
{
    const struct {
        int type;
        int version;
    } cases[] = {{1, 350}, {2, 101}, {4, 350}, {3, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        newProgram(0);
        ASSERT_TRUE(saveAs(c.type));
        EXPECT_TRUE(messages.shown().empty()) << "nothing to drop, nothing asked";
        EXPECT_EQ(reopenedVersion(), c.version);
    }
    // A program read from a version-200 file and saved as the current
    // format is written as 350 from then on.
    ASSERT_TRUE(saveAs(1));
    EXPECT_EQ(reopenedVersion(), 350);
    ASSERT_TRUE(shell.OnFileSave());
    EXPECT_EQ(reopenedVersion(), 350);
}

TEST_F(SaveFormats, ANewProgramAsksWhereAndASecondSeriesProgramKeepsTheCurrentFormat)
{
    newProgram(3);
    ASSERT_TRUE(saveAs(1));
    ASSERT_TRUE(shell.OnFileSave());
    EXPECT_EQ(dialogs, 1) << "a plain Save onto the file asks nothing";
    EXPECT_EQ(reopenedVersion(), 350);
}

// The file dialog itself: the current format comes first and is chosen;
// picking "Version V1.50" writes that version.
TEST_F(SaveFormats, TheDialogOffersTheCurrentFormatFirst)
{
    newProgram(0);
    QStringList filters;
    QString chosen;
    whenDialog([&](QDialog* d) {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        ASSERT_TRUE(dialog);
        filters = dialog->nameFilters();
        chosen = dialog->selectedNameFilter();
        ASSERT_EQ(filters.size(), 4);
        dialog->selectNameFilter(filters[2]);
        dialog->selectFile(path);
        d->accept();
    });
    ASSERT_TRUE(shell.OnFileSaveAs());
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters.front().startsWith(QStringLiteral("Файлы программы"))) << filters.front().toStdString();
    EXPECT_EQ(chosen, filters.front());
    EXPECT_EQ(reopenedVersion(), 200);
}

TEST_F(SaveFormats, SecondSeriesContentGoesOnlyAfterEveryQuestionIsAnsweredYes)
{
    // No at the first question, then Yes and No, then Yes to both.
    const struct {
        std::vector<int> answers;
        std::vector<unsigned> asked;
        bool written;
    } cases[] = {
        {{kal::platform::IdNo}, {61534}, false},
        {{kal::platform::IdYes, kal::platform::IdNo}, {61534, 33052}, false},
        {{kal::platform::IdYes, kal::platform::IdYes}, {61534, 33052}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        QFile::remove(path);
        newProgram(3);
        auto* pwm = addBlock<StandInPwm>({300, 120});
        const unsigned number = pwm->mfui_GetDeviceNo();
        // M06 feeds a gate.
        CZNTSig* m6 = addSignal('M', 6);
        m6->mf_CreatePins();
        auto* gate = addBlock<CZNTFuncAnd>({300, 300});
        kal::testfakes::AddWire(*fbd(), m6, 0, gate, 0);
        for (int answer : c.answers)
            messages.answer(answer);
        EXPECT_EQ(saveAs(3), c.written);
        EXPECT_EQ(shownIds(), c.asked);
        EXPECT_EQ(QFile::exists(path), c.written);
        if (!c.written) {
            EXPECT_TRUE(fbd()->mfpC_GetBlockItem('B', number)) << "a No keeps the program";
            EXPECT_TRUE(fbd()->mfpC_GetBlockItem('M', 6));
            EXPECT_EQ(fbd()->mfui_GetTargetPLC(), 3);
            continue;
        }
        EXPECT_FALSE(fbd()->mfpC_GetBlockItem('B', number));
        EXPECT_EQ(fbd()->mfui_GetTargetPLC(), 0);
        // Yes to deleting the special signals deletes M06 and its wire.
        EXPECT_FALSE(fbd()->mfpC_GetBlockItem('M', 6));
        EXPECT_TRUE(fbd()->mf_GetConnectObjs().empty());
        EXPECT_TRUE(gate->mfpC_GetPinObj(0)->mfb_IsPinVacant());
        EXPECT_EQ(reopenedVersion(), 200);
        EXPECT_FALSE(fbd()->mfpC_GetBlockItem('M', 6));
    }
}

// A second-series time switch has a word output the first series lacks:
// either earlier format writes it with its one bit output, and it reads
// back so.
TEST_F(SaveFormats, AnEarlierFormatWritesTheTimeSwitchWithoutItsWordOutput)
{
    for (const int type : {3, 2}) {
        SCOPED_TRACE(type);
        QFile::remove(path);
        newProgram(3);
        CZNTBlockItem* rtc = placeFromPalette(20310, {250, 280});
        ASSERT_TRUE(rtc);
        ASSERT_EQ(rtc->mfi_GetNoOfPins(), 2);
        const unsigned number = rtc->mfui_GetDeviceNo();
        messages.answer(kal::platform::IdYes);
        ASSERT_TRUE(saveAs(type));
        EXPECT_EQ(rtc->mfi_GetNoOfPins(), 1);
        reopenedVersion();
        const CZNTBlockItem* read = fbd()->mfpC_GetBlockItem('B', number);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->IsA(), unsigned(TypeCode::RTC));
        EXPECT_EQ(read->mfi_GetNoOfPins(), 1);
    }
}

TEST_F(SaveFormats, AnEarlierFormatDropsALongPasswordAndClosesUpHighBlockNumbers)
{
    const struct {
        unsigned password, stored;
        unsigned number, renumbered;
    } cases[] = {{12345, 0xFFFF, 65, 1}, {9999, 9999, 64, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        newProgram(0);
        fbd()->mf_ChangePassWord(c.password);
        // The only block, numbered as if 64 others had been deleted.
        auto* gate = new CZNTFuncAnd(QPoint(300, 120), c.number, fbd());
        gate->mf_SetId(int(c.number));
        gate->mf_SetWndId(0);
        gate->mf_CreatePins();
        ASSERT_TRUE(fbd()->mf_AddBlockItem(int(c.number), gate));
        ASSERT_TRUE(saveAs(3));
        EXPECT_EQ(shownIds(), c.stored == 0xFFFFu ? std::vector<unsigned>{13260} : std::vector<unsigned>{})
            << "the dropped password is announced";
        EXPECT_EQ(reopenedVersion(), 200);
        EXPECT_EQ(fbd()->mfui_GetUserPassword(), c.stored);
        EXPECT_TRUE(fbd()->mfpC_GetBlockItem('B', c.renumbered));
    }
}

TEST_F(SaveFormats, APlainSaveOfAnOlderFileKeepsItsFormatAfterAskingWhatGoes)
{
    newProgram(0);
    ASSERT_TRUE(saveAs(2));
    ASSERT_EQ(reopenedVersion(), 101);
    addSignal('M', 6);
    const QByteArray file = contents();
    messages.answer(kal::platform::IdNo);
    EXPECT_FALSE(shell.OnFileSave());
    EXPECT_EQ(shownIds(), (std::vector<unsigned>{61468}));
    EXPECT_TRUE(fbd()->mfpC_GetBlockItem('M', 6)) << "a No keeps the program";
    EXPECT_EQ(contents(), file) << "and the file";
    messages.clear();
    messages.answer(kal::platform::IdYes);
    messages.answer(kal::platform::IdYes);
    ASSERT_TRUE(shell.OnFileSave());
    EXPECT_EQ(shownIds(), (std::vector<unsigned>{61468, 33052}));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(fbd()->mfui_GetTargetPLC(), 0);
    EXPECT_EQ(reopenedVersion(), 200) << "the program now needs the newer of the earlier formats";
}

TEST_F(SaveFormats, APlainSaveOfAnOlderFileDropsSubSheetsAndCommentsAfterOneQuestion)
{
    // With a sub-sheet the functions go with the comments; comments alone
    // re-lay the slots for the smallest controller.
    for (const bool subSheet : {true, false}) {
        SCOPED_TRACE(subSheet);
        newProgram(0);
        ASSERT_TRUE(saveAs(2));
        ASSERT_EQ(reopenedVersion(), 101);
        int ufId = -1;
        if (subSheet) {
            ufId = fbd()->mfi_CreateBlockItemsId('F', 0);
            const int number = ufId - 9899;
            fbd()->mb_UFKindsFromLists = 0;
            auto* uf = new CZNTUserFunc(QPoint(300, 120), number, 1, 0, 1, 0, CZNTUserFunc::mfi_IconHeightFor(1, 1), fbd());
            uf->mf_SetId(ufId);
            uf->mf_SetWndId(0);
            fbd()->mfpC_NewFbdWnd(number, 1, 0, 1, 0);
            ASSERT_TRUE(fbd()->mf_AddBlockItem(ufId, uf));
        }
        sheet()->mf_AddComment(fbd()->mfi_CreateCommentListId(), new CZNTComment(DocRect(300, 220, 400, 260), fbd()));
        auto* hmi = dynamic_cast<CHMIDoc*>(fbd()->mfpC_GetPartnerDoc());
        ASSERT_TRUE(hmi);
        hmi->mf_AddComment(1, new CZNTComment(DocRect(100, 100, 200, 140), hmi));

        const QByteArray file = contents();
        messages.answer(kal::platform::IdNo);
        EXPECT_FALSE(shell.OnFileSave());
        EXPECT_EQ(shownIds(), std::vector<unsigned>{61458});
        EXPECT_EQ(contents(), file);
        EXPECT_EQ(sheet()->mf_GetCommentMap().GetCount(), 1) << "a No keeps the program";
        EXPECT_EQ(subSheet, fbd()->mfpC_GetBlockItem(ufId) != nullptr);

        messages.clear();
        messages.answer(kal::platform::IdYes);
        ASSERT_TRUE(shell.OnFileSave());
        EXPECT_EQ(shownIds(), std::vector<unsigned>{61458});
        EXPECT_EQ(sheet()->mf_GetCommentMap().GetCount(), 0);
        EXPECT_EQ(hmi->mf_GetCommentMap().GetCount(), 0);
        EXPECT_EQ(reopenedVersion(), 101);
        EXPECT_EQ(sheet()->mf_GetCommentMap().GetCount(), 0);
        EXPECT_EQ(fbd()->mfi_GetNumFBDWnds(), 1) << "no sub-sheet comes back";
        EXPECT_FALSE(fbd()->mfpC_GetBlockItem('F', 1));
    }
}

// What a conversion drops leaves the views' selections: a comment and a
// gate selected on the sheet are gone from it once Save As wrote
// "Version V1.**", and Delete afterwards has nothing left to act on.
TEST_F(SaveFormats, WhatAnEarlierFormatDropsLeavesTheSelection)
{
    newProgram(3);
    auto* note = new CZNTComment(DocRect(300, 220, 400, 260), fbd());
    note->mf_SetWndId(0);
    sheet()->mf_AddComment(fbd()->mfi_CreateCommentListId(), note);
    auto* pwm = addBlock<StandInPwm>({300, 120});
    const unsigned number = pwm->mfui_GetDeviceNo();
    view()->mfi_SelectObj(note, false);
    view()->mfi_SelectObj(pwm, true);
    ASSERT_EQ(view()->mfC_Selection().size(), 2u);
    messages.answer(kal::platform::IdYes);
    ASSERT_TRUE(saveAs(2));
    EXPECT_EQ(shownIds(), std::vector<unsigned>{61468});
    EXPECT_EQ(sheet()->mf_GetCommentMap().GetCount(), 0);
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem('B', number));
    EXPECT_TRUE(view()->mfC_Selection().empty());
    key(Qt::Key_Delete);
    EXPECT_EQ(reopenedVersion(), 101);
}

} // namespace

// "Version V1.50" of a 15-input program: the sheet re-laid for the smallest
// controller is as short as a new one of that type, or ends under its lowest
// block; the view shows its top; the memory pane shows what opening the
// written file shows.
TEST_F(SaveFormats, AnEarlierFormatLeavesTheSheetAsANewSmallControllersAndTheMemoryAsOpeningShowsIt)
{
    for (const int lowestTop : {120, 600}) {
        SCOPED_TRACE(lowestTop);
        newProgram(6);
        int lowest = 0;
        for (int i = 0; i < 8; ++i) {
            const CZNTBlockItem* gate = addBlock<CZNTFuncAnd>({200 + 20 * i, lowestTop - 60 * (i % 2)});
            lowest = std::max(lowest, gate->mfC_GetRect().Normalized().bottom);
        }
        view()->mf_SetScrollPos(QPoint(0, 300));
        ASSERT_TRUE(saveAs(3));
        ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 0);
        DocRect expected = CFBDWnd::kStandardFrame;
        expected.bottom = std::max(expected.bottom, lowest + 15);
        EXPECT_EQ(sheet()->mfpC_GetBaseRect()->mfC_GetRect(), expected);
        EXPECT_EQ(view()->mfC_GetScrollPos(), QPoint(0, 0));
        const QString shownAfterSave = memoryPane();
        reopenedVersion();
        EXPECT_EQ(memoryPane(), shownAfterSave);
    }
}

TEST_F(SaveFormats, SaveAsAnEarlierFormatRebuildsThePalettesForTheFirstSeries)
{
    newProgram(3);
    CMainFrame* frame = shell.mfpC_MainFrame();
    frame->mf_ShowFuncPalette();
    ASSERT_EQ(frame->mfr_PaletteRanges().mi_InputBarLast, 38);
    ASSERT_TRUE(saveAs(3));
    ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 0);
    EXPECT_EQ(frame->mfr_PaletteRanges().mi_InputBarLast, 27);
    EXPECT_EQ(frame->mfr_PaletteRanges().mi_FuncBarLast, 15);
    EXPECT_TRUE(frame->mfpC_SelectorButton(kal::app::cmd::SelectFunc)->isChecked());
    EXPECT_FALSE(frame->mfpC_SelectorButton(kal::app::cmd::SelectIn)->isChecked());
}

// A program saved as "Version V1.50" and then moved back to the second
// series is a second-series program again: Save writes it in the current
// format with its type and blocks as they are.
TEST_F(SaveFormats, AProgramMovedBackToTheSecondSeriesIsSavedInTheCurrentFormat)
{
    newProgram(3);
    ASSERT_TRUE(saveAs(3));
    ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 0);
    chooseControllerType(3, 0);
    ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 3);
    const unsigned number = placeFromPalette(20310, {250, 280})->mfui_GetDeviceNo();
    messages.clear();
    ASSERT_TRUE(shell.OnFileSave());
    EXPECT_TRUE(shownIds().empty());
    EXPECT_EQ(fbd()->mfui_GetTargetPLC(), 3);
    EXPECT_EQ(reopenedVersion(), 350);
    EXPECT_EQ(fbd()->mfui_GetTargetPLC(), 3);
    const CZNTBlockItem* rtc = fbd()->mfpC_GetBlockItem('B', number);
    ASSERT_TRUE(rtc);
    EXPECT_EQ(rtc->mfi_GetNoOfPins(), 2);
}
