#pragma once
// The real main window whose blocks' dialogs a test opens by a double click,
// with the controller link of an online change answering as the test
// scripts: the fixture of the analog blocks' dialog tests.
#include "common/modaldialogs.h"
#include "common/userinput.h"
#include "editor/editorshell.h"
#include "blocks/logic/onlinechange.h"
#include "model/onlineservices.h"
#include "model/services.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace analogdialogs {

class ScriptedLink : public CZNTOnlineLinkService {
public:
    bool mfb_Open(CZNTBlockItem*) override { return true; }
    int mfi_ChangeParameter(CZNTBlockItem* block) override
    {
        sent.push_back(block);
        if (onParameter)
            onParameter(block);
        return paramResult;
    }
    int mfi_ChangeCurrentValue(CZNTBlockItem*, int kind, int value) override
    {
        values.push_back({kind, value});
        return valueResult;
    }
    void mf_ShowLinkError() override { ++linkErrors; }
    void mf_Close() override {}
    bool mfb_WriteRadioClockToCntr(const CFBDDoc&) override { return false; }

    // Reads what the test wants of a block at the moment it is sent; a
    // refused change puts the old values back afterwards.
    std::function<void(CZNTBlockItem*)> onParameter;
    int paramResult = 0;
    int valueResult = 0;
    int linkErrors = 0;
    std::vector<CZNTBlockItem*> sent;
    std::vector<std::pair<int, int>> values;
};

template <class W>
W* Ctl(QWidget* d, int id)
{
    return d->findChild<W*>(QString("IDC_%1").arg(id));
}

// Types a value into a current-value dialog and presses its "Закрыть",
// which its template has as the dialog's Cancel button (control 2). TRUE
// when that closed the dialog; a dialog left open is cancelled.
inline bool ClosesWithItsCancelButton(QDialog* d, int edit, const QString& typed)
{
    kal::testfakes::TypeOver(*d, edit, typed);
    auto* close = d->findChild<QPushButton*>("IDCANCEL");
    EXPECT_TRUE(close);
    if (close) {
        EXPECT_EQ(close->text(), QStringLiteral("Закрыть"));
        kal::testfakes::Click(close);
    }
    const bool closed = !d->isVisible();
    if (!closed)
        d->reject();
    return closed;
}

// Every text the dialog shows: labels, group titles and button captions.
inline QStringList TextsOf(QWidget* d)
{
    QStringList texts;
    for (auto* label : d->findChildren<QLabel*>())
        texts << label->text();
    for (auto* box : d->findChildren<QGroupBox*>())
        texts << box->title();
    for (auto* button : d->findChildren<QAbstractButton*>())
        texts << button->text();
    return texts;
}

// The monitored controller as these tests stand for it: its write
// protection is the one the test sets, so a double click has nothing to
// ask it; writes go on to the program's own service.
class SetProtection : public CZNTOnlineServices {
public:
    int mfi_WriteOwnDevice(CZNTBlockItem* block, int value) override
    {
        return mp_Real ? mp_Real->mfi_WriteOwnDevice(block, value) : 0;
    }
    bool mfb_MonitoringRealController() const override { return mp_Real && mp_Real->mfb_MonitoringRealController(); }
    CZNTOnlineServices* mp_Real = nullptr;
};

// A block's parameter dialog and the current-value dialog it opens, each
// asked to write: a value typed and OK pressed, then the current value typed
// and its write button pressed.
struct ProtectedWrite {
    const char* dialog;        // the parameter dialog ("IDD_1340")
    int edit;                  // typed into before OK
    const char* value;
    const char* currentButton; // opens the current-value dialog
    const char* currentDialog;
    int currentEdit;
    const char* currentValue;
    const char* writeButton;
};

// What the user saw on the way.
struct ProtectedWriteSeen {
    bool currentButtonEnabled = false;
    bool stayedOpen = false; // the parameter dialog after OK
    std::vector<unsigned> afterOk;
    bool currentOpened = false;
    bool currentStayedOpen = false; // the current-value dialog after its write
    std::vector<unsigned> afterWrite;
};

// Both writes refused with the protection message (13347) and both dialogs
// kept open for another try.
inline void ExpectBothRefused(const ProtectedWriteSeen& seen)
{
    EXPECT_TRUE(seen.currentButtonEnabled);
    EXPECT_TRUE(seen.stayedOpen);
    EXPECT_EQ(seen.afterOk, std::vector<unsigned>{13347});
    EXPECT_TRUE(seen.currentOpened);
    EXPECT_EQ(seen.afterWrite, (std::vector<unsigned>{13347, 13347}));
    EXPECT_TRUE(seen.currentStayedOpen);
}

class BlockDialogShell : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        shell.mfr_Services().mp_OnlineLink = &link;
        protection.mp_Real = shell.mfr_Services().mp_Online;
        shell.mfr_Services().mp_Online = &protection;
    }
    void TearDown() override
    {
        RunStateOf(shell).mf_SetSimulating(0);
        RunStateOf(shell).mf_SetMonitoring(0);
        shell.mfr_Services().mp_OnlineLink = nullptr;
        shell.mfr_Services().mp_Online = protection.mp_Real;
        EditorShell::TearDown();
    }
    // Opens the block's parameter dialog with a double click and runs `act`
    // in it; answers whether the dialog was still open afterwards (it is
    // then cancelled).
    bool openDialog(CZNTBlockItem* block, std::function<void(QDialog*)> act)
    {
        dialogSeen = false;
        auto stillOpen = std::make_shared<bool>(false);
        whenDialog([this, act, stillOpen](QDialog* d) {
            dialogSeen = true;
            act(d);
            if (d->isVisible()) {
                *stillOpen = true;
                d->reject();
            }
        });
        doubleClick(block);
        return *stillOpen;
    }

    // Runs `w` on the block's dialogs while the program monitors a
    // controller whose data are write-protected; both dialogs are cancelled
    // at the end.
    ProtectedWriteSeen writeWhileProtected(CZNTBlockItem* block, const ProtectedWrite& w)
    {
        RunStateOf(shell).mf_SetMonitoring(1);
        block->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 1;
        ProtectedWriteSeen seen;
        kal::testfakes::WhenDialogs({{w.dialog,
                                      [&](QDialog* d) {
                                          seen.currentButtonEnabled =
                                              kal::testfakes::Control<QPushButton>(d, w.currentButton)->isEnabled();
                                          kal::testfakes::TypeOver(*d, w.edit, w.value);
                                          kal::testfakes::Press(*d, "IDOK");
                                          seen.stayedOpen = d->isVisible();
                                          seen.afterOk = shownIds();
                                          kal::testfakes::Press(*d, w.currentButton);
                                      }},
                                     {w.currentDialog, [&](QDialog* d) {
                                          seen.currentOpened = true;
                                          kal::testfakes::TypeOver(*d, w.currentEdit, w.currentValue);
                                          kal::testfakes::Press(*d, w.writeButton);
                                          seen.afterWrite = shownIds();
                                          seen.currentStayedOpen = d->isVisible();
                                          d->reject();
                                          if (QDialog* p = kal::testfakes::ModalDialog())
                                              p->reject();
                                      }}});
        doubleClick(block);
        return seen;
    }

    bool dialogSeen = false;
    ScriptedLink link;
    SetProtection protection;
};

// One block of the kind placed from the palette before each test.
template <class Block, int PaletteId, unsigned TypeCode>
class PlacedBlockDialogs : public BlockDialogShell {
protected:
    void SetUp() override
    {
        BlockDialogShell::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        block = static_cast<Block*>(placeFromPalette(PaletteId, QPoint(300, 200)));
        ASSERT_TRUE(block);
        ASSERT_EQ(block->IsA(), TypeCode);
    }
    using BlockDialogShell::openDialog;
    bool openDialog(std::function<void(QDialog*)> act) { return openDialog(block, std::move(act)); }

    Block* block = nullptr;
};

} // namespace analogdialogs
