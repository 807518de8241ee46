// A program that leaves the second series loses its temperature sensors,
// whichever way it leaves: a change of controller type, a save in the older
// format, a paste into a first-series program. A PT100 input and a
// thermocouple input, each wired into a compare block, leave their slots to
// vacant signals that keep the wires; the compares read constant 0 from then
// on; the schematic loses the sensors' pictures; and the program saved,
// opened again and written reads back from the controller as it is drawn.
#include "readbackshell.h"

#include "app/childframe.h"
#include "appstate/commandids.h"
#include "blocks/analog/compare.h"
#include "common/fbdwiring.h"
#include "common/savereopen.h"
#include "common/testshell.h"
#include "editor/fbdview.h"
#include "editor/wordinputs.h"
#include "model/connect.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/iorect.h"
#include "model/mapvalues.h"
#include "model/pin.h"
#include "online/onlineuiimpl.h"
#include "platform/paths.h"

#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>

using namespace kal::app;

namespace {

enum class Removal { TypeChange, OlderFormat, Paste };

// Slot I<number> holds a sensor with this picture; compare B<number> reads it on A.
const std::pair<int, QByteArray> kSensors[] = {{1, "ANALOG INPUT PT100"}, {2, "ANALOG INPUT TC"}};
constexpr int kInputA = 1;

class SensorRemoval : public ReadBackShell {
protected:

    void newProgram(int type)
    {
        for (CZNTDoc* doc : {static_cast<CZNTDoc*>(fbd()), fbd()->mfpC_GetPartnerDoc()})
            doc->SetModifiedFlag(false);
        shell.OnFileClose();
        AnswerControllerType(shell, type);
        shell.OnFileNew();
        ASSERT_EQ(fbd()->mfui_GetTargetPLC(), type);
    }
    CFBDView* view() const { return qobject_cast<CFBDView*>(shell.mfpC_FbdFrame(0)->widget()); }
    CZNTBlockItem* inSlot(int number) const { return fbd()->mfpC_GetIoRect('I', number, 0)->mfpC_GetItem(); }

    // The sensors and their compares as the editor leaves them: each wire
    // told its word input where its value comes from.
    std::vector<CZNTDrawObj*> drawSensors()
    {
        std::vector<CZNTDrawObj*> drawn;
        for (const auto& [number, icon] : kSensors) {
            CZNTSig* sensor = kal::testfakes::PutInputSignal(*fbd(), number, icon);
            auto* compare = kal::testfakes::AddBlock(*fbd(), new CZNTFuncCompare(QPoint(300, 100 * number), number, fbd()), number);
            compare->mf_SetOperator(1);
            CZNTConnect* wire = kal::testfakes::AddWire(*fbd(), sensor, 0, compare, kInputA);
            kal::editor::TellWordInputs(fbd(), wire, true, nullptr);
            EXPECT_EQ(compare->mfps_GetInputA()->mi_SourceType, 'I');
            drawn.insert(drawn.end(), {sensor, compare, wire});
        }
        return drawn;
    }

    void leaveSecondSeries(Removal way, const QString& path)
    {
        newProgram(3);
        const std::vector<CZNTDrawObj*> drawn = drawSensors();
        switch (way) {
        case Removal::TypeChange:
            AnswerControllerType(shell, 0);
            action(cmd::OptControllerType)->trigger();
            break;
        case Removal::OlderFormat:
            ASSERT_TRUE(SaveAsVersion(shell, path, 3)); // "Version V1.50"
            break;
        case Removal::Paste: {
            view()->mfi_SelectObj(nullptr, false);
            for (CZNTDrawObj* obj : drawn)
                view()->mfi_SelectObj(obj, true);
            shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditCopy);
            newProgram(0);
            const DocRect slot = fbd()->mfpC_GetIoRect('I', 1, 0)->mfC_GetRect();
            QPoint at((slot.left + slot.right) / 2, (slot.top + slot.bottom) / 2);
            view()->mf_DocToClient(at);
            std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(at));
            shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditPaste);
            break;
        }
        }
        ASSERT_EQ(fbd()->mfi_Series(), 0);
    }

    // What the diagram must show once the sensors are gone.
    void expectSensorsGone(const char* when)
    {
        SCOPED_TRACE(when);
        for (const auto& [number, icon] : kSensors) {
            SCOPED_TRACE(number);
            CZNTBlockItem* slotItem = inSlot(number);
            ASSERT_TRUE(slotItem);
            EXPECT_TRUE(slotItem->mfb_IsVacantSig()) << "the slot holds a vacant signal";
            for (CZNTDoc* doc : {static_cast<CZNTDoc*>(fbd()), fbd()->mfpC_GetPartnerDoc()})
                for (CZNTBlockItem* item : valuesOf(*doc->mf_GetBlockItemsMap()))
                    EXPECT_NE(item->mfC_GetIconName(), icon) << "no sensor left in either document";
            auto* compare = dynamic_cast<CZNTFuncCompare*>(fbd()->mfpC_GetBlockItem('B', unsigned(number)));
            ASSERT_TRUE(compare);
            EXPECT_EQ(compare->mfps_GetInputA()->mi_SourceType, 0) << "A reads a constant";
            EXPECT_EQ(compare->mfps_GetInputA()->mi_Value, 0);
            CZNTConnect* wire = fbd()->mfpC_GetConnectObj(compare->mfpC_GetPinObj(kInputA)->mfi_GetRawWireId());
            ASSERT_TRUE(wire) << "the wire into A stays drawn";
            EXPECT_EQ(wire->mfi_GetFromId(), slotItem->mfi_GetId()) << "from the vacant slot";
            EXPECT_EQ(slotItem->mfpC_GetPinObj(0)->mfi_GetRawWireId(), wire->mfi_GetId());
        }
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(SensorRemoval, EveryWayOutOfTheSecondSeriesTakesTheSensorsOutOfTheirSlots)
{
    for (Removal way : {Removal::TypeChange, Removal::OlderFormat, Removal::Paste}) {
        SCOPED_TRACE(int(way));
        const QString path = dir.path() + QStringLiteral("/sensors%1.kal").arg(int(way));
        leaveSecondSeries(way, path);
        expectSensorsGone("at once");

        ASSERT_TRUE(SaveCloseAndReopen(shell, path));
        expectSensorsGone("saved and opened");

        ui.optionAsks = 0;
        action(cmd::WriteToController)->trigger();
        ASSERT_EQ(ui.optionAsks, 1) << (messages.ids().isEmpty() ? 0u : messages.ids().last());
        fbd()->SetModifiedFlag(false);
        fbd()->mfpC_GetPartnerDoc()->SetModifiedFlag(false);
        // Read back without the drawing's copy: the compares come from the
        // bytes written alone.
        QDir(kal::platform::relDir()).removeRecursively();
        action(cmd::ReadFromController)->trigger();
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        for (const auto& [number, icon] : kSensors) {
            auto* compare = dynamic_cast<CZNTFuncCompare*>(fbd()->mfpC_GetBlockItem('B', unsigned(number)));
            ASSERT_TRUE(compare) << number;
            EXPECT_EQ(compare->mfps_GetInputA()->mi_SourceType, 0) << number;
            EXPECT_EQ(compare->mfps_GetInputA()->mi_Value, 0) << number;
            EXPECT_NE(inSlot(number)->mfC_GetIconName(), icon);
        }
    }
}
