#pragma once
// The display and messaging records of a program read back from a
// controller, as the blocks take them over. Code generation owns the decoded
// objects and installs the reader; without one a copy takes only the base
// part.
#include "model/compareinput.h"
#include "model/rtcrowinfo.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CMidBlockItem;

struct ZNTDecodedDisplay {
    bool item = false; // an item of a control-display screen
    _compareInput word;
    unsigned x = 1, y = 1, length = 1, lg = 1;
    unsigned userOption = 0, textProperty = 0, flicker = 10, scroll = 10;
    unsigned ratio = 1, level = 0, stime = 1;
    int gmax = 1, gmin = 1;
    int option = 1, specialKey = 1, barGraph = 0;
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

namespace kal::display {

struct ZNTDecodedReaders {
    std::function<bool(const CMidBlockItem*, ZNTDecodedDisplay&)> display;
    std::function<bool(const CMidBlockItem*, ZNTDecodedCallDetect&)> callDetect;
    std::function<bool(const CMidBlockItem*, ZNTDecodedSmr&)> smr;
    std::function<bool(const CMidBlockItem*, ZNTDecodedSms&)> sms;
    std::function<bool(const CMidBlockItem*, ZNTDecodedTimeSwitch&)> timeSwitch;
};
ZNTDecodedReaders& DecodedReaders();

} // namespace kal::display
