#pragma once
// The composition root: every service the documents, views and dialogs ask
// for, built once at start-up (before any program is read) and owned here.
// The shell hands `mfr_Services()` to every program it makes; the code
// reaches its services through the document it holds.
#include "model/services.h"

#include <memory>

class QWidget;
class CZNTSchematicServicesUi;

class CZNTAppServices {
public:
    // `mainWindow` is the parent of the dialogs the services show.
    explicit CZNTAppServices(QWidget* mainWindow);
    ~CZNTAppServices();
    CZNTAppServices(const CZNTAppServices&) = delete;
    CZNTAppServices& operator=(const CZNTAppServices&) = delete;

    const CZNTServices& mfr_Services() const { return mC_Services; }

private:
    std::unique_ptr<CZNTSchematicServicesUi> mp_Schematic;
    CZNTServices mC_Services;
};
