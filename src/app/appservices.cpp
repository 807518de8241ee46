#include "app/appservices.h"

#include "editor/schematicservicesui.h"
#include "forge/memoryuse.h"

CZNTAppServices::CZNTAppServices(QWidget* mainWindow)
    : mp_Schematic(std::make_unique<CZNTSchematicServicesUi>(mainWindow)),
      // Every edit checks that the program still fits, and the memory pane
      // shows the share of the controller's memory it takes.
      mp_CodeSize(std::make_unique<kal::forge::CodeSizeEstimate>())
{
    mC_Services.mp_Schematic = mp_Schematic.get();
    mC_Services.mp_CodeSize = mp_CodeSize.get();
}

CZNTAppServices::~CZNTAppServices() = default;
