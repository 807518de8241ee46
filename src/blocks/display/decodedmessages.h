#pragma once
// The display and messaging records of a program read back from a
// controller, as the blocks take them over. Code generation owns the decoded
// objects; the program's services hold a reader of them
// (`CZNTServices::mp_DecodedMessages`). Without one a copy takes only the
// base part.
#include "model/compareinput.h"
#include "model/rtcrowinfo.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CMidBlockItem;
class CZNTBlockItem;

struct ZNTDecodedDisplay {
    bool item = false; // an item of a control-display screen
    _compareInput word;
    unsigned x = 1, y = 1, length = 1, lg = 1;
    unsigned userOption = 0, textProperty = 0, flicker = 10, scroll = 10;
    unsigned ratio = 1, level = 0, stime = 1;
    int gmax = 1, gmin = 1;
    int option = 1, specialKey = 1, barGraph = 0;
    bool setTime = false; // shows the set time of a time-switch row
    unsigned patternWidth = 0; // characters of the value's pattern; 0 not known
    QByteArray text;
    std::array<std::uint16_t, 3> passwords{0xFFFF, 0xFFFF, 0xFFFF};
};

struct ZNTDecodedCallDetect {
    int retentive = 0, acknowledge = 0, maintenance = 0;
    QByteArray phone;
};

struct ZNTDecodedSmr {
    int retentive = 0, acknowledge = 0, maintenance = 0, wordOutput = 0;
    int minValue = -32768, maxValue = 32767, validity = 167;
    QByteArray phone, bitOn, bitOff, wordChange;
};

struct ZNTDecodedSms {
    QByteArray email;
    int destination = 1;
    unsigned validity = 167;
    std::array<std::array<std::uint8_t, 16>, 5> address{};
};

struct ZNTDecodedTimeSwitch {
    int maintenance = 0;
    std::vector<std::unique_ptr<CZNTrtcRowInfo>> rows;
};

// Each reads the decoded object's record; FALSE when the object is not of
// the kind.
class CZNTDecodedMessageReader {
public:
    virtual ~CZNTDecodedMessageReader() = default;
    virtual bool mfb_ReadDisplay(const CMidBlockItem* item, ZNTDecodedDisplay& out) = 0;
    virtual bool mfb_ReadCallDetect(const CMidBlockItem* item, ZNTDecodedCallDetect& out) = 0;
    virtual bool mfb_ReadSmr(const CMidBlockItem* item, ZNTDecodedSmr& out) = 0;
    virtual bool mfb_ReadSms(const CMidBlockItem* item, ZNTDecodedSms& out) = 0;
    virtual bool mfb_ReadTimeSwitch(const CMidBlockItem* item, ZNTDecodedTimeSwitch& out) = 0;
};

namespace kal::display {

// The reader of the program `block` belongs to; null when it has none.
CZNTDecodedMessageReader* DecodedReaderOf(const CZNTBlockItem& block);

} // namespace kal::display
