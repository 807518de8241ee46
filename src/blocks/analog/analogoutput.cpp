/*
 * Implements a block with one word input and a channel number: it places the pins, stores the
 * settings and builds the block's text. Input 1 holds either a constant or a reference to a wired
 * source, and a non-zero mi_SourceNo is what tells the two apart. The monitored input, mode and
 * output arrive separately through mf_SetMonitoredValues and show up in the text only when
 * mf_PrepareMonitorStr runs next.
 */
#include "blocks/analog/analogoutput.h"

#include "blocks/analog/analogpolicies.h"
#include "model/doc.h"
#include "model/pin.h"
#include "platform/archive.h"
#include "platform/strings.h"

#include <array>

using kal::platform::LoadString;

KAL_IMPLEMENT_SERIAL(CZNTFuncAnalogOutput, CZNTAnalogBlock, 0)

namespace {

// The value on pin 0; the mode and enable bits below it; no output pin.
constexpr std::array<ZNTArithPin, 3> kAnalogOutputPins{{
    {0, 6, 0, PIN_WORD_IN},
    {0, 18, 0, PIN_BIT_IN},
    {0, 30, 0, PIN_BIT_IN},
}};

const CZNTAnalogBlock::Identity kAnalogOutputIdentity{"ANALOG OUTPUT", 36, 36, 0};

ZNTWordPolicy analogOutputPolicy()
{
    // Input 1 sits on pin 0 because the word pin comes first in kAnalogOutputPins. Compare and
    // gain start at pin 1 instead, since a bit pin heads their tables.
    ZNTWordPolicy policy = kal::analog::ValuePolicy(1, 0, false);
    policy.wireDeleteKeepsValue = true;
    // The printed parameters name the value as the monitor text does.
    policy.paramTextByDisplayMode = true;
    return policy;
}

} // namespace

// Calls neither mf_Init nor mf_CreatePins, so the block's own fields keep the zeros from the class
// definition until loading or copying fills them.
CZNTFuncAnalogOutput::CZNTFuncAnalogOutput() : CZNTAnalogBlock(analogOutputPolicy(), 1, kAnalogOutputIdentity) {}

CZNTFuncAnalogOutput::CZNTFuncAnalogOutput(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTAnalogBlock(position, number, doc, analogOutputPolicy(), 1, kAnalogOutputIdentity)
{
    mf_Init();
    mf_CreatePins();
}

void CZNTFuncAnalogOutput::mf_Init()
{
    mf_ClearInputs();
    mi_SecondInputValue = 0;
    mi_Channel = 0;
    mf_OutputValue = 0.0f;
    // Comes last because the text is built from input 1 and the channel set above.
    mf_PrepareMonitorStr(0);
}

void CZNTFuncAnalogOutput::mf_CreatePins()
{
    mf_CreatePinsFrom(kAnalogOutputPins);
}

void CZNTFuncAnalogOutput::Serialize(kal::platform::Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    mf_SerializeInput(ar, 1);
    // Read before the branch so that storing has the value at hand; loading overwrites it. The
    // record order is base item, input 1, its value, the second value, the channel, and both
    // branches must keep to it.
    qint32 first = mfi_GetValue(1);
    if (ar.IsStoring()) {
        ar << first << mi_SecondInputValue << mi_Channel;
    } else {
        ar >> first >> mi_SecondInputValue >> mi_Channel;
        mf_SetValue(1, first);
        mf_PrepareMonitorStr(0);
    }
}

void CZNTFuncAnalogOutput::mf_SetMonitoredValues(int input, int outputMode, float output)
{
    mi_MonitoredInput = input;
    mi_OutputMode = outputMode;
    mf_OutputValue = output;
}

QString CZNTFuncAnalogOutput::mfC_ChannelText() const
{
    // Any non-zero channel takes the second string.
    return LoadString(mi_Channel == 0 ? 61961 : 61962);
}

// Printing puts ### in place of the output and returns before any live value is read. Otherwise
// the text has input and output while simulating, the input alone while monitoring, and is empty
// in all other states.
void CZNTFuncAnalogOutput::mf_PrepareMonitorStr(int printing)
{
    const bool wired = mfs_GetInput(1)->mi_SourceNo != 0;
    const QString channel = mfC_ChannelText();
    const QString device = mfC_DeviceText(1);
    const QString name = mfC_ValueText(1);
    if (printing == 1) {
        mf_SetMonitorText(wired ? channel + QLatin1Char('\n') + device + QStringLiteral(": ") + name
                                      + QStringLiteral("\nOut: ###")
                                : channel + QStringLiteral("\nIn: ") + name + QStringLiteral("\nOut: ###"));
        return;
    }
    // A wired input is shown by its device and value text, an unwired one by the number monitoring
    // delivered last.
    const QString in = wired ? channel + QStringLiteral(" \n") + device + QStringLiteral(": ") + name
                             : channel + QStringLiteral(" \nIn: ") + QString::number(mi_MonitoredInput.load());
    if (mfb_IsSimulating()) {
        const bool current = mi_OutputMode.load() != 0;
        const int decimals = current ? 3 : 4;
        // The width is decimals + 3, which leaves two zero-padded digits before the point: 4.5 in
        // current mode gives "04.500 mA", 2.5 in voltage mode gives "02.5000 V".
        const QString out = QString::asprintf("Out: %0*.*f %s ", decimals + 3, decimals, double(mf_OutputValue.load()),
                                              current ? "mA" : "V");
        mf_SetMonitorText(in + (wired ? QStringLiteral(" \n") : QStringLiteral("\n")) + out);
    } else if (mfb_IsMonitoring()) {
        mf_SetMonitorText(in);
    } else {
        mf_SetMonitorText({});
    }
}

QString CZNTFuncAnalogOutput::mfC_ParamText() const
{
    return mfC_ChannelText() + QStringLiteral("\nIn: ") + mfC_ParamValueText(1) + QStringLiteral("\nOut: ###");
}

void CZNTFuncAnalogOutput::mf_Copy(const CZNTBlockItem* other)
{
    CZNTWordBlock::mf_Copy(other);
    // A block of another type passes on only what the base copy takes; the channel stays as it
    // was.
    if (const auto* same = dynamic_cast<const CZNTFuncAnalogOutput*>(other))
        mi_Channel = same->mi_Channel;
}

bool CZNTFuncAnalogOutput::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    const auto* same = dynamic_cast<const CZNTFuncAnalogOutput*>(other);
    return same && CZNTWordBlock::mfb_IsEqual(other, flag) && same->mi_Channel == mi_Channel;
}
