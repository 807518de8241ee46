#pragma once
// What the model asks of the controller operations while a program runs:
// writing a device's value and asking the user for an analog value. The
// controller operations install the real service; tests a scripted fake.
class CZNTBlockItem;

class CZNTOnlineServices {
public:
    virtual ~CZNTOnlineServices() = default;
    // Writes the block's own device; 0 on success.
    virtual int mfi_WriteOwnDevice(CZNTBlockItem* block, int value) = 0;
    // The analog value dialog; TRUE on OK with the value entered.
    virtual bool mfb_AskAnalogValue(int& value) = 0;
    // TRUE while monitoring talks to a real controller (not the simulator).
    virtual bool mfb_MonitoringRealController() const = 0;
};

CZNTOnlineServices* onlineServices();
void setOnlineServices(CZNTOnlineServices* services);
