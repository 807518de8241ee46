#pragma once
// What the model asks of the controller operations while a program runs:
// writing a device's value, and the analog value the user forces. The
// program's services hold them (`CZNTServices::mp_Online`, `mp_AnalogValue`);
// tests put scripted ones there.

class CZNTBlockItem;
class CZNTDoc;

class CZNTOnlineServices {
public:
    virtual ~CZNTOnlineServices() = default;
    // Writes the block's own device; 0 on success.
    virtual int mfi_WriteOwnDevice(CZNTBlockItem* block, int value) = 0;
    // TRUE while monitoring talks to a real controller (not the simulator).
    virtual bool mfb_MonitoringRealController() const = 0;
    // Opens a link to the monitored controller (of `program`'s type) and
    // closes it again: reading its diagnosis notes with `program` whether
    // the controller's data are write-protected.
    virtual void mf_ReadWriteProtection(const CZNTDoc& program) { (void)program; }
};

// The analog value of a gain block or an analog input signal, forced by the
// user while the program runs.
class CZNTAnalogValueServices {
public:
    virtual ~CZNTAnalogValueServices() = default;
    // The analog value dialog for the item, whose range depends on it; TRUE
    // on OK with the value entered.
    virtual bool mfb_AskAnalogValue(CZNTBlockItem* item, int& value) = 0;
    // The controller took a new analog value of the item: the word blocks
    // that read it take it.
    virtual void mf_AnalogValueTaken(CZNTBlockItem* item) = 0;
};
