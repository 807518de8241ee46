#pragma once
// The communication settings a program carries to its controller (line,
// modem and GSM commands, serial format) as the GSM/serial dialog returns
// them, and the copy a document keeps of its confirmed ones.
#include <QByteArray>
#include <QtGlobal>

#include <cstdint>

// The SIM PIN as the controller takes it: byte 0 the number of characters
// (trailing blanks not counted), then the digits two to a byte from the last
// one backwards, low half-byte first; at most 10 digits, anything but a
// digit packs as 0.
void ConvertPinToBCD(QByteArray pin, quint8 packed[6]);
// The PIN back from its packed form, blanks trimmed; at most 8 digits.
QByteArray UnpackPIN(const std::uint8_t packed[5]);

struct ZNTComSettings {
    int mi_LineSelection = 0; // 0 not used, 1 modem, 2 GSM, 3 other
    quint16 mw_ComFormat = 0x8020;
    QByteArray mC_ModemInitStr;
    int mi_ModemDelay = 0;
    QByteArray mC_GSMInitStr;
    int mi_GSMDelay = 0;
    int mb_RemoteAccess = 0;
    QByteArray mC_PinCode;
    int mi_ModemModel = 0;
    int mi_GSMModel = 0;
    int mi_Parity = 0;
    int mi_DataBits = 1;
    int mi_StopBits = 0;
    int mi_ModemBaud = 0;
    int mi_OtherBaud = 5;
    int mb_PinInQuotes = 0;
    bool operator==(const ZNTComSettings&) const = default;
};
