#include "app/appservices.h"

#include "editor/schematicservicesui.h"

CZNTAppServices::CZNTAppServices(QWidget* mainWindow)
    : mp_Schematic(std::make_unique<CZNTSchematicServicesUi>(mainWindow))
{
    mC_Services.mp_Schematic = mp_Schematic.get();
}

CZNTAppServices::~CZNTAppServices() = default;
