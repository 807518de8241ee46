#pragma once
// Names and buffer sizes of the program's settings values (group "App").
// Defaults that depend on the situation (controller type, date order, the
// program folder) are worked out by the code that reads the value.
namespace kal::platform::settings {

// DWORD values
inline constexpr const char* LastOrlanControllerType = "LastOrlanControllerType";
inline constexpr const char* LastControllerSeriesType = "LastControllerSeriesType";
inline constexpr const char* SecondLastOrlanControllerType = "SecondLastOrlanControllerType";
inline constexpr const char* GridChecked = "GridChecked";           // default 1
inline constexpr const char* HorzSpace = "HorzSpace";               // default 8
inline constexpr const char* VertSpace = "VertSpace";               // default 8
inline constexpr const char* FontSize = "FontSize";                 // default 12
inline constexpr const char* FontWeight = "FontWeight";             // default 400
inline constexpr const char* FontItalic = "FontItalic";             // default 0
inline constexpr const char* WireOnColor = "WireOnColor";           // default 255 (red)
inline constexpr const char* WireOffColor = "WireOffColor";         // default 0xFF0000 (blue)
inline constexpr const char* WireEditColor = "WireEditColor";       // default 0 (black)
inline constexpr const char* BoolOperatorFlag = "BoolOperatorFlag"; // default 1
inline constexpr const char* DateFormat = "DateFormat";             // default DefaultDateFormat()

// Text values and the buffer each is read into
inline constexpr const char* FontName = "FontName"; // default "Times New Roman CYR"
inline constexpr int FontNameBuffer = 20;
inline constexpr const char* CommPort = "CommPort"; // default "COM1"
inline constexpr int CommPortBuffer = 8;
inline constexpr const char* TelephoneNumber = "TelephoneNumber";
inline constexpr int TelephoneNumberBuffer = 31;
inline constexpr const char* DirectedName = "DirectedName";
inline constexpr int DirectedNameBuffer = 21;
inline constexpr const char* ModemName = "ModemName";
inline constexpr int ModemNameBuffer = 100;
inline constexpr const char* ModemBaudRate = "ModemBaudRate";
inline constexpr int ModemBaudRateBuffer = 12;
inline constexpr const char* SerializeFileDir = "SerializeFileDir"; // default progDir()
inline constexpr int SerializeFileDirBuffer = 260;

} // namespace kal::platform::settings
