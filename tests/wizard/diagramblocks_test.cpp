// The wizard and the blocks the diagram already holds: what it only takes
// over, or only offers and then drops again, is never handed back to the
// document as changed or deleted.
#include "common/fbdwiring.h"
#include "common/scriptedmessages.h"
#include "common/stateguard.h"
#include "common/testservices.h"

#include "blocks/analog/gain.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/setreset.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/services.h"
#include "model/sig.h"
#include "wizard/model/blockset.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizservices.h"
#include "wizard/ui/autowizarddlg.h"
#include "wizard/ui/signalpages.h"
#include "wizard/ui/signaltabs.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace kal::testfakes;

namespace {

// The items a finished wizard hands to the document, by device name.
class RecordingApplier : public CZNTWizardApplier {
public:
    // Takes the place of the real hand-over: it walks the items, notes each one's operation flag
    // under its device name and reports success. The document and the special signals are not
    // used, so the diagram stays as the test built it.
    bool mfb_Apply(CFBDDoc&, const CWizMapWWToOb& items,
                   const std::map<int, std::unique_ptr<CWizSpecialSigInfo>>&) override
    {
        ++calls;
        // A later call replaces the earlier result, while the count goes on adding up.
        handed.clear();
        // GetNextAssoc fills the key pair and the value and moves the position on; the walk ends
        // when the position turns null.
        auto pos = items.GetStartPosition();
        while (pos) {
            unsigned letter = 0, number = 0;
            CWizObject* value = nullptr;
            items.GetNextAssoc(pos, letter, number, value);
            // The number is padded to two digits, so letter B with number 5 becomes "B05", the
            // spelling the tests look up. The cast is unchecked and needs the map to hold block
            // items.
            handed[QString("%1%2").arg(QChar(letter)).arg(number, 2, 10, QChar('0'))] =
                static_cast<CWizBlockItem*>(value)->GetOperationFlag();
        }
        return true;
    }

    int calls = 0;
    std::map<QString, int> handed; // device name -> operation flag
};

class DiagramBlocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The abort flag is kept outside the fixture, so an aborted run in an earlier test would
        // otherwise reach into this one.
        kal::wizard::ClearWizardAborted();
        services.services.mp_WizardApplier = &applier;
        services.services.mp_CodeSize = &codeSize;
    }
    CFBDDoc& doc() { return *program.mp_Fbd; }

    // A bit signal in its slot of the main sheet, in place of the vacant one.
    CZNTSig* PutSignal(unsigned letter, unsigned number, const char* icon)
    {
        // The vacant item is looked up by its id before it is removed, and deleted only after the
        // document has let go of it. The signal then takes the same id, so the slot is filled
        // again under the key the document expects.
        const int id = doc().mfi_CreateBlockItemsId(letter, number);
        CZNTBlockItem* vacant = doc().mfpC_GetBlockItem(id);
        doc().mf_RemoveBlockItem(id);
        delete vacant;
        auto* sig = new CZNTSig(doc().mfpC_GetIoRect(letter, number, 0)->mfC_GetRect().TopLeft(), icon, letter,
                                number, 0, letter == 'O' ? 1 : 0, &doc());
        sig->mf_SetId(id);
        doc().mf_AddBlockItem(id, sig);
        return sig;
    }
    // Runs the wizard with `act` once its loop runs; the act finishes it.
    static int Run(CAutoWizardDlg& dlg, std::function<void()> act)
    {
        // DoModal blocks until the dialog closes, so the act is queued first and runs from the
        // dialog's own event loop. A failed ASSERT inside the act leaves only the act; the reject
        // then closes the dialog, which would otherwise keep the test waiting.
        QTimer::singleShot(0, [act, &dlg] {
            act();
            if (dlg.isVisible())
                dlg.reject();
        });
        return dlg.DoModal();
    }
    static void Settle()
    {
        // Handling one event can queue another, so a single pass may leave work behind.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // Members are built in this order and destroyed in reverse: the guard outlives everything
    // else, and the program outlives the services that are given its two documents as plain
    // pointers.
    StateGuard guard;
    ScriptedMessages messages;
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram();
    TestServices services{std::initializer_list<CZNTDoc*>{program.mp_Fbd.get(), program.mp_Hmi.get()}};
    RecordingApplier applier;
    ScriptedCodeSize codeSize;
};

} // namespace

TEST_F(DiagramBlocks, ATakenOverCircuitFinishedUnchangedIsNotWrittenBack)
{
    // I01 -> set/reset B01 -> O01
    CZNTSig* in = PutSignal('I', 1, "INPUT S");
    CZNTSig* out = PutSignal('O', 1, "OUTPUT S");
    auto* sr = AddBlock(doc(), new CZNTFuncSetReset(QPoint(200, 100), 1, &doc()), 1);
    AddWire(doc(), in, 0, sr, PinOfType(sr, PIN_BIT_IN));
    AddWire(doc(), sr, PinOfType(sr, PIN_BIT_OUT), out, 0);

    CAutoWizardDlg dlg(&doc());
    dlg.AddPage(new CZNTWizardPage);
    CWizBlockSet* design = dlg.GetDesignSet();
    // Choosing O01 as the output brings the circuit in front of it into the design. The next check
    // proves that this happened, so zero calls at the end cannot come from an empty design.
    ASSERT_TRUE(design->SetOutputItem(design->GetTerminalMap(1)->FindItem('O', 1)));
    ASSERT_TRUE(design->GetChain()->FindFunction(2003)) << "the set/reset is taken over";
    EXPECT_EQ(Run(dlg, [&] { dlg.accept(); }), QDialog::Accepted);
    EXPECT_EQ(applier.calls, 0);
}

TEST_F(DiagramBlocks, APulseBlockOfferedForADriveIsNeverDeleted)
{
    // I01 -> pulse B05: choosing B05 to drive the chain offers I01 instead
    CZNTSig* in = PutSignal('I', 1, "PUSH SWITCH");
    auto* pulse = AddBlock(doc(), new CZNTFuncPulse(QPoint(200, 300), 5, &doc()), 5);
    AddWire(doc(), in, 0, pulse, PinOfType(pulse, PIN_BIT_IN));
    // Both passes work on the same diagram with a new dialog each: in the first the offered I01
    // stays selected, in the second it is clicked away again.
    for (bool keep : {true, false}) {
        CAutoWizardDlg dlg(&doc());
        auto* page = new CDriveSignalPage(0);
        dlg.AddPage(page);
        CWizBlockSet* design = dlg.GetDesignSet();
        ASSERT_TRUE(design->SetOutputItem(design->GetTerminalMap(1)->FindItem('O', 1)));
        ASSERT_TRUE(design->GetChain()->AddFunction(2004)); // a delay
        // The messages and the applier outlive a pass, so the first pass's results are dropped
        // before the second one.
        messages.clear();
        applier.handed.clear();
        bool inputSelected = false;
        // Starting values that fail the checks below if the act stops before it sets them.
        int slotsFilled = -1;
        Run(dlg, [&] {
            auto* internal = dynamic_cast<CInternalSignalTab*>(page->Tab(2));
            auto* inputs = dynamic_cast<CTerminalTab*>(page->Tab(0));
            ASSERT_TRUE(internal && inputs);
            page->Tabs()->setCurrentIndex(2);
            Settle();
            bool isNew = false;
            CWizBlockItem* item = internal->ValidateSignal("B05", isNew);
            ASSERT_TRUE(item);
            // The answer has to be waiting before the selection, because the question comes up
            // while the selection is being handled.
            messages.answer(6); // Yes: its input instead
            internal->SelectSignal(item);
            Settle();
            slotsFilled = int(internal->Selected().size());
            QListWidget* list = inputs->TerminalList();
            QListWidgetItem* row = list->item(inputs->RowOf("I01"));
            inputSelected = row && row->isSelected();
            if (!keep && row) { // the user takes the input back before leaving
                page->Tabs()->setCurrentIndex(0);
                Settle();
                // An item's rectangle is given in the viewport's coordinates, so the row is
                // scrolled into view and the click sent to the viewport.
                list->scrollToItem(row);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
                Settle();
            }
            dlg.accept();
        });
        EXPECT_EQ(messages.ids(), QList<unsigned>{24709}) << keep;
        EXPECT_EQ(slotsFilled, 0) << keep;
        EXPECT_TRUE(inputSelected) << keep;
        const auto drives = design->DriveItems(0, 3);
        if (keep) {
            ASSERT_EQ(drives.size(), 1u);
            EXPECT_EQ(drives.begin()->second->GetDeviceName(), QString("I01"));
        } else {
            EXPECT_TRUE(drives.empty());
        }
        // B05 may be missing only in the pass that took the input back. Where it is handed over,
        // any flag but Delete will do.
        const auto b05 = applier.handed.find("B05");
        if (b05 != applier.handed.end()) {
            EXPECT_NE(b05->second, CWizBlockItem::Delete) << keep;
        }
        EXPECT_FALSE(keep && b05 == applier.handed.end()) << "the pulse is wired to the chain";
    }
}

TEST_F(DiagramBlocks, AWordBlockTypedForADriveIsRefusedAndNeverDeleted)
{
    // B01 is a gain: a word signal cannot drive the chain
    AddBlock(doc(), new CZNTFuncGain(QPoint(200, 300), 1, &doc()), 1);
    CAutoWizardDlg dlg(&doc());
    auto* page = new CDriveSignalPage(0);
    dlg.AddPage(page);
    CWizBlockSet* design = dlg.GetDesignSet();
    ASSERT_TRUE(design->SetOutputItem(design->GetTerminalMap(1)->FindItem('O', 1)));
    ASSERT_TRUE(design->GetChain()->AddFunction(2004)); // a delay
    bool refused = false;
    Run(dlg, [&] {
        auto* internal = dynamic_cast<CInternalSignalTab*>(page->Tab(2));
        ASSERT_TRUE(internal);
        page->Tabs()->setCurrentIndex(2);
        Settle();
        // The number dialog runs a modal loop inside the click below, so the typing is queued
        // before that click.
        QTimer::singleShot(0, [] {
            if (auto* number = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                QTest::keyClicks(number->findChild<QLineEdit*>("53306"), "b1");
                number->accept();
            }
        });
        QTest::mouseClick(internal->StartSelectButton(), Qt::LeftButton);
        Settle();
        refused = internal->Selected().empty();
        dlg.accept();
    });
    EXPECT_EQ(messages.ids(), QList<unsigned>{24676});
    EXPECT_TRUE(refused);
    // The streamed text is evaluated only when the check fails, so its inserting lookup cannot
    // change the count being tested.
    EXPECT_EQ(applier.handed.count("B01"), 0u) << "the refused block is handed back as " << applier.handed["B01"];
}
