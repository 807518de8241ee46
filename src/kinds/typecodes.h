#pragma once
// The type codes every stored class answers from IsA(). One name per code;
// the block kinds among them are described in blockkinds.h. Plain int
// constants, so they compare with the unsigned IsA() and with the int codes
// the records keep alike.
namespace TypeCode {

// Documents.
inline constexpr int FbdDoc = 101;
inline constexpr int HmiDoc = 102;

// Blocks and signals.
inline constexpr int BlockItem = 300;
inline constexpr int Sig = 301;
inline constexpr int FuncBool = 302;
inline constexpr int SetReset = 303;
inline constexpr int Delay = 304;
inline constexpr int OneShot = 305;
inline constexpr int Pulse = 306;
inline constexpr int Alt = 307;
inline constexpr int Flicker = 308;
inline constexpr int Counter = 309;
inline constexpr int Compare = 310;
inline constexpr int RTC = 311;
inline constexpr int Gain = 312;
inline constexpr int Schmitt = 313;
inline constexpr int ZoneCmp = 314;
inline constexpr int Display = 315;
inline constexpr int And = 316;
inline constexpr int Nand = 317;
inline constexpr int Or = 318;
inline constexpr int Nor = 319;
inline constexpr int XOr = 320;
inline constexpr int Not = 321;
inline constexpr int RetTimer = 322;
inline constexpr int UDCounter = 323;
inline constexpr int UserFunc = 324;
inline constexpr int RegdUserFunc = 325;
inline constexpr int DelayAlt = 326;
inline constexpr int DelayOneShot = 327;
inline constexpr int RandomOneShot = 328;
inline constexpr int SpeedDetect = 329;
inline constexpr int PWM = 330;
inline constexpr int Addition = 331;
inline constexpr int Subtraction = 332;
inline constexpr int Multiplication = 333;
inline constexpr int Division = 334;
inline constexpr int Shift = 335;
inline constexpr int Calculation = 336;
inline constexpr int GSMSMS = 337;
inline constexpr int PID = 338;
inline constexpr int AnalogOutput = 339;
inline constexpr int SMR = 340;
inline constexpr int CallDetect = 341;

// The range of block-kind codes.
inline constexpr int FirstBlock = Sig;
inline constexpr int LastBlock = CallDetect;

// Wires, shapes and the other drawing objects.
inline constexpr int Connect = 400;
inline constexpr int Shape = 500;
inline constexpr int Rect = 501;
inline constexpr int Oval = 502;
inline constexpr int Line = 503;
inline constexpr int FbdIoRect = 505;
inline constexpr int FbdTitleRect = 506;
inline constexpr int SpecLCDImg = 507;
inline constexpr int Comment = 508;
inline constexpr int ImageGroup = 509;
inline constexpr int Ole = 600;
inline constexpr int Pin = 700;

// Display-manager objects and palette registry entries.
inline constexpr int AccUSigInfo = 903;
inline constexpr int ControlDisplay = 907;
inline constexpr int DisplayManager = 909;

// A decoded program's objects answer the editor's code plus MidOffset, the
// simulator's objects plus SimOffset (a few of them share a kind's object).
inline constexpr int MidOffset = 10000;
inline constexpr int SimOffset = 11000;
constexpr int Mid(int code) { return MidOffset + code; }
constexpr int Sim(int code) { return SimOffset + code; }
// A decoded record of no kind the editor knows.
inline constexpr int MidUnknown = 10350;

} // namespace TypeCode
