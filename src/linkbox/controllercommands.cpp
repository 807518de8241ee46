// The controller's small commands: run state, clearing, devices, clock, LCD
// text, firmware version and the service commands.
#include "linkbox/linkbox.h"

#include "forge/devicerefs.h"

#include "linkbox/linkerrors.h"
#include "linkbox/linksimulator.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

using namespace kal::link;

namespace {

// Batch sizes that keep every payload within one frame's 250 bytes.
constexpr int READ_BATCH = 82;      // 2 + 3 x 82 = 248
// Every bit costs four bytes here, a three-byte reference and one value byte, after the two bytes
// for command and count.
constexpr int BIT_WRITE_BATCH = 60; // 2 + 4 x 60 = 242
// A word costs five bytes, the three-byte reference and two value bytes.
constexpr int WORD_WRITE_BATCH = 40; // 2 + 5 x 40 = 202

// Appends the three bytes that name one device. The encoding depends on the controller type, so
// callers pass the type of the controller they are talking to.
void appendDeviceReference(QByteArray& payload, const tagPLCDev& device, int controllerType)
{
    std::uint8_t reference[3];
    kal::forge::SetBinaryDevice(device.letter, device.number, reference, controllerType);
    payload.append(reinterpret_cast<const char*>(reference), 3);
}

// Builds the read request that bits and words share: 0x30, the count, then the references. Only
// the expected reply length tells the two apart, n + 7 for bits and 2n + 7 for words. The count
// travels in one byte, so n has to stay within READ_BATCH.
QByteArray readPayload(const tagPLCDev* devices, int n, int controllerType)
{
    QByteArray payload;
    payload.append(char(0x30));
    payload.append(char(n));
    for (int i = 0; i < n; ++i)
        appendDeviceReference(payload, devices[i], controllerType);
    return payload;
}

// A write of devices [0, n): each reference is followed by the value bytes
// appendValue(payload, i) adds for it.
template <typename AppendValue>
QByteArray writePayload(const tagPLCDev* devices, int n, int controllerType, AppendValue appendValue)
{
    QByteArray payload;
    payload.append(char(0x31));
    payload.append(char(n));
    for (int i = 0; i < n; ++i) {
        appendDeviceReference(payload, devices[i], controllerType);
        // The index counts within this batch, so the callers' lambdas add their own offset `done`
        // to find the value.
        appendValue(payload, i);
    }
    return payload;
}

// Splits `count` devices into batches of at most `batch`; transfer(done, n)
// moves one batch and returns nonzero on a link error, which ends the walk.
template <typename Transfer>
int inBatches(int count, int batch, Transfer transfer)
{
    // With 200 devices and a batch of 82 the transfers are (0, 82), (82, 82) and (164, 36). A
    // count of 0 or less transfers nothing and succeeds.
    for (int done = 0; done < count;) {
        const int n = std::min(batch, count - done);
        // Batches already moved are not undone, so a failed write may have changed the first
        // devices and a failed read may have filled the first values.
        if (transfer(done, n) != 0)
            return -1;
        done += n;
    }
    return 0;
}

// Hour, minute and second have no lower bound here because callers pass unsigned 16-bit values,
// which cannot be negative. The year limits also keep year - 1990 between 8 and 63, which fits the
// single byte SetRTC sends.
bool validDate(int year, int month, int day, int hour, int minute, int second)
{
    return year >= 1998 && year <= 2053 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 &&
           minute <= 59 && second <= 59;
}

} // namespace

// Reads the run state from R8 as an unsigned word. When a controller read fails, *state keeps its
// old value.
int CLinkbox::GetRunStop(int* state)
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator)
        return mfi_SimResult(LinkSimulator()->SimGetRunStop(mi_Port, state));
    const tagPLCDev r8{'R', 8};
    std::uint8_t value[2] = {};
    // The 9 is the word reply length 2n + 7 for n = 1.
    if (mfi_SendDataRequest(readPayload(&r8, 1, mi_ControllerType), 9, value, 2) != 0)
        return -1;
    *state = std::uint16_t(value[0] | (value[1] << 8));
    return 0;
}

// Any nonzero run is sent as 1, so callers may pass a plain truth value.
int CLinkbox::SetRunStop(int run)
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator)
        return mfi_SimResult(LinkSimulator()->SimSetRunStop(mi_Port, run ? 1 : 0));
    QByteArray payload;
    payload.append(char(0x14));
    payload.append(char(run ? 1 : 0));
    return mfi_SendCommand(payload);
}

// Clears the controller, but returns -3 without sending anything if the run state is 1. The
// closed-port check comes with GetRunStop, which also records the link error.
int CLinkbox::InitiatePLC()
{
    int state = 0;
    if (GetRunStop(&state) != 0)
        return -1;
    if (state == 1)
        return -3;
    if (mb_Simulator)
        return mfi_SimResult(LinkSimulator()->SimInitiatePLC(mi_Port));
    if (mfi_SendCommand(QByteArray("\x11\x01", 2)) != 0)
        return -1;
    // The explicit length matters: the second byte is zero, and without it the array would end
    // after 0x11.
    if (mfi_SendCommand(QByteArray("\x11\x00", 2)) != 0)
        return -1;
    // The result is that of the last step, so -1 here can mean that both 0x11 commands were
    // accepted and only the stop failed.
    return SetRunStop(0);
}

// Reads one byte per device straight into values, which must hold count bytes.
int CLinkbox::GetBitDevices(const tagPLCDev* devices, std::uint8_t* values, int count)
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator)
        return mfi_SimResult(LinkSimulator()->SimGetBitDevices(mi_Port, devices, values, count));
    return inBatches(count, READ_BATCH, [&](int done, int n) {
        return mfi_SendDataRequest(readPayload(devices + done, n, mi_ControllerType), n + 7, values + done, n);
    });
}

// Reads two bytes per device, low byte first, and sign-extends them: 0xFFFF arrives as -1. Callers
// that need the unsigned value mask it with 0xFFFF, as GetRTC does.
int CLinkbox::GetWordDevices(const tagPLCDev* devices, int* values, int count)
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator)
        return mfi_SimResult(LinkSimulator()->SimGetWordDevices(mi_Port, devices, values, count));
    // One buffer of 164 bytes serves each batch in turn, so it must be unpacked into values before
    // the next transfer.
    std::uint8_t words[2 * READ_BATCH];
    return inBatches(count, READ_BATCH, [&](int done, int n) {
        if (mfi_SendDataRequest(readPayload(devices + done, n, mi_ControllerType), 2 * n + 7, words, 2 * n) != 0)
            return -1;
        for (int i = 0; i < n; ++i)
            values[done + i] = Get2byteData(words + 2 * i);
        return 0;
    });
}

int CLinkbox::SetBitDevices(const tagPLCDev* devices, const std::uint8_t* values, int count)
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator)
        return mfi_SimResult(LinkSimulator()->SimSetBitDevices(mi_Port, devices, values, count));
    return inBatches(count, BIT_WRITE_BATCH, [&](int done, int n) {
        return mfi_SendCommand(writePayload(devices + done, n, mi_ControllerType, [&](QByteArray& payload, int i) {
            // Any nonzero value goes out as 1.
            payload.append(char(values[done + i] ? 1 : 0));
        }));
    });
}

int CLinkbox::SetWordDevices(const tagPLCDev* devices, const int* values, int count)
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator)
        return mfi_SimResult(LinkSimulator()->SimSetWordDevices(mi_Port, devices, values, count));
    return inBatches(count, WORD_WRITE_BATCH, [&](int done, int n) {
        return mfi_SendCommand(writePayload(devices + done, n, mi_ControllerType, [&](QByteArray& payload, int i) {
            std::uint8_t word[2];
            // Only the low 16 bits are sent, so -1 and 65535 both become FF FF and both read back
            // as -1.
            SetUSHORTValue(std::uint16_t(values[done + i] & 0xFFFF), word);
            payload.append(reinterpret_cast<const char*>(word), 2);
        }));
    });
}

// Goes through SetWordDevices, so the closed check and the simulator route apply here too.
int CLinkbox::ClearTouchBit()
{
    const tagPLCDev r17{'R', 17};
    const int zero = 0;
    return SetWordDevices(&r17, &zero, 1);
}

// Sets the clock, then writes the date format to R18. A date out of range gives -2 before anything
// is sent, for the simulator as well. If only the second step fails, the result is -1 although the
// clock has already been set.
int CLinkbox::SetRTC(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                     std::uint16_t minute, std::uint16_t second, int dateFormat)
{
    if (mfb_Closed())
        return -1;
    if (!validDate(year, month, day, hour, minute, second))
        return -2;
    if (mb_Simulator) {
        const std::uint16_t clock[6] = {year, month, day, hour, minute, second};
        return mfi_SimResult(LinkSimulator()->SimSetRTC(mi_Port, clock, dateFormat));
    }
    QByteArray payload;
    payload.append(char(0x15));
    // Each field takes one byte, with the year counted from 1990: 2024 is sent as 34.
    for (int value : {year - 1990, int(month), int(day), int(hour), int(minute), int(second)})
        payload.append(char(value));
    if (mfi_SendCommand(payload) != 0)
        return -1;
    const tagPLCDev r18{'R', 18};
    return SetWordDevices(&r18, &dateFormat, 1);
}

int CLinkbox::SetRTCFormat(int dateFormat)
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator)
        return mfi_SimResult(LinkSimulator()->SimSetRTCFormat(mi_Port, dateFormat));
    const tagPLCDev r18{'R', 18};
    return SetWordDevices(&r18, &dateFormat, 1);
}

// Returns 0 with a valid time, -1 on a link error and -2 when the clock holds no valid date. With
// a controller the parts come from R11 onwards and the seconds are reported as 0.
int CLinkbox::GetRTC(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::uint16_t& hour,
                     std::uint16_t& minute, std::uint16_t& second)
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator) {
        std::uint16_t clock[6] = {};
        const int result = mfi_SimResult(LinkSimulator()->SimGetRTC(mi_Port, clock));
        if (result != 0)
            return result;
        year = clock[0], month = clock[1], day = clock[2];
        hour = clock[3], minute = clock[4], second = clock[5];
    } else {
        tagPLCDev words[6];
        SetPLCdevices(words, 'R', 11, 6);
        int values[6] = {};
        if (GetWordDevices(words, values, 6) != 0)
            return -1;
        // The mask undoes the sign extension of GetWordDevices. A stored 34 gives 2024; a stored 0
        // gives 1990, which the range check below turns into -2.
        year = std::uint16_t((values[0] & 0xFFFF) + 1990);
        month = std::uint16_t(values[1] & 0xFFFF);
        day = std::uint16_t(values[2] & 0xFFFF);
        hour = std::uint16_t(values[3] & 0xFFFF);
        minute = std::uint16_t(values[4] & 0xFFFF);
        second = 0;
    }
    // A year out of range leaves the values as read, while a bad month, day or time below is
    // replaced by 1 January 1998, 00:00. Both return -2, so the year tells the caller which case
    // it was.
    if (year < 1998 || year > 2053)
        return -2;
    if (!validDate(year, month, day, hour, minute, second)) {
        year = 1998, month = 1, day = 1, hour = 0, minute = 0, second = 0;
        return -2;
    }
    return 0;
}

int CLinkbox::ReadLCDbuffer(std::uint8_t* buffer, int bufferSize)
{
    // Read into a buffer of the largest size any controller sends, then hand
    // the caller no more than its own buffer holds.
    std::array<std::uint8_t, kLcdBufferMax> lcd;
    // The blanks must be there before the read: the simulator route reports the full size even if
    // it filled fewer bytes.
    lcd.fill(' ');
    // Remembered so that a failure on a closed port leaves the caller's buffer untouched.
    const bool wasOpen = !mfb_Closed();
    const int size = mfi_ReadLCDInto(lcd.data());
    if (size < 0) {
        // A failed read from a controller leaves a blank text behind.
        if (wasOpen && !mb_Simulator)
            std::memset(buffer, ' ', size_t(std::clamp(bufferSize, 0, mfi_ControllerLcdSize())));
        return -1;
    }
    // Copies the smaller of the two sizes: 48 bytes read into a buffer of 100 leave its last 52
    // unchanged, and a negative size copies nothing.
    std::memcpy(buffer, lcd.data(), size_t(std::clamp(bufferSize, 0, size)));
    return 0;
}

// Returns the number of bytes read, or -1. The buffer must hold kLcdBufferMax bytes, since the
// simulator route is given no size.
int CLinkbox::mfi_ReadLCDInto(std::uint8_t* buffer)
{
    if (mfb_Closed())
        return -1;
    if (mb_Simulator) {
        const int result = mfi_SimResult(LinkSimulator()->SimReadLCDbuffer(mi_Port, buffer));
        if (result != 0)
            return -1;
        // 70 or 72 bytes by the loaded program's controller type; the rest
        // of the buffer stays blank.
        return kLcdBufferMax;
    }
    const bool firstSeries = !mfb_SecondSeries();
    const int size = mfi_ControllerLcdSize();
    if (mfi_SendDataRequest(QByteArray(1, char(0x32)), size + 6, buffer, size) != 0)
        return -1;
    // Replaces codes outside the accepted set with spaces. The first series keeps 32 to 125. The
    // second keeps 128 to 191 whole and drops only the listed codes elsewhere, so 126 is blanked
    // on the first series and kept on the second.
    for (int i = 0; i < size; ++i) {
        const std::uint8_t c = buffer[i];
        bool blank = false;
        if (firstSeries)
            blank = c < 32 || c > 125;
        else if (c < 128 || c > 191)
            blank = c < 32 || c == 127 || c == 208 || c == 215 || c == 216 || c == 240 || c == 247 ||
                    c == 248 || c == 255;
        if (blank)
            buffer[i] = ' ';
    }
    return size;
}

int CLinkbox::mfi_ControllerLcdSize() const
{
    return mfb_SecondSeries() ? 48 : 40;
}

// The version is the low ten bits of R2 in hundredths, so 215 means 2.15. A failed read returns 0,
// with the link error recorded.
int CLinkbox::GetFwVersion()
{
    const tagPLCDev r2{'R', 2};
    int value = 0;
    if (GetWordDevices(&r2, &value, 1) != 0)
        return 0;
    return value & 0x3FF;
}

namespace {

// The address goes out as three bytes, low byte first: 0x012345 becomes 45 23 01. Higher address
// bits are dropped.
QByteArray addressPayload(char command, std::uint32_t address, int count)
{
    QByteArray payload;
    payload.append(command);
    payload.append(char(address & 0xFF));
    payload.append(char((address >> 8) & 0xFF));
    payload.append(char((address >> 16) & 0xFF));
    payload.append(char(count));
    return payload;
}

} // namespace

// Gate for the service commands, which go only to a real controller. Returns 0 to go on, -1 with a
// link error for a closed port, and 1 for the simulator, which records no error. Callers pass a
// nonzero result on unchanged.
int CLinkbox::mfi_ServiceRefusal()
{
    if (mfb_Closed())
        return -1;
    return mb_Simulator ? 1 : 0;
}

int CLinkbox::UltraRead(std::uint32_t address, int count, std::uint8_t* destination)
{
    if (const int refused = mfi_ServiceRefusal())
        return refused;
    if (count < 1 || count > 245)
        return 2;
    return mfi_SendDataRequest(addressPayload(0x00, address, count), count + 10, destination, count);
}

int CLinkbox::UltraWrite(std::uint32_t address, int count, const std::uint8_t* source)
{
    if (const int refused = mfi_ServiceRefusal())
        return refused;
    // The five bytes from addressPayload and 245 data bytes make exactly the 250 a frame can
    // carry.
    if (count < 1 || count > 245)
        return 2;
    QByteArray payload = addressPayload(0x01, address, count);
    payload.append(reinterpret_cast<const char*>(source), count);
    return mfi_SendCommand(payload);
}

int CLinkbox::ManufactoryShipment(int count, const std::uint8_t* source)
{
    if (const int refused = mfi_ServiceRefusal())
        return refused;
    // The limit is higher than in UltraWrite because only two bytes precede the data: 2 + 248 =
    // 250.
    if (count < 1 || count > 248)
        return 2;
    QByteArray payload;
    payload.append(char(0x02));
    payload.append(char(count));
    payload.append(reinterpret_cast<const char*>(source), count);
    return mfi_SendCommand(payload);
}

// Accepts 9600, 19200 and 38400, sent as codes 0, 1 and 2. Any other rate returns 2 and sends
// nothing.
int CLinkbox::ChangeBaud(unsigned baud)
{
    if (const int refused = mfi_ServiceRefusal())
        return refused;
    int code = -1;
    if (baud == 9600)
        code = 0;
    else if (baud == 19200)
        code = 1;
    else if (baud == 38400)
        code = 2;
    if (code < 0)
        return 2;
    // Only the controller changes its rate; the port keeps its own.
    QByteArray payload;
    payload.append(char(0x10));
    payload.append(char(code));
    return mfi_SendCommand(payload);
}

int CLinkbox::Adjustment30sec()
{
    if (const int refused = mfi_ServiceRefusal())
        return refused;
    return mfi_SendCommand(QByteArray(1, char(0x16)));
}

int CLinkbox::RSDaylightSaving()
{
    if (const int refused = mfi_ServiceRefusal())
        return refused;
    return mfi_SendCommand(QByteArray("\x17\x01", 2));
}

// Looks up the input and output counts by type: type 2 gives 12 and 8. A type outside 0 to 9 gives
// 0 and 0 instead of reading past the table.
void CLinkbox::mf_CalcNumIO(int type, int* inputs, int* outputs)
{
    static constexpr int table[10][2] = {{4, 2}, {6, 4}, {12, 8}, {8, 6}, {12, 6},
                                         {8, 10}, {15, 9}, {19, 9}, {15, 13}, {6, 4}};
    const bool known = type >= 0 && type <= 9;
    *inputs = known ? table[type][0] : 0;
    *outputs = known ? table[type][1] : 0;
}
