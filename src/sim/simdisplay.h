#pragma once
// The LCD display block and the control display in the simulated controller.
// Every scan each shown display block writes its text, date, time, number or
// bar graph into the engine's LCD buffer of the loaded series.
#include "kinds/typecodes.h"
#include "sim/lcdbuffer.h"
#include "sim/simcode.h"

#include <QByteArray>

#include <cstdint>

class CSimFuncDisplay : public CSimCode {
public:
    using CSimCode::CSimCode;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Display); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncDisplay; }
    void mf_PreExecute() override { mi_FlickerRunning = 0; }
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    void mf_AllocWorking() override { mi_RegFlicker = mfi_AllocRegister(); }
    int mfi_InputPins() const override { return 2; }
    int mfi_GetDependId(int index) const override;

    int mfi_GetWinput() const { return mi_CurValue; }
    unsigned mfui_GetCurPeriod() const { return static_cast<unsigned>(mfi_GetReg(mi_RegFlicker)); }
    void mf_SetCurPeriod(int value) const { mf_SetReg(mi_RegFlicker, value); }

    // Number formats.
    static QByteArray mf_bin7d(int value, int ratio, bool isUnsigned); // decimal point by the ratio
    static QByteArray mf_bin6t(int value);                             // tenths, 6 characters
    static QByteArray mf_bin5u(int value);
    static QByteArray mf_bin4d(int value);
    static QByteArray mf_bin3u(int value);
    static QByteArray mf_bin2u(int value);

    // A number field placed at `first`: cells already written keep their text.
    void mf_NumCopy(kal::sim::CLcdBuffer& lcd, int first, QByteArray field) const;
    bool mf_CalcGraphValue(bool haveValue, kal::sim::CLcdBuffer& lcd, int first);
    int mf_IsUnsigned() const;
    void mf_CalcTime();
    bool mf_CalcFlickTime();
    QByteArray mfPrepareStringForScrllFlicker(const QByteArray& text);

    CSimDevice mC_Enable;
    CCmpInput mC_Word; // letter 0: the block shows its text
    int mi_X = 1;      // 1-based column
    int mi_Y = 1;      // 1-based row
    int mi_Ratio = 1;  // 1, 10, 100, 1000
    int mi_Option = 0;
    QByteArray mC_Text; // code page 1251
    int mi_Content = 0; // 0 text or value, 1 date, 2 time
    int mi_RegFlicker = -1;
    int mi_WinId = 0;  // -12 for a display item of a control display
    int mi_CtrlDisplay = 0;
    int mi_Length = 10;   // width of the text field
    int mi_TextMode = 0;  // 0 fixed, 1 flicker, 2 scroll
    int mi_Speed = 0;     // scroll: 50 ms per step; flicker: period in 100 ms
    int mi_STime = 0;
    int mi_GMax = 0;
    int mi_GMin = 0;
    int mi_LG = 0;
    int mi_BarGraph = 0;
    int mi_BarLevel = 0;
    int mi_Shown = 0;
    int mi_Unsigned = 0;
    int mi_ScrollPos = 0;
    int mi_ScrollPhase = 1;
    int mi_FlickerRunning = 0;
    int mi_FlickerPhase = 1;
    std::int64_t mll_LastStep = -1;
    int mi_CurValue = 0;

private:
    bool mfb_Show();
    bool mfb_OnShownScreen() const;
    bool mfb_ShowText(kal::sim::CLcdBuffer& lcd, int first);
    bool mfb_ShowValue(kal::sim::CLcdBuffer& lcd, int first, int room);
    bool mfb_SecondSeries() const;
    bool mfb_TemperatureInput() const;
};

// A screen of the controller's LCD navigation: carries its data only.
class CSimFuncCtrlDisplay : public CSimCode {
public:
    using CSimCode::CSimCode;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::ControlDisplay); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncCtrlDisplay; }
    void Move(const CSimCode& other) override;

    CSimDevice mC_Entry[4]; // letter 'C', control display number, slot 0..3
    int mi_Arrow[4] = {};
    int mi_FirstDisplay = 0;
};
