#include "app/appservices.h"

#include "app/appviewdialogs.h"
#include "app/commandids.h"
#include "app/mainframe.h"
#include "editor/diagramrules.h"
#include "editor/schematicservicesui.h"
#include "forge/memoryuse.h"
#include "wizard/apply/wizardapply.h"

namespace {

// The main window's commands that dialogs start.
class FrameCommands : public CZNTWindowCommands {
public:
    explicit FrameCommands(CMainFrame* frame) : mp_Frame(frame) {}
    void mf_ControllerClock() override { mp_Frame->mf_OnCommand(kal::app::cmd::OptCurrentTime); }

private:
    CMainFrame* mp_Frame;
};

} // namespace

CZNTAppServices::CZNTAppServices(CMainFrame* frame)
    : mp_Schematic(std::make_unique<CZNTSchematicServicesUi>(frame)),
      // Every edit checks that the program still fits, and the memory pane
      // shows the share of the controller's memory it takes.
      mp_CodeSize(std::make_unique<kal::forge::CodeSizeEstimate>()),
      // The user icon dialogs of the Tools menu; the palettes follow them.
      mp_ViewDialogs(std::make_unique<CZNTAppViewDialogs>(frame)),
      // Word wires follow the editor's rules wherever the diagram changes.
      mp_DiagramRules(std::make_unique<CZNTEditorDiagramRules>()),
      // A finished wizard's design becomes blocks and wires of the main sheet.
      mp_WizardApplier(std::make_unique<CZNTWizardResultApplier>()),
      // The time switch's dialog runs the controller clock command.
      mp_WindowCommands(std::make_unique<FrameCommands>(frame))
{
    mC_Services.mp_Schematic = mp_Schematic.get();
    mC_Services.mp_CodeSize = mp_CodeSize.get();
    mC_Services.mp_ViewDialogs = mp_ViewDialogs.get();
    mC_Services.mp_DiagramRules = mp_DiagramRules.get();
    mC_Services.mp_WizardApplier = mp_WizardApplier.get();
    mC_Services.mp_WindowCommands = mp_WindowCommands.get();
}

CZNTAppServices::~CZNTAppServices() = default;
