#pragma once
// One time-switch row: a weekly row (days of the week in weeks of the month)
// or a date row (a date, or a day repeated every year or every month: year
// 2054), each switching the output on or off at a time of day.
#include "platform/archive.h"

#include <array>

class CZNTrtcRowInfo : public kal::platform::Object {
    KAL_DECLARE_SERIAL(CZNTrtcRowInfo)
public:
    CZNTrtcRowInfo() { m_nWeekOfMonth.fill(1); }
    CZNTrtcRowInfo(const CZNTrtcRowInfo&) = default;
    CZNTrtcRowInfo& operator=(const CZNTrtcRowInfo&) = default;

    // The nineteen fields in order, each a 4-byte integer.
    void Serialize(kal::platform::Archive& ar) override;
    // Weekly rows compare their flags, date rows their dates; both the
    // type, action and time.
    bool operator==(const CZNTrtcRowInfo& other) const;

    // The year of a date row repeated every year or, with no month, every month.
    static constexpr qint32 kRepeatYear = 2054;

    qint32 m_nRowType = 0; // 0 weekly, 1 date
    qint32 m_nOnOff = 0;   // 1 on
    qint32 m_nYear = 0;
    qint32 m_nMonth = 0;
    qint32 m_nDay = 0;
    std::array<qint32, 7> m_nWeekDay{}; // Sunday first
    std::array<qint32, 5> m_nWeekOfMonth{};
    qint32 m_nHour = 0;
    qint32 m_nMinute = 0;
};
