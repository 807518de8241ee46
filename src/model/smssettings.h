#pragma once
// The program-wide SMS settings every GSM SMS block of a program shares: the
// two service-centre numbers, the three destinations and the validity period
// of the messages, both as the code the controller takes and as the period
// the user chose (numbers, unit texts, slider position).
#include <QByteArray>

#include <array>

struct ZNTSmsDestination {
    QByteArray mC_Name;
    QByteArray mC_Phone;
    qint32 mi_Gateway = 0; // 0 a mobile phone, 1 through the e-mail gateway
    bool operator==(const ZNTSmsDestination&) const = default;
};

struct ZNTSmsSettings {
    QByteArray mC_MobileNo; // service centre for messages to mobile phones
    QByteArray mC_Gateway;  // service centre for messages to e-mail
    QByteArray mC_ValidPeriod;
    std::array<ZNTSmsDestination, 3> mC_Dest;
    qint32 mi_MinDayValue = 0;
    qint32 mi_HourWeekValue = 24;
    qint32 mi_SliderPos = 1430;
    QByteArray mC_MinDay;   // unit text of the minutes-or-days number
    QByteArray mC_HourWeek; // unit text of the hours-or-weeks number
    unsigned mui_ValidVal = 167;
    bool operator==(const ZNTSmsSettings&) const = default;
};
