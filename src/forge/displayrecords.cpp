// Records of the LCD screens of the second series' display manager.
#include "forge/blockrecords.h"
#include "forge/devicerefs.h"
#include "forge/recordframe.h"
#include "forge/recordlayout.h"
#include "forge/recordreader.h"
#include "kinds/typecodes.h"
#include "model/controldisplay.h"

namespace kal::forge {

namespace {

using enum FieldType;

// A screen's key group: OK to Left under code 0x44, IN1 to IN8 under 0x41;
// no key (166) an empty group.
DevRef KeyRef(qint64 key)
{
    if (key >= 150 && key <= 157)
        return ConstRef(0x44, int(key) - 149);
    if (key >= 158 && key <= 165)
        return ConstRef(0x41, int(key) - 157);
    return {};
}

// Programs hold no other group, and a key code the screen's dialog does not
// offer could not be shown or written back, so any other group is not
// understood.
bool ScreenKey(const std::uint8_t* group, qint64& key)
{
    const unsigned number = ImageWord(group + 1);
    if (group[0] == 0 && number == 0) {
        key = 166;
        return true;
    }
    if (number < 1 || number > 8 || (group[0] != 0x44 && group[0] != 0x41))
        return false;
    key = group[0] == 0x44 ? int(number) + 149 : int(number) + 157;
    return true;
}

constexpr RefCodec kScreenKeys{KeyRef, ScreenKey};

// Four groups of six bytes: the key, then the screen it leads to.
constexpr RecordField<ControlDisplayValues> kScreenFields[] = {
    RefField(7, &ControlDisplayValues::keys, 0, kScreenKeys).ComparedLowWord(6),
    ElementField(10, Sibling, &ControlDisplayValues::targets, 0).ComparedLowWord(2),
    RefField(13, &ControlDisplayValues::keys, 1, kScreenKeys).ComparedLowWord(7),
    ElementField(16, Sibling, &ControlDisplayValues::targets, 1).ComparedLowWord(3),
    RefField(19, &ControlDisplayValues::keys, 2, kScreenKeys).ComparedLowWord(8),
    ElementField(22, Sibling, &ControlDisplayValues::targets, 2).ComparedLowWord(4),
    RefField(25, &ControlDisplayValues::keys, 3, kScreenKeys).ComparedLowWord(9),
    ElementField(28, Sibling, &ControlDisplayValues::targets, 3).ComparedLowWord(5),
    Field(31, Tail, &ControlDisplayValues::displayCount),
};

// The screen's count of displays, whether it is the first screen, and its
// displays, three bytes each.
constexpr int kScreenDisplays = 10;

int ScreenEncode(const ControlDisplayValues& v, RecordBuilder& r, EncodeContext&, int length)
{
    r.byte(31, v.displayCount + (v.firstScreen == int(v.head.number) ? 0x80 : 0));
    int at = length;
    for (size_t i = 0; i < v.displays.size() && i < kScreenDisplays && v.displays[i].first != 0; ++i) {
        r.byte(at, 0x43);
        r.word(at + 1, v.displays[i].second << 8 | v.displays[i].first);
        at += 3;
    }
    return at;
}

int ScreenDecode(const RecordReader& rec, CMidFunc<ControlDisplayValues>& m)
{
    ControlDisplayValues& v = m.mv;
    if ((rec.length - 32) % 3 != 0)
        return 11;
    v.displayCount = rec.byte(31) & 0x7F;
    // A screen counts no more displays than its row of the table holds.
    if (v.displayCount > CZNTControlDisplay::kCells)
        return 11;
    v.firstScreen = rec.byte(31) & 0x80 ? int(rec.own()) : 0;
    for (int at = 32; at + 3 <= rec.length && v.displays.size() < kScreenDisplays; at += 3)
        v.displays.emplace_back(rec.byte(at + 1), rec.byte(at + 2));
    return 0;
}

constexpr RecordLayout<ControlDisplayValues> kScreen[] = {
    {TypeCode::ControlDisplay, 35, 32, 0, kScreenFields, {ScreenEncode, ScreenDecode}, SeriesScope::SecondOnly},
};

} // namespace

template <> std::span<const RecordLayout<ControlDisplayValues>> LayoutsOf() { return kScreen; }

int EncCONTROLDISPLAY(const ControlDisplayValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    return EncodeRecord(kScreen[0], v, ctx, dest);
}

} // namespace kal::forge
