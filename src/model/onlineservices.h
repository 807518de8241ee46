#pragma once
// What the model asks of the controller operations while a program runs:
// writing a device's value and asking the user for an analog value. The
// controller operations install the real service; tests a scripted fake.
#include <functional>

class CZNTBlockItem;

class CZNTOnlineServices {
public:
    virtual ~CZNTOnlineServices() = default;
    // Writes the block's own device; 0 on success.
    virtual int mfi_WriteOwnDevice(CZNTBlockItem* block, int value) = 0;
    // The analog value dialog for the item (a gain block or an analog input
    // signal), whose range depends on it; TRUE on OK with the value entered.
    // By default the dialog the application installed below.
    virtual bool mfb_AskAnalogValue(CZNTBlockItem* item, int& value);
    // TRUE while monitoring talks to a real controller (not the simulator).
    virtual bool mfb_MonitoringRealController() const = 0;
};

CZNTOnlineServices* onlineServices();
void setOnlineServices(CZNTOnlineServices* services);

namespace kal::model {

// The analog value dialog, installed by the application's dialogs.
using AnalogValueAsker = std::function<bool(CZNTBlockItem* item, int& value)>;
AnalogValueAsker& AnalogValueDialog();
// What follows a new analog value the controller took: the word blocks
// that read the item take it. Installed with the dialog.
std::function<void(CZNTBlockItem* item)>& AnalogValueTaken();

} // namespace kal::model
