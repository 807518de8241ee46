#pragma once
// The 256-byte header in front of a program's code area, described once:
// where each setting lies and how wide it is. The encoder writes it (the
// link-device table its station and link memory), the decoder and the
// records read back take their settings from it, the online layer presets
// its port and GSM bytes before a pass, and the link reads and patches a
// stored program's fields at the same addresses, all by name.
// Words are 16 bits, low byte first; a byte not named here is zero.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace kal {

// A setting's first byte in the header and its width in bytes.
struct HeaderField {
    int at;
    int size;
};

namespace header {
inline constexpr int kSize = 256;
inline constexpr HeaderField kSum{0x00, 2}; // over bytes 2.. and the code area
inline constexpr HeaderField kFormat{0x02, 2};
inline constexpr HeaderField kRecordCount{0x04, 2};
inline constexpr HeaderField kStamp{0x06, 6};
inline constexpr HeaderField kName{0x0C, 32}; // no terminator when full
inline constexpr HeaderField kSummerRule{0x2C, 1}; // 0 off, else the rule + 1
inline constexpr HeaderField kSummerStartMonth{0x2D, 1};
inline constexpr HeaderField kSummerStartDay{0x2E, 1};
inline constexpr HeaderField kSummerEndMonth{0x2F, 1};
inline constexpr HeaderField kSummerEndDay{0x30, 1};
inline constexpr HeaderField kSummerShift{0x31, 1};
inline constexpr HeaderField kPassword{0x32, 2};
inline constexpr HeaderField kModemDelay{0x34, 1};
inline constexpr HeaderField kModemInit{0x35, 64};
inline constexpr HeaderField kDisplayPasswords{0x77, 6}; // a word per level 1..3, 0xFFFF none
inline constexpr HeaderField kPortSettings{0x7D, 2};
inline constexpr HeaderField kFixed{0x7F, 2}; // always 2, 3
inline constexpr HeaderField kStation{0x82, 1};
inline constexpr HeaderField kGsmPin{0x83, 5}; // the GSM modem's PIN, packed
inline constexpr HeaderField kRemoteAccess{0x88, 1};
inline constexpr HeaderField kSmsAddresses{0x89, 80}; // five 16-byte address fields
inline constexpr HeaderField kSmsValidity{0xD9, 1};
inline constexpr HeaderField kRadioClockInput{0xDA, 1};
inline constexpr HeaderField kRadioClockOn{0xDB, 1};
inline constexpr HeaderField kRadioClockOffset{0xDC, 1};
inline constexpr HeaderField kLinkMemory{0xDE, 1};
inline constexpr HeaderField kAnalogInputs{0xDF, 5}; // a nibble per input 1..8, then the scale
inline constexpr HeaderField kCopyProtect{0xE4, 1}; // in bit 1
inline constexpr HeaderField kSummerHour{0xE5, 1};
inline constexpr HeaderField kOption1{0xE6, 1};
inline constexpr HeaderField kOption2{0xE7, 2};
inline constexpr HeaderField kOption3{0xE9, 1};
inline constexpr HeaderField kOptionFlags{0xEA, 1}; // bit 0 the PIN in quotes, bit 1 no menu keys
inline constexpr HeaderField kOption5{0xEB, 1};

// The bytes from the first field's start to the last field's end, as one.
constexpr HeaderField Through(HeaderField first, HeaderField last)
{
    return {first.at, last.at + last.size - first.at};
}
// The radio-clock settings, patched into a stored program together.
inline constexpr HeaderField kRadioClock = Through(kRadioClockInput, kRadioClockOffset);

inline constexpr int kAddressFieldSize = 16;
inline constexpr std::uint8_t kNoMenuKeys = 0x02;
} // namespace header

// The program's password in the header: 0xFFFF for none. The first series
// takes 0..9999, the second 0..19999, where 10000 and above also protect
// the program against reading.
inline constexpr unsigned kHighestFirstSeriesPassword = 9999;
inline constexpr unsigned kReadProtectingPassword = 10000;
constexpr unsigned HighestPassword(bool secondSeries) { return secondSeries ? 19999 : kHighestFirstSeriesPassword; }

using HeaderAddressFields = std::array<std::array<std::uint8_t, header::kAddressFieldSize>, 5>;

// What the analog inputs' field holds: the kind of each input 1..8 (0
// voltage, 1 and 2 temperature) and the temperature scale.
struct AnalogInputConfig {
    std::array<int, 8> kinds{};
    int scale = 0;
};
// The field keeps two kinds to a byte, the odd input in the low nibble, and
// the scale in its fifth byte.
constexpr AnalogInputConfig UnpackAnalogInputs(const std::uint8_t* field)
{
    AnalogInputConfig config;
    for (std::size_t k = 0; k < 4; ++k) {
        config.kinds[2 * k] = field[k] & 0x0F;
        config.kinds[2 * k + 1] = field[k] >> 4;
    }
    config.scale = field[4];
    return config;
}
constexpr void PackAnalogInputs(const AnalogInputConfig& config, std::uint8_t* field)
{
    for (std::size_t k = 0; k < 4; ++k)
        field[k] = std::uint8_t((config.kinds[2 * k] & 0x0F) | (config.kinds[2 * k + 1] & 0x0F) << 4);
    field[4] = std::uint8_t(config.scale & 0xFF);
}

// A program header read by setting.
class HeaderView {
public:
    explicit HeaderView(const std::uint8_t* bytes) : m_bytes(bytes) {}

    const std::uint8_t* at(HeaderField f) const { return m_bytes + f.at; }
    unsigned byte(HeaderField f) const { return m_bytes[f.at]; }
    // Word `index` of a field of words.
    unsigned word(HeaderField f, int index = 0) const
    {
        const std::uint8_t* p = m_bytes + f.at + 2 * index;
        return unsigned(p[0]) | unsigned(p[1]) << 8;
    }
    template <std::size_t N> void copyTo(HeaderField f, std::array<std::uint8_t, N>& out) const
    {
        static_assert(N > 0);
        std::memcpy(out.data(), at(f), std::min<std::size_t>(N, std::size_t(f.size)));
    }

    // The settings the records of a program read back take from it.
    std::array<std::uint16_t, 3> displayPasswords() const
    {
        return {std::uint16_t(word(header::kDisplayPasswords, 0)), std::uint16_t(word(header::kDisplayPasswords, 1)),
                std::uint16_t(word(header::kDisplayPasswords, 2))};
    }
    // The SMS centres for mobile phones and for e-mail, then telephone
    // numbers 1 to 3.
    HeaderAddressFields smsAddresses() const
    {
        HeaderAddressFields fields;
        for (std::size_t i = 0; i < fields.size(); ++i)
            std::memcpy(fields[i].data(), at(header::kSmsAddresses) + header::kAddressFieldSize * i, header::kAddressFieldSize);
        return fields;
    }
    unsigned smsValidity() const { return byte(header::kSmsValidity); }
    // The kind of analog input `n` (1..8): 0 voltage, 1 and 2 temperature.
    int analogInputKind(int n) const { return UnpackAnalogInputs(at(header::kAnalogInputs)).kinds[std::size_t(n - 1)]; }

private:
    const std::uint8_t* m_bytes;
};

// A program header written by setting.
class HeaderWriter : public HeaderView {
public:
    explicit HeaderWriter(std::uint8_t* bytes) : HeaderView(bytes), m_out(bytes) {}

    void clear() { std::memset(m_out, 0, header::kSize); }
    void setByte(HeaderField f, unsigned value) { m_out[f.at] = std::uint8_t(value & 0xFF); }
    void setWord(HeaderField f, unsigned value, int index = 0)
    {
        std::uint8_t* p = m_out + f.at + 2 * index;
        p[0] = std::uint8_t(value & 0xFF);
        p[1] = std::uint8_t((value >> 8) & 0xFF);
    }
    // The first `n` bytes of the field, `n` at most its width.
    void setBytes(HeaderField f, const void* from, std::size_t n)
    {
        std::memcpy(m_out + f.at, from, std::min(n, std::size_t(f.size)));
    }
    template <std::size_t N> void setBytes(HeaderField f, const std::array<std::uint8_t, N>& from)
    {
        setBytes(f, from.data(), N);
    }
    void setDisplayPasswords(const std::array<std::uint16_t, 3>& words)
    {
        for (int level = 0; level < 3; ++level)
            setWord(header::kDisplayPasswords, words[std::size_t(level)], level);
    }
    void setSmsAddresses(const HeaderAddressFields& fields)
    {
        for (std::size_t i = 0; i < fields.size(); ++i)
            std::memcpy(m_out + header::kSmsAddresses.at + header::kAddressFieldSize * i, fields[i].data(),
                        header::kAddressFieldSize);
    }

private:
    std::uint8_t* m_out;
};

// The header bytes the caller presets before a pass and the pass keeps: the
// port's settings word and, for a GSM modem on a second-series controller,
// its PIN, the remote-access byte and the option flags.
struct HeaderPresets {
    std::array<std::uint8_t, 2> port{};
    std::array<std::uint8_t, 5> gsmPin{};
    std::uint8_t remoteAccess = 0;
    std::uint8_t flags = 0;

    static HeaderPresets ReadFrom(const HeaderView& h)
    {
        HeaderPresets p;
        h.copyTo(header::kPortSettings, p.port);
        h.copyTo(header::kGsmPin, p.gsmPin);
        p.remoteAccess = std::uint8_t(h.byte(header::kRemoteAccess));
        p.flags = std::uint8_t(h.byte(header::kOptionFlags));
        return p;
    }
    void writePort(HeaderWriter& h) const { h.setBytes(header::kPortSettings, port); }
    void writeGsm(HeaderWriter& h) const
    {
        h.setByte(header::kRemoteAccess, remoteAccess);
        h.setByte(header::kOptionFlags, flags);
        h.setBytes(header::kGsmPin, gsmPin);
    }
};

} // namespace kal
