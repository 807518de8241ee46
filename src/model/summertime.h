#pragma once
// The program's summer-time rule: eight values, stored in place (no object
// header) at the end of the shared program data.
#include "platform/archive.h"

class CZNTSummerTime : public kal::platform::Object {
    KAL_DECLARE_SERIAL(CZNTSummerTime)
public:
    CZNTSummerTime() = default;
    CZNTSummerTime(const CZNTSummerTime& other) = default;
    CZNTSummerTime& operator=(const CZNTSummerTime& other) = default;

    // The change hour travels only from file version 340 on.
    void Serialize(kal::platform::Archive& ar) override;
    // Whether the two rules change the clock alike: the values a rule does
    // not use are not compared.
    bool mfb_IsEquivalent(const CZNTSummerTime& other) const;

    qint32 mi_Enabled = 1;
    qint32 mi_Rule = 3;        // 0 fixed, 1 UK, 2 US, 3 EU, 4 given Sundays
    qint32 mi_StartMonth = 3;
    qint32 mi_StartDay = 30;
    qint32 mi_EndMonth = 10;
    qint32 mi_EndDay = 26;
    qint32 mi_Adjustment = 60; // minutes
    qint32 mi_ChangeHour = 2;  // 0..3
};
