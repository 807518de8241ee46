#pragma once
// CLinkbox: one open link to a controller behind a serial port (a COM port or
// a connected modem line) or to the simulated controller ("sim1"). Every
// controller command is a member; a command blocks the calling thread until
// the controller has answered or the link has given up. One object is used
// by one thread at a time; several objects may share a port.
#include "linkbox/monitorrecords.h"
#include "linkbox/plcdevice.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CDecode;
class CEncode;
class CPLCDiagnosis;
class CZNTBlockItem;
using CZNTBlockMap = kal::platform::WordObjectMap<CZNTBlockItem>; // as the program model has it

class CLinkbox {
public:
    CLinkbox();
    ~CLinkbox();
    CLinkbox(const CLinkbox&) = delete;
    CLinkbox& operator=(const CLinkbox&) = delete;

    // Binding. Results: 0, or 259 unknown name, 260 already open, 261 no free
    // slot, or the port's open error (256..258).
    int Open(const QString& portName);
    // As above at the given baud rate; `lineHandle` is a descriptor already
    // open on the line (a connected modem), or -1. Any other name with a
    // handle binds the handed-in line as "MODEM".
    int Open(const QString& portName, int lineHandle, unsigned baud);
    // 0, or 512 not open, 513 inside a transaction, 515 another process's.
    int Close();

    int GetCommError() const { return mi_CommError; }
    void ClearCommError() { mi_CommError = 0; }
    int GetVersion() const { return 20; }
    bool mfb_IsOpen() const { return mi_Port != -1; }
    bool mfb_IsSimulator() const { return mb_Simulator != 0; }

    // The controller type (0..9) the link speaks to: the program's, handed in
    // by whoever opens the link for it, until a program read finds the
    // controller's own. It decides device numbering, the LCD size, the
    // monitor replies' layout and the password range.
    void mf_SetControllerType(int type) { mi_ControllerType = type; }
    int mfi_ControllerType() const { return mi_ControllerType; }
    bool mfb_SecondSeries() const { return mi_ControllerType > 2; }

    // Whether the controller's data are write-protected (1), as a
    // second-series controller's diagnosis last said: a fact kept with the
    // program the link acts for, whose flag whoever opens the link for it
    // hands in (null: the link's own). A program write and a current-value
    // change are refused while it is set.
    void mf_SetWriteProtection(std::atomic<int>* flag) { mp_WriteProtect = flag ? flag : &mi_OwnWriteProtect; }
    bool mfb_WriteProtected() const { return mp_WriteProtect->load() == 1; }

    // Run state (R8: 0 stopped, 1 being edited on the controller's keys, 2 running).
    int GetRunStop(int* state);
    int SetRunStop(int run);
    int InitiatePLC(); // 0, -1, or -3 while the controller is being edited

    // Devices, in batches that fit one frame. 0 or -1; the simulated
    // controller's own results (-2, 254) are passed on.
    int GetBitDevices(const tagPLCDev* devices, std::uint8_t* values, int count);
    int SetBitDevices(const tagPLCDev* devices, const std::uint8_t* values, int count);
    int GetWordDevices(const tagPLCDev* devices, int* values, int count);
    int SetWordDevices(const tagPLCDev* devices, const int* values, int count);
    int ClearTouchBit();

    // Clock: year, month, day, hour, minute, second. -2 for an invalid date.
    int SetRTC(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
               std::uint16_t minute, std::uint16_t second, int dateFormat);
    int SetRTCFormat(int dateFormat);
    int GetRTC(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::uint16_t& hour,
               std::uint16_t& minute, std::uint16_t& second);

    // LCD text: 40 or 48 bytes from a controller, 70 or 72 from the
    // simulated one; at most `bufferSize` bytes are copied into `buffer`.
    static constexpr int kLcdBufferMax = 72;
    int ReadLCDbuffer(std::uint8_t* buffer, int bufferSize);
    int GetFwVersion();

    // Service commands: 0, -1, or 2 for an argument out of range (nothing
    // sent); 1 at once on the simulated controller.
    int UltraRead(std::uint32_t address, int count, std::uint8_t* destination);
    int UltraWrite(std::uint32_t address, int count, const std::uint8_t* source);
    int ManufactoryShipment(int count, const std::uint8_t* source);
    int ChangeBaud(unsigned baud);
    int Adjustment30sec();
    int RSDaylightSaving();

    static void mf_CalcNumIO(int type, int* inputs, int* outputs);

    // Diagnosis.
    int ReadDiagnosis(CPLCDiagnosis* diagnosis);
    int GetGSMStatus() const { return mi_GSMStatus; }

    // The stored program's 6-byte stamp and its name with ".kal" appended.
    int ReadProgramUniq(std::uint8_t stamp[6], QByteArray& name);

    // The controller password of the process: entered by the user or carried
    // by the last program written; 0xFFFF for none.
    static std::uint16_t mui_PLCPassword;
    int mb_ReadProtected = 0;

    // Program transfer. Write: 0, -1 link error, -2 no generated code, -3
    // running or being edited, -4 type does not fit, -5 sum refused, -6
    // program refused, -7 password not entered, -8 controller not supported,
    // -9 data write-protected. Read: 0, -1, -2 unknown type, -4 simulated
    // controller, -5 password not entered, -6 not supported.
    int WriteProgram(int division);
    // The coding object whose image and simulator objects a write sends:
    // code generation for this link fills it.
    CEncode& mfr_Encode() { return *mp_Encode; }
    // Told after every frame of a program write: the bytes of the image sent
    // so far and the bytes the whole write sends.
    void mf_SetWriteProgress(std::function<void(int sent, int total)> progress)
    {
        mfn_WriteProgress = std::move(progress);
    }
    int ReadProgram(int division);
    // The decoder a program read leaves its image in (header, code, the
    // controller's type and its inputs' type), for a decoder to take over.
    CDecode& mfr_Decode() { return *mp_Decode; }
    int SetRWDivision(int divisions); // 1..20: 0; else -2
    // Rewrites the stored program's radio-clock bytes from the generated
    // header: 0, -1, -3, -5, -6, -9, or 12 when the user declines to stop.
    int mfi_WriteRadioClockInfo();
    // 0xFFFF: nothing to ask; 0xFFFE: link error; else the password to ask for.
    std::uint16_t ReadPLCPassword();
    void SetPLCPassword(std::uint16_t password);

    // Monitoring. The records belong to the link and stay valid until the
    // next SetMonitorBlocks, ClearMonitorBlocks or the link's end.
    int SetMonitorBlocks(const CZNTBlockMap& blocks, CMonInfoMap** map); // 0, or -2 some without a record
    // The wizard's trial run: one record per item, keyed by the object id
    // its simulator object got in the last generation; the trial run, which
    // stands above the link, names each item's record.
    int SetMonitorBlocks(const std::vector<ZNTMonitorItem>& items, CMonInfoMap** map);
    int ExecuteMonitor(int* keyChanged, int* running);                   // 0, -1, -2 empty set
    int ClearMonitorBlocks();

    // Online changes: 0, -1 link error, -2 not while running, -3 not encoded.
    int ChangeParameter(const CZNTBlockItem* block);
    // 0, -1, -2 no writable value, -3 not a value of the block, -4 write-protected.
    int ChangeCurrentValue(const CZNTBlockItem* block, int valueKind, int value);

private:
    friend class CLinkboxTestAccess;

    void SetCommError(int code) { mi_CommError = code; }
    static void SetUSHORTValue(std::uint16_t value, std::uint8_t* bytes);
    static int Get2byteData(const std::uint8_t* bytes);
    static void SetPLCdevices(tagPLCDev* devices, int letter, int first, int count);

    // One command-only or data transaction; a link error is stored and -1 returned.
    int mfi_SendCommand(const QByteArray& payload);
    int mfi_SendDataRequest(const QByteArray& payload, int expectedLength, void* destination,
                            int destinationSize);
    // A link layer result: 0, or -1 with the link error stored.
    int mfi_LinkResult(int result);
    // Passes a simulator result on; its -1 (no turn) leaves the error 768.
    int mfi_SimResult(int result);
    int mfi_ReadLCDInto(std::uint8_t* buffer);
    int mfi_ControllerLcdSize() const;
    // A command on a closed link: 774 and -1.
    bool mfb_Closed();
    // The service commands speak only to a controller on a port: -1 on a
    // closed link, 1 on the simulated controller, 0 to go ahead.
    int mfi_ServiceRefusal();

    int XReadProgram(std::uint8_t* destination, std::uint16_t address, int count);
    int ReadPLCCommDevice();
    // One byte of program memory, 0 when it cannot be read.
    int mfi_ReadSettingByte(std::uint16_t address);
    int ReadPLCPrgProtFlgs();
    static int mf_ReadByte(int byte, int which);
    void SetGSMStatus(int word) { mi_GSMStatus = word; }
    static void SetGSMCMEError(int code, CPLCDiagnosis* diagnosis);
    static void SetGSMCMSError(int code, CPLCDiagnosis* diagnosis);
    static void SetDedComPortError(int code, CPLCDiagnosis* diagnosis);
    int mfi_ReadSimulatorDiagnosis(CPLCDiagnosis* diagnosis);

    int XWriteProgram(const std::uint8_t* source, std::uint16_t address, int count);
    // As XWriteProgram for the bytes of a program write, told to the progress.
    int mfi_WriteImageBytes(int start, int count);
    int XWriteChar(const char* source, std::uint16_t address, int count);
    int _ReadPassword(std::uint8_t* destination);
    int ReadPLCType(int* type);
    int CheckSum();     // 0, -2 refused, -1 link error; 1 on the simulated controller
    int CheckProgram(); // as CheckSum
    int ClearKeepMemory();
    int mfi_AckCommand(char command);
    int mfi_FinishWrite();
    int mfi_WriteSimulatorProgram(int division);
    int mfi_PrepareWriteImage();
    int mfi_PrepareReadImage();
    void mf_BuildDivisions(int length);
    void mf_AddMonitorRecord(int key, int kind, int letter, int number);
    static void RemoveAllMonitorInfo(CMonInfoMap& map);
    // Reads a monitor reply's data into records first..first+count-1;
    // false, the records left as they were, when keys changed data on the
    // controller.
    bool SetCollectData(const std::uint8_t* data, CMonSignal* const* records, int first, int count, int* keyChanged,
                        int* running);
    int mfi_SimMonitor(int* keyChanged, int* running);

    // Transfer image and its divisions, and which transfer prepared them.
    enum ImageMode { IMAGE_NONE, IMAGE_FOR_WRITE, IMAGE_FOR_READ };
    std::vector<std::uint8_t> mB_WriteImage;
    int mi_ImageMode = IMAGE_NONE;
    int mi_RWDivision = 1;
    int mi_DivStart[20] = {};
    int mi_DivLength[20] = {};
    int mi_WriteCodeBytes = 0;
    int mi_WriteLinkMemory = 0;
    int mi_WriteSent = 0;
    int mi_WriteTotal = 0;
    std::function<void(int, int)> mfn_WriteProgress;
    std::uint16_t mui_WritePassword = 0xFFFF;
    int mi_ReadProgramBytes = 0;
    int mi_ReadLinkMemory = 0;
    CMonInfoMap m_MonInfoMap;
    std::unique_ptr<CEncode> mp_Encode;
    std::unique_ptr<CDecode> mp_Decode;

    int mi_ControllerType = 0;
    int mi_Port = -1;
    int mi_CommError = 0;
    int mb_Simulator = 0;
    int mi_GSMStatus = 0;
    std::atomic<int> mi_OwnWriteProtect{0};
    std::atomic<int>* mp_WriteProtect = &mi_OwnWriteProtect;
};
