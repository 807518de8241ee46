// Random programs of both series in the simulated controller: each one the
// controller can hold starts, and what the diagram shows of its blocks is
// what the simulator holds, also after a block is deleted while stopped and
// after its deletion is undone.
#include "controllershell.h"

#include "appstate/zntapp.h"
#include "app/childframe.h"
#include "appstate/commandids.h"
#include "blocks/arith/singleresult.h"
#include "common/modaldialogs.h"
#include "common/randomprogram.h"
#include "editor/zntview.h"
#include "linkbox/linkbox.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "sim/scan.h"
#include "sim/simarith.h"
#include "sim/simport.h"

#include <QAbstractButton>
#include <QTest>
#include <QTimer>

#include <random>

using namespace kal::app;

namespace {

class SimulatedPrograms : public ControllerShell {
protected:
    void SetUp() override
    {
        ControllerShell::SetUp();
        // The simulator paces its scans in real time: at its own pace each
        // run waited some hundred milliseconds for the diagram to catch up.
        mi_SavedMinCycleMs = SimEngine().mi_MinCycleMs.exchange(2);
        mi_SavedIdlePauseMs = SimEngine().mi_IdlePauseMs.exchange(2);
        // A program with a display block is offered the LCD picture at the start: Yes.
        QObject::connect(&mC_Answer, &QTimer::timeout, [] {
            if (QDialog* d = kal::testfakes::ModalDialog())
                if (auto* yes = kal::testfakes::Control<QAbstractButton>(d, "IDOK"))
                    QTest::mouseClick(yes, Qt::LeftButton);
        });
        mC_Answer.start(5);
    }
    void TearDown() override
    {
        mC_Answer.stop();
        if (RunStateOf(shell).mfb_IsSimulating())
            action(cmd::SimulationStop)->trigger();
        SimEngine().mi_MinCycleMs = mi_SavedMinCycleMs;
        SimEngine().mi_IdlePauseMs = mi_SavedIdlePauseMs;
        ControllerShell::TearDown();
    }

    // Runs the program, holds the simulated controller and waits until the
    // diagram shows what it holds; then stops the simulation.
    void runAndCompare(const char* when)
    {
        SCOPED_TRACE(when);
        messages.clear();
        action(cmd::SimulationStart)->trigger();
        ASSERT_TRUE(RunStateOf(shell).mfb_IsSimulating()) << "refused with " << messages.ids().size() << " messages";
        ASSERT_TRUE(waitFor([&] { return updatedBlocks() > 0; }));
        {
            CLinkbox link;
            ASSERT_EQ(link.Open("SIM1"), 0);
            ASSERT_EQ(link.SetRunStop(0), 0);
            link.Close();
        }
        waitFor([&] { return differences().isEmpty(); });
        EXPECT_EQ(differences(), QStringList());
        action(cmd::SimulationStop)->trigger();
        ASSERT_TRUE(RunStateOf(shell).mfb_IsEditMode());
    }

    int updatedBlocks() const
    {
        int n = 0;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            n += e.value && e.value->mfb_IsMonitorUpdated() ? 1 : 0;
        return n;
    }

    // The blocks whose shown state or result is not the simulator's.
    QStringList differences() const
    {
        QStringList out;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap()) {
            CZNTBlockItem* b = e.value;
            if (!b || b->mfui_GetDeviceLetter() != 'B' || !b->mfb_IsMonitorUpdated())
                continue;
            int state = -1;
            SimEngine().GetMonImage(CSimDevice('B', b->mfui_GetDeviceNo()), state);
            if (b->mfi_GetIconState() != state)
                out << QStringLiteral("B%1 shows %2, holds %3").arg(b->mfui_GetDeviceNo()).arg(b->mfi_GetIconState()).arg(state);
            const auto* shown = dynamic_cast<const CZNTSingleResultBlock*>(b);
            const auto* held = dynamic_cast<const CSimFuncArithResult*>(SimEngine().mfpC_FindObject(b->mfi_GetId()));
            if (shown && held && shown->mfi_GetResult() != held->mi_Result)
                out << QStringLiteral("B%1 result %2, holds %3").arg(b->mfui_GetDeviceNo()).arg(shown->mfi_GetResult()).arg(held->mi_Result);
        }
        return out;
    }

    void runWithAnEditAndItsUndo(int seed)
    {
        SCOPED_TRACE(seed);
        std::mt19937 random{unsigned(seed)};
        kal::testfakes::BuildRandomProgram(*fbd(), random, 30);
        runAndCompare("as drawn");
        std::vector<CZNTBlockItem*> blocks;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            if (e.value && e.value->mfui_GetDeviceLetter() == 'B')
                blocks.push_back(e.value);
        ASSERT_FALSE(blocks.empty());
        CZNTBlockItem* gone = blocks[random() % blocks.size()];
        auto* view = qobject_cast<CZNTView*>(shell.mfpC_FbdFrame(0)->widget());
        ASSERT_TRUE(view);
        view->mfi_SelectObj(gone, false);
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditDelete);
        runAndCompare("after a deletion");
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditUndo);
        runAndCompare("after its undo");
        for (CZNTDoc* doc : {shell.mfpC_Program()->mfpC_FbdDoc(), shell.mfpC_Program()->mfpC_SchematicDoc()})
            doc->SetModifiedFlag(false);
        shell.OnFileNew();
    }

    QTimer mC_Answer;
    int mi_SavedMinCycleMs = 0;
    int mi_SavedIdlePauseMs = 0;
};

TEST_F(SimulatedPrograms, FirstSeriesShowWhatTheSimulatorHolds)
{
    for (int seed = 1; seed <= 3; ++seed)
        runWithAnEditAndItsUndo(seed);
}

TEST_F(SimulatedPrograms, SecondSeriesShowWhatTheSimulatorHolds)
{
    newSecondSeriesProgram();
    for (int seed = 1; seed <= 3; ++seed)
        runWithAnEditAndItsUndo(seed);
}

} // namespace
