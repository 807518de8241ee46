/*
 * Implements the function items whose settings are plain numbers. The shared base passes these as
 * one vector, and each kind gives the positions their meaning in SetValues. Import, copying and
 * the dialog all end there, so their sources must list the values in the same order. InitNewItem
 * resets the values and rebuilds the pins, and the order in which pins are added fixes the indexes
 * that placement and the compare item rely on. Monitor records are turned into label texts by the
 * kinds that show running values.
 */
#include "wizard/model/wizfuncitem.h"

#include "kinds/monitorkinds.h"
#include "linkbox/monitorrecords.h"
#include "wizard/model/blockvaluereaders.h"
#include "wizard/model/circuitnode.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizservices.h"

#include <algorithm>

namespace {

// Lets SetValues accept a vector of any length: values that are not there become 0.
qint64 At(const std::vector<qint64>& v, size_t i)
{
    return i < v.size() ? v[i] : 0;
}

// A value of the record by its name; 0 for a record that has no such value.
int RecordValue(const CMonSignal* record, int name)
{
    // A null record counts as one without values, so the UpdateLabel methods need no check of
    // their own.
    return record && name < record->mfi_GetValueCount() ? record->mfi_Value(name) : 0;
}

} // namespace

CWizFuncItem::CWizFuncItem(const char* iconName, int width, int height, bool paramsSet)
{
    m_IconName = iconName;
    m_IconSize = QSize(width, height);
    // TRUE lets a new item pass the base IsEdited before any dialog was opened.
    m_ParamsSet = paramsSet;
}

bool CWizFuncItem::InitNewItem(CZNTDoc* doc)
{
    ResetValues();
    m_DeviceType = 0;
    DeletePins();
    // MakePins is virtual and so is called here: from the base constructor the call would not
    // reach the kind's own version.
    MakePins();
    return CWizBlockItem::InitNewItem(doc);
}

bool CWizFuncItem::CopyItem(const CWizBlockItem* other)
{
    const auto* same = dynamic_cast<const CWizFuncItem*>(other);
    // Values go over only between items of one kind, since the positions differ in meaning: a
    // counter's first value is its count, a delay's is the on-delay. The common part is copied in
    // any case.
    if (CopiesValues() && same && same->IsA() == IsA())
        SetValues(same->GetValues());
    return CWizBlockItem::CopyItem(other);
}

bool CWizFuncItem::ReadBlockValues(const CZNTBlockItem* block)
{
    std::vector<qint64> values;
    // When the block cannot be read, the item keeps the values it had. ImportBlockItem ignores the
    // result and still imports the common part.
    if (!kal::wizard::ReadBlockValues(block, values))
        return false;
    SetValues(values);
    return true;
}

bool CWizFuncItem::ImportBlockItem(CZNTBlockItem* block, CZNTDoc* doc)
{
    ReadBlockValues(block);
    return CWizBlockItem::ImportBlockItem(block, doc);
}

void CWizFuncItem::EditParam(CWizCircuitMap* map, QWidget* parent)
{
    kal::wizard::CWizItemDialogs* dialogs = kal::wizard::ItemDialogs(this);
    WizItemDialogResult result;
    const bool ok = dialogs && dialogs->mfb_EditItem(this, map, parent, result);
    if (ok) {
        TakeDialogData(result);
        SetValues(result.values);
        // Runs after SetValues because a kind may depend on the new values here, as the delay does
        // when it chooses its icon.
        AfterEdit();
    }
    // Kinds that say so count as set even after a cancelled dialog or when none could be opened;
    // their values are then unchanged.
    if (ok || SetAfterAnyClose())
        m_ParamsSet = true;
}

int CWizFuncItem::GetChainInputPin(CWizPin** pin)
{
    if (pin)
        *pin = GetPinObj(0);
    return 0;
}

void CWizFuncItem::MakeTimerPins()
{
    const int cx = m_IconSize.width(), cy = m_IconSize.height();
    // At a height of 48 the pins stand at 12, 36, 24 and 5. Their indexes are 0 and 1 for the
    // inputs, 2 for the bit output and 3 for the word output.
    AddPin({0, cy / 4}, CWizPin::Left, CWizPin::BitIn);
    AddPin({0, 3 * cy / 4}, CWizPin::Left, CWizPin::BitIn2);
    AddPin({cx, cy / 2}, CWizPin::Right, CWizPin::BitOut);
    AddPin({cx, cy / 9}, CWizPin::Right, CWizPin::WordOut);
}

// ---- set/reset

void CWizSetReset::MakePins()
{
    const int cx = m_IconSize.width(), cy = m_IconSize.height();
    // The set input must stay pin 0 and the reset input pin 1, as PlaceNode asks for them by these
    // indexes.
    AddPin({0, cy / 4}, CWizPin::Left, CWizPin::BitIn);
    AddPin({0, 3 * cy / 4}, CWizPin::Left, CWizPin::BitIn);
    AddPin({cx, cy / 2}, CWizPin::Right, CWizPin::BitOut);
}

void CWizSetReset::SetValues(const std::vector<qint64>& v)
{
    m_Priority = int(At(v, 0));
}

// Right of whichever input is fed from further right, level with the set input.
void CWizSetReset::PlaceNode(CWizCircuitNode* node, int x, int y)
{
    QPoint set, reset;
    const bool hasSet = FedPosition(node, 0, set);
    const bool hasReset = FedPosition(node, 1, reset);
    QPoint at(x, y);
    if (hasSet && hasReset)
        at = QPoint(std::max(set.x(), reset.x()), set.y());
    else if (hasSet)
        at = set;
    else if (hasReset)
        at = reset;
    SetNodeRectAt(node, at);
}

// ---- delay

void CWizDelay::SetValues(const std::vector<qint64>& v)
{
    m_OnDelay = unsigned(At(v, 0));
    m_OffDelay = unsigned(At(v, 1));
}

bool CWizDelay::ImportBlockItem(CZNTBlockItem* block, CZNTDoc* doc)
{
    // The base import comes first because it loads the delays tested below. An on-delay of 0 with
    // an off-delay of 30 gives "OFF DELAY", and 20 with 0 gives "ON DELAY".
    const bool ok = CWizFuncItem::ImportBlockItem(block, doc);
    // Both 0 reads as an on-delay; with both set the block's name stays.
    if (m_OnDelay == 0)
        m_IconName = "OFF DELAY";
    if (m_OffDelay == 0)
        m_IconName = "ON DELAY";
    return ok;
}

void CWizDelay::AfterEdit()
{
    // A single delay names the icon; with both set or both 0 it gets the plain name.
    if (m_OnDelay == 0 && m_OffDelay != 0)
        m_IconName = "OFF DELAY";
    else if (m_OnDelay != 0 && m_OffDelay == 0)
        m_IconName = "ON DELAY";
    else
        m_IconName = "DELAY";
}

bool CWizDelay::UpdateLabel(CMonSignal* record, DocRect* rect)
{
    QString text;
    using namespace MonitorKind;
    // A delay whose set value is 0 is left out, so the label shows one part, both in a row, or
    // nothing.
    if (RecordValue(record, DelayValue::SetOn) != 0)
        text = FormatString(24681, RecordValue(record, DelayValue::CurrentOn), RecordValue(record, DelayValue::SetOn));
    if (RecordValue(record, DelayValue::SetOff) != 0)
        text += FormatString(24682, RecordValue(record, DelayValue::CurrentOff), RecordValue(record, DelayValue::SetOff));
    return SetMonitorLabel(text, rect);
}

// ---- pulse

void CWizSwitch::MakePins()
{
    const int cx = m_IconSize.width(), cy = m_IconSize.height();
    AddPin({0, cy / 2}, CWizPin::Left, CWizPin::BitIn);
    AddPin({cx, cy / 2}, CWizPin::Right, CWizPin::BitOut);
}

void CWizSwitch::SetValues(const std::vector<qint64>& v)
{
    m_Option = unsigned(At(v, 0));
}

void CWizSwitch::SetSwitchOption(unsigned option)
{
    m_Option = option;
    // Choosing an option this way counts as setting the parameters, which SetValues alone does not
    // do.
    m_ParamsSet = true;
}

// ---- alternate

void CWizAlt::MakePins()
{
    const int cx = m_IconSize.width(), cy = m_IconSize.height();
    AddPin({0, cy / 4}, CWizPin::Left, CWizPin::BitIn);
    // The second input has a type of its own, unlike the set/reset item, whose two inputs are both
    // BitIn.
    AddPin({0, 3 * cy / 4}, CWizPin::Left, CWizPin::BitIn2);
    AddPin({cx, cy / 2}, CWizPin::Right, CWizPin::BitOut);
}

// ---- flicker

void CWizFlicker::MakePins()
{
    const int cx = m_IconSize.width(), cy = m_IconSize.height();
    AddPin({0, cy / 2}, CWizPin::Left, CWizPin::BitIn);
    AddPin({cx, cy / 2}, CWizPin::Right, CWizPin::BitOut);
    // The word output is pin 2 here, not 3 as for the timers, because there is only one input.
    AddPin({cx, cy / 9}, CWizPin::Right, CWizPin::WordOut);
}

void CWizFlicker::SetValues(const std::vector<qint64>& v)
{
    // A vector of two values sets the times and leaves mode and count at 0.
    m_OnTime = unsigned(At(v, 0));
    m_OffTime = unsigned(At(v, 1));
    m_Mode = unsigned(At(v, 2));
    m_Count = unsigned(At(v, 3));
}

// Current / set for the on and the off time.
bool CWizFlicker::UpdateLabel(CMonSignal* record, DocRect* rect)
{
    using namespace MonitorKind;
    // The arguments are filled in printf fashion, so their number, order and int type must fit the
    // string of the table.
    return SetMonitorLabel(FormatString(24680, RecordValue(record, FlickerValue::CurrentOn),
                                        RecordValue(record, FlickerValue::SetOn),
                                        RecordValue(record, FlickerValue::CurrentOff),
                                        RecordValue(record, FlickerValue::SetOff)),
                           rect);
}

// ---- counter

void CWizCounter::SetValues(const std::vector<qint64>& v)
{
    m_Count = unsigned(At(v, 0));
}

bool CWizCounter::UpdateLabel(CMonSignal* record, DocRect* rect)
{
    using namespace MonitorKind;
    return SetMonitorLabel(
        FormatString(24678, RecordValue(record, CounterValue::Current), RecordValue(record, CounterValue::Set)), rect);
}

// ---- compare

void CWizCompare::MakePins()
{
    const int cx = m_IconSize.width(), cy = m_IconSize.height();
    // At a height of 60 the inputs stand at 10, 30 and 50. Pins 1 and 2 are the word inputs A and
    // B, the indexes IsEdited checks.
    AddPin({0, cy / 6}, CWizPin::Left, CWizPin::BitIn);
    AddPin({0, 3 * cy / 6}, CWizPin::Left, CWizPin::WordIn);
    AddPin({0, 5 * cy / 6}, CWizPin::Left, CWizPin::WordIn);
    AddPin({cx, cy / 2}, CWizPin::Right, CWizPin::BitOut);
}

std::vector<qint64> CWizCompare::GetValues() const
{
    // Positions 0 to 2 hold input A, 3 to 5 input B and 6 the operator; SetValues reads the same
    // layout, so a copy keeps all seven.
    return {m_InputA.mi_SourceType, m_InputA.mi_SourceNo, m_InputA.mi_Value,
            m_InputB.mi_SourceType, m_InputB.mi_SourceNo, m_InputB.mi_Value, m_Operator};
}

void CWizCompare::SetValues(const std::vector<qint64>& v)
{
    m_InputA = {qint32(At(v, 0)), qint32(At(v, 1)), qint32(At(v, 2))};
    m_InputB = {qint32(At(v, 3)), qint32(At(v, 4)), qint32(At(v, 5))};
    m_Operator = unsigned(At(v, 6));
}

bool CWizCompare::SourceMatches(const _compareInput& input, int pin) const
{
    // A missing pin leaves both at 0, which matches only an input whose source type and number are
    // 0. The input's mi_Value plays no part.
    unsigned code = 0, number = 0;
    if (const CWizPin* p = GetPinObj(pin))
        p->GetConnectedDevice(code, number);
    return input.mi_SourceType == qint32(code) && input.mi_SourceNo == qint32(number);
}

_compareInput* CWizCompare::Refresh(_compareInput& input, int pin)
{
    if (!SourceMatches(input, pin)) {
        unsigned code = 0, number = 0;
        if (const CWizPin* p = GetPinObj(pin))
            p->GetConnectedDevice(code, number);
        // The old value belonged to the former source, so it goes back to 0: {5, 3, 100} with
        // device 5, number 4 now connected becomes {5, 4, 0}. A matching input keeps its value.
        input = {qint32(code), qint32(number), 0};
    }
    return &input;
}

// Rewiring an input makes the item need its dialog again.
bool CWizCompare::IsEdited()
{
    // Compares the stored sources as they are; calling Refresh first would align them with the
    // wiring and hide the change.
    return m_ParamsSet && SourceMatches(m_InputA, 1) && SourceMatches(m_InputB, 2);
}

// ---- one-shot

void CWizOneShot::SetValues(const std::vector<qint64>& v)
{
    m_Time = unsigned(At(v, 0));
    m_Option = int(At(v, 1));
}

bool CWizOneShot::UpdateLabel(CMonSignal* record, DocRect* rect)
{
    using namespace MonitorKind;
    return SetMonitorLabel(
        FormatString(24679, RecordValue(record, OneShotValue::Current), RecordValue(record, OneShotValue::Set)), rect);
}

// ---- time switch

bool CWizrtcRowInfo::Copy(const qint32* row)
{
    // `row` must point to at least kValues numbers.
    std::copy(row, row + kValues, values.begin());
    return true;
}

void CWizRTC::MakePins()
{
    // The time switch has no inputs, so its output is pin 0.
    AddPin({m_IconSize.width(), m_IconSize.height() / 2}, CWizPin::Right, CWizPin::BitOut);
}

std::vector<qint64> CWizRTC::GetValues() const
{
    std::vector<qint64> v;
    // Rows are laid end to end without a count; SetValues finds the number of rows from the
    // length.
    for (const CWizrtcRowInfo& row : m_Rows)
        v.insert(v.end(), row.values.begin(), row.values.end());
    return v;
}

void CWizRTC::SetValues(const std::vector<qint64>& v)
{
    m_Rows.clear();
    // Only complete rows are taken: values for two and a half rows give two, and the rest is
    // dropped.
    for (size_t at = 0; at + CWizrtcRowInfo::kValues <= v.size(); at += CWizrtcRowInfo::kValues) {
        std::array<qint32, CWizrtcRowInfo::kValues> row{};
        for (int i = 0; i < CWizrtcRowInfo::kValues; ++i)
            row[size_t(i)] = qint32(v[at + size_t(i)]);
        m_Rows.emplace_back().Copy(row.data());
    }
}
