#pragma once
// The schematic's questions and openers on the screen: the LCD picture
// offer over the main window, embedded objects opened in the desktop's
// applications.
#include "model/services.h"

class QWidget;

class CZNTSchematicServicesUi : public CZNTSchematicServices {
public:
    explicit CZNTSchematicServicesUi(QWidget* mainWindow) : mp_MainWindow(mainWindow) {}
    int mfi_AskInsertSpecLCDImg(bool& dontShow) override;
    void mf_OpenObjectContent(CZNTOle* ole, bool ctrl) override;

private:
    QWidget* mp_MainWindow;
};
