#include "blocks/analog/analogblock.h"

#include "model/doc.h"
#include "platform/archive.h"
#include "platform/codepage.h"

KAL_IMPLEMENT_DYNAMIC(CZNTAnalogBlock, CZNTWordBlock)

CZNTAnalogBlock::CZNTAnalogBlock(const ZNTWordPolicy& policy, int pinCount, const Identity& identity)
    : CZNTWordBlock(policy, pinCount), mp_SourceTimers(size_t(pinCount), nullptr)
{
    mC_IconName = identity.icon;
    mui_DeviceLetter = 'B';
    mui_DeviceNo = 1;
    mi_DeviceType = identity.deviceType;
}

CZNTAnalogBlock::CZNTAnalogBlock(QPoint position, unsigned number, CZNTDoc* doc, const ZNTWordPolicy& policy,
                                 int pinCount, const Identity& identity)
    : CZNTWordBlock(position, identity.width, identity.height, doc, policy, pinCount),
      mp_SourceTimers(size_t(pinCount), nullptr)
{
    mC_IconName = identity.icon;
    mui_DeviceLetter = 'B';
    mui_DeviceNo = number;
    mi_DeviceType = identity.deviceType;
}

CZNTBlockItem* CZNTAnalogBlock::mfpC_GetSourceTimer(int pin) const
{
    return pin >= 0 && pin < int(mp_SourceTimers.size()) ? mp_SourceTimers[size_t(pin)] : nullptr;
}

void CZNTAnalogBlock::mf_SetSourceTimer(int pin, CZNTBlockItem* timer)
{
    if (pin >= 0 && pin < int(mp_SourceTimers.size()))
        mp_SourceTimers[size_t(pin)] = timer;
}

void CZNTAnalogBlock::mf_SerializeInput(kal::platform::Archive& ar, int n)
{
    _compareInput& record = *mfs_GetInput(n);
    if (ar.IsStoring())
        ar << record.mi_SourceType << record.mi_SourceNo << record.mi_Value;
    else
        ar >> record.mi_SourceType >> record.mi_SourceNo >> record.mi_Value;
}

void CZNTAnalogBlock::mf_ClearInputs()
{
    for (int n = 1; n <= m_Inputs.mfi_GetInputCount(); ++n) {
        ZNTWordInput& input = m_Inputs.mfC_Input(n);
        input.mC_Record = {};
        input.mC_Saved = {};
        input.mi_Value = 0;
        input.mC_ValueName.clear();
    }
    m_Inputs.mC_Enable = {};
    m_Inputs.mC_SavedEnable = {};
}

void CZNTAnalogBlock::mf_SetReferableValues(const QList<_paramInfo>& values)
{
    mC_ParamInfo = values;
    mi_ParamCount = int(values.size());
}

void CZNTAnalogBlock::mf_SetMonitorText(const QString& text)
{
    mC_MonitorText = kal::platform::toCp1251(text);
}

QString CZNTAnalogBlock::mfC_DeviceText(int n) const
{
    const _compareInput& record = m_Inputs.mfC_Input(n).mC_Record;
    return QString::asprintf("%c%02d", char(record.mi_SourceType), int(record.mi_SourceNo));
}

QString CZNTAnalogBlock::mfC_DevicePrefix(int n) const
{
    if (!mfb_IsWired(n))
        return {};
    const _compareInput& record = m_Inputs.mfC_Input(n).mC_Record;
    int inputs = 0, outputs = 0;
    if (mp_Doc) {
        const CZNTDoc* fbd = mp_Doc->mfpC_GetFbdDoc();
        (fbd ? fbd : mp_Doc)->mf_GetBaseIoCounts(inputs, outputs);
    }
    const QByteArray name = CZNTBlockItem::mf_GetDeviceName(unsigned(record.mi_SourceType),
                                                            unsigned(record.mi_SourceNo), inputs, outputs);
    return kal::platform::fromCp1251(name) + QLatin1Char(':');
}

void CZNTAnalogBlock::mf_FillEditState(ZNTWordEditState& state) const
{
    CZNTWordBlock::mf_FillEditState(state);
    state.mi_Params = mfC_GetOwnParams();
}

void CZNTAnalogBlock::mf_ApplyEditState(const ZNTWordEditState& state, bool online)
{
    CZNTWordBlock::mf_ApplyEditState(state, online);
    if (state.mi_Params.size() == mfC_GetOwnParams().size())
        mf_SetOwnParams(state.mi_Params);
}

QString CZNTAnalogBlock::mfC_ParamText() const
{
    return kal::platform::fromCp1251(mC_MonitorText);
}

QByteArray CZNTAnalogBlock::mfC_GetParamString() const
{
    return kal::platform::toCp1251(mfC_ParamText());
}
