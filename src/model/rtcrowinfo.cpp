/*
 * Reads or writes a time-switch row through one shared field list, so both directions keep the
 * same order, and compares rows by the fields their type uses.
 */
#include "model/rtcrowinfo.h"

KAL_IMPLEMENT_SERIAL(CZNTrtcRowInfo, kal::platform::Object, 0)

void CZNTrtcRowInfo::Serialize(kal::platform::Archive& ar)
{
    // This order is the stored layout, so moving a field would misread existing programs.
    qint32* const head[] = {&m_nRowType, &m_nOnOff, &m_nYear, &m_nMonth, &m_nDay};
    const auto field = [&ar](qint32& value) {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    };
    for (qint32* value : head)
        field(*value);
    for (qint32& flag : m_nWeekDay)
        field(flag);
    for (qint32& flag : m_nWeekOfMonth)
        field(flag);
    field(m_nHour);
    field(m_nMinute);
}

bool CZNTrtcRowInfo::operator==(const CZNTrtcRowInfo& other) const
{
    if (m_nRowType != other.m_nRowType || m_nOnOff != other.m_nOnOff || m_nHour != other.m_nHour
        || m_nMinute != other.m_nMinute)
        return false;
    if (m_nRowType == 1)
        return m_nDay == other.m_nDay && m_nMonth == other.m_nMonth && m_nYear == other.m_nYear;
    // Every type but 1 lands here; leftover dates that differ do not make such rows unequal.
    return m_nWeekDay == other.m_nWeekDay && m_nWeekOfMonth == other.m_nWeekOfMonth;
}
