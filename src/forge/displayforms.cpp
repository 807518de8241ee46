// Records of the display block: a first-series record (kind 12) or a
// second-series one (kind 34); an item of a display-manager screen is a
// second-series record without its pin. Both keep the column and the row at
// 10 and 11 and compare the value they show; the rest is the form the first
// series' format byte or the second series' mode word at 12 names: a value,
// the set time of a time-switch row, a bar graph, the date or the time, or a
// text. Each form's encoder, decoder and comparison sit together below.
#include "blocks/display/decodedmessages.h"
#include "blocks/display/displaylimits.h"
#include "forge/blockrecords.h"
#include "forge/blockvalues.h"
#include "forge/decoderecords.h"
#include "forge/devicerefs.h"
#include "forge/recordframe.h"
#include "forge/recordlayout.h"
#include "forge/recordreader.h"
#include "kinds/typecodes.h"
#include "model/comninput.h"

namespace kal::forge {

namespace {

using enum FieldType;
using DisplayMid = CMidFunc<DisplayValues>;

bool Named(const _compareInput& word) { return word.mi_SourceType != 0 || word.mi_SourceNo != 0; }
bool DateOrTime(const DisplayValues& v) { return v.textDateTime == 1 || v.textDateTime == 2; }

// Ratio code of a displayed value: 1, 10, 100, 1000; others by series.
int RatioCode(unsigned ratio, int other)
{
    switch (ratio) {
    case 1: return 1;
    case 10: return 2;
    case 100: return 3;
    case 1000: return 4;
    default: return other;
    }
}

// An analog input of the second series that measures a temperature (its
// kind in the header's analog configuration 1 or 2): its value shows four
// digits.
bool TemperatureInput(const _compareInput& word, const HeaderView& header, int series)
{
    const int n = word.mi_SourceNo;
    if (series != 1 || word.mi_SourceType != 'I' || n < 1 || n > 8)
        return false;
    const int kind = header.analogInputKind(n);
    return kind == 1 || kind == 2;
}

// The characters of the pattern a display block built from the record shows
// its value in, as its dialog gives it: the set time of a time-switch row,
// else the pattern of the value's kind and ratio. 0 while the value names a
// block the second pass has still to resolve.
unsigned ValuePatternWidth(const ZNTDecodedDisplay& shown, const HeaderView& header, int series)
{
    const _compareInput& word = shown.word;
    if (word.mi_SourceType == int(kLetterParameter))
        return 0;
    if (shown.setTime)
        return kal::display::kTimePatternWidth;
    CZNTComnInput patterns;
    patterns.mb_FourDigits = TemperatureInput(word, header, series) ? 1 : 0;
    return unsigned(patterns.mfC_GetDispFormatStr(word.mi_Value, int(shown.ratio), series).size());
}

// What a display block built from the record would hold must be something
// its dialog on the controller's series could set, and a value display
// names what it shows. Nothing that writes programs writes other records,
// so one that does is not understood.
int SettableDisplay(const CMidFuncDisplay& m)
{
    ZNTDecodedDisplay shown;
    ReadDecoded(&m, shown);
    return kal::display::DisplayIsSettable(shown, ImageSeries(m)) ? 0 : 11;
}
// The same of a display that shows a value, whose pattern's width may hang
// on the kind of analog input the program's `header` gives.
int SettableValueDisplay(const CMidFuncDisplay& m, const HeaderView& header)
{
    ZNTDecodedDisplay shown;
    ReadDecoded(&m, shown);
    shown.patternWidth = ValuePatternWidth(shown, header, ImageSeries(m));
    return Named(m.mv.word) && kal::display::DisplayIsSettable(shown, ImageSeries(m)) ? 0 : 11;
}

// The display object: an item of a screen numbered past 1000, which builds
// it without pins; it keeps the display passwords of the program's header.
DisplayMid* MakeDisplay(const RecordReader& rec)
{
    const bool item = rec.kind() == 34 && (ImageWord(rec.r + 12) & 1) != 0;
    auto* m = new CMidFuncDisplay(rec.id, rec.own() + (item ? 1000 : 0));
    m->mi_ImageType = rec.d.mfi_GetPLCType();
    m->mw_Password = rec.header.displayPasswords();
    return m;
}

// ----- The first series: the format byte holds the form and the option
// (0x40); the pin is always written.

bool FirstShowsValue(const DisplayValues& v) { return v.wordWired; }

// A value: 0x80 and, for a gain's value, the ratio code; its input at 13.
int FirstValueEncode(const DisplayValues& v, RecordBuilder& r, int option)
{
    r.byte(12, 0x80 + option + (v.word.mi_Value == 7 ? RatioCode(v.ratio, 4) : 0));
    r.input(13, v.word);
    return 16;
}
int FirstValueDecode(const RecordReader& rec, CMidFuncDisplay& m)
{
    rec.input(&m, 13, 1, m.mv.word);
    m.mv.wordWired = m.mv.word.mi_SourceType != 0;
    return SettableValueDisplay(m, rec.header);
}
// A gain's value is compared by the ratio the record carries, and by nothing
// else.
int FirstValueCompare(const DisplayValues& mid, const DisplayValues& block)
{
    if (mid.word.mi_Value == 7)
        return Diff().eq(mid.ratio, block.ratio, 4);
    return Diff().flag(mid.option, block.option, 7);
}

// The date (0x90) or the time (0x98).
int FirstDateTimeEncode(const DisplayValues& v, RecordBuilder& r, int option)
{
    r.byte(12, (v.textDateTime == 1 ? 0x90 : 0x98) + option);
    return 13;
}
int FirstDateTimeDecode(CMidFuncDisplay& m, int format)
{
    m.mv.textDateTime = format & 0x08 ? 2 : 1;
    return SettableDisplay(m);
}
int FirstDateTimeCompare(const DisplayValues& mid, const DisplayValues& block)
{
    return Diff().eq(mid.textDateTime, block.textDateTime, 5).flag(mid.option, block.option, 7);
}

// A text: its length, then its characters from 13.
int FirstTextEncode(const DisplayValues& v, RecordBuilder& r)
{
    const QByteArray text = RightTrimmed(v.text);
    r.byte(12, int(text.size()));
    r.bytes(13, text);
    return 13 + int(text.size());
}
int FirstTextDecode(const RecordReader& rec, CMidFuncDisplay& m, int format)
{
    const int n = format & 0x3F;
    if (13 + n > rec.length)
        return 11;
    m.mv.text = QByteArray(reinterpret_cast<const char*>(rec.r + 13), n);
    return SettableDisplay(m);
}
int FirstTextCompare(const DisplayValues& mid, const DisplayValues& block)
{
    return Diff().eq(mid.textDateTime, block.textDateTime, 5).eq(mid.text, RightTrimmed(block.text), 5);
}

int FirstEncode(const DisplayValues& v, RecordBuilder& r, EncodeContext&, int)
{
    r.pin(7, v.in);
    const int option = v.option ? 0x40 : 0;
    if (FirstShowsValue(v))
        return FirstValueEncode(v, r, option);
    return DateOrTime(v) ? FirstDateTimeEncode(v, r, option) : FirstTextEncode(v, r);
}

int FirstDecode(const RecordReader& rec, DisplayMid& base)
{
    auto& m = static_cast<CMidFuncDisplay&>(base);
    rec.pin(&m, 7, 0, m.mv.in);
    const int format = rec.byte(12);
    m.mi_FormatBits = format & 0x3F;
    if (!(format & 0x80))
        return FirstTextDecode(rec, m, format);
    m.mv.option = (format >> 6) & 1;
    return format & 0x10 ? FirstDateTimeDecode(m, format) : FirstValueDecode(rec, m);
}

int FirstCompare(const DisplayValues& mid, const DisplayValues& block)
{
    if (mid.word.mi_Value == 7 || Named(mid.word))
        return FirstValueCompare(mid, block);
    return mid.textDateTime == 0 ? FirstTextCompare(mid, block) : FirstDateTimeCompare(mid, block);
}

// ----- The second series: the mode word holds the form, bit 0 for an item of
// a screen, and the key combination's protection level (0x4000 and the level
// at bit 11).

// An item shows a value when it names a block or an input.
bool SecondShowsValue(const DisplayValues& v)
{
    return v.inDisplayManager() ? v.word.mi_SourceType == 'B' || v.word.mi_SourceType == 'I' : v.wordWired;
}

int ModeBits(const DisplayValues& v)
{
    const int level = v.keyCombination == 1 ? int(v.level) << 11 | 0x4000 : 0;
    return level + (v.inDisplayManager() ? 1 : 0);
}

// The value a second-series record shows, at 14: an item's is a plain
// reference, the others' a word input of pin 1.
_compareInput ItemValue(const std::uint8_t* ref)
{
    unsigned n = ImageWord(ref + 1);
    if (n >= 401 && n <= 500)
        n -= 300;
    if (ref[0] == 0x61)
        return {'I', int(n), 8};
    return {int(kLetterParameter), int(n), ref[0]};
}
void ReadValue(const RecordReader& rec, CMidFuncDisplay& m, bool item)
{
    if (item)
        m.mv.word = ItemValue(rec.r + 14);
    else
        rec.input(&m, 14, 1, m.mv.word);
    m.mv.wordWired = !item && m.mv.word.mi_SourceType != 0;
}

// The key combination and its level, compared where the key check applies.
Diff& CompareKey(Diff& d, const DisplayValues& mid, const DisplayValues& block, int levelCode)
{
    d.flag(mid.keyCombination, block.keyCombination, 5);
    return mid.keyCombination == 1 ? d.eq(mid.level, block.level, levelCode) : d;
}

// The set time of a time-switch row (0xA0): the row at 14, the time switch's
// block number at 15.
int SetTimeEncode(const DisplayValues& v, RecordBuilder& r, int bits)
{
    r.word(12, 0xA0 + bits);
    r.byte(14, int(v.stime) + 2);
    r.word(15, ControllerBlockNumber(v.word.mi_SourceNo));
    return 17;
}
int SetTimeDecode(const RecordReader& rec, CMidFuncDisplay& m, unsigned mode, bool item)
{
    // Any bit above the row's form means the key check, not bit 14 alone:
    // the level in bits 11..12 may come without it.
    const bool key = (mode >> 8) != 0;
    m.mv.keyCombination = key ? 1 : 0;
    m.mv.level = key ? (mode >> 11) & 3 : 1;
    ReadValue(rec, m, item);
    m.mv.stime = unsigned(rec.byte(14) - 2);
    return SettableValueDisplay(m, rec.header);
}
int SetTimeCompare(const DisplayValues& mid, const DisplayValues& block)
{
    Diff d;
    return CompareKey(d, mid, block, 6).eq(mid.stime, block.stime, 7);
}

// A bar graph (0x8080 and its length at bit 8): the value at 14, then its
// highest and lowest as numbers at 17 and 20. It has no key check: the bits
// above its length are not a protection level.
int BarGraphEncode(const DisplayValues& v, RecordBuilder& r, int bits)
{
    r.word(12, 0x8080 + (int(v.barLength) << 8) + bits);
    r.input(14, v.word);
    r.byte(17, kConstNumber);
    r.word(18, v.gmax);
    r.byte(20, kConstNumber);
    r.word(21, v.gmin);
    return 23;
}
int BarGraphDecode(const RecordReader& rec, CMidFuncDisplay& m, unsigned mode, bool item)
{
    DisplayValues& v = m.mv;
    v.barGraph = 1;
    v.keyCombination = 0;
    v.level = 1;
    ReadValue(rec, m, item);
    if (rec.length < 23)
        return 11;
    v.gmax = ImageSigned(rec.r + 18);
    v.gmin = ImageSigned(rec.r + 21);
    v.barLength = (mode >> 8) & 0x0F;
    return SettableValueDisplay(m, rec.header);
}
Diff& BarGraphCompare(Diff& d, const DisplayValues& mid, const DisplayValues& block)
{
    return d.eq(mid.gmin, block.gmin, 7).eq(mid.gmax, block.gmax, 8).eq(mid.barLength, block.barLength, 9);
}

// A value (0x80 and its ratio code at bit 8), at 14.
int ValueEncode(const DisplayValues& v, RecordBuilder& r, int bits)
{
    r.word(12, 0x80 + (RatioCode(v.ratio, 1) << 8) + bits);
    r.input(14, v.word);
    return 17;
}
int ValueDecode(const RecordReader& rec, CMidFuncDisplay& m, unsigned mode, bool item)
{
    ReadValue(rec, m, item);
    static constexpr unsigned kRatio[] = {1, 1, 10, 100, 1000};
    const unsigned code = (mode >> 8) & 7;
    m.mv.ratio = code <= 4 ? kRatio[code] : 1;
    return SettableValueDisplay(m, rec.header);
}
// A value or a bar graph. An item of a screen that shows an analog input
// keeps only its bar graph: no key check, ratio or passwords.
bool ScreenItemOfAnAnalogInput(const DisplayValues& mid)
{
    return Named(mid.word) && mid.inDisplayManager() && mid.word.mi_Value == 8;
}
int ValueCompare(const DisplayValues& mid, const DisplayValues& block)
{
    Diff d;
    if (ScreenItemOfAnAnalogInput(mid)) {
        d.flag(mid.barGraph, block.barGraph, 6);
        return mid.barGraph == 1 ? BarGraphCompare(d, mid, block) : d;
    }
    d.flag(mid.keyCombination, block.keyCombination, 5).flag(mid.barGraph, block.barGraph, 6);
    if (mid.keyCombination == 1)
        return d.eq(mid.level, block.level, 7).eq(mid.ratio, block.ratio, 8);
    return mid.barGraph == 1 ? BarGraphCompare(d, mid, block) : d.eq(mid.ratio, block.ratio, 7);
}

// The date (0xC0) or the time (0xE0).
int SecondDateTimeEncode(const DisplayValues& v, RecordBuilder& r, int bits)
{
    r.word(12, (v.textDateTime == 1 ? 0xC0 : 0xE0) + bits);
    return 14;
}
int SecondDateTimeDecode(CMidFuncDisplay& m, int low, int item)
{
    m.mv.textDateTime = low == 0xC0 + item ? 1 : 2;
    return SettableDisplay(m);
}
int SecondDateTimeCompare(const DisplayValues& mid, const DisplayValues& block)
{
    Diff d;
    d.eq(mid.textDateTime, block.textDateTime, 5);
    return CompareKey(d, mid, block, 6);
}

// A text: its length at bit 8 and 0x20 when it scrolls; its field's width at
// 14, its flicker period or scroll interval at 15, its characters from 16.
int SecondTextEncode(const DisplayValues& v, RecordBuilder& r)
{
    const QByteArray text = RightTrimmed(v.text);
    const unsigned property = v.fixedFlickerScroll;
    r.word(12, (int(text.size()) << 8) + (property == 2 ? 0x20 : 0) + (v.inDisplayManager() ? 1 : 0));
    r.byte(14, int(v.length));
    r.byte(15, property == 1 ? int(v.flickerVal) : property == 2 ? int(v.scrollVal) : 0);
    r.bytes(16, text);
    return 16 + int(text.size());
}
// A mode of no form at all reads as no text.
int SecondTextDecode(const RecordReader& rec, CMidFuncDisplay& m, unsigned mode, int low, int item)
{
    DisplayValues& v = m.mv;
    v.textDateTime = 0;
    const int count = int(mode >> 8);
    if (low != item && low != 0x20 + item)
        return SettableDisplay(m);
    if (count > kal::display::kTextLimit || 16 + count > rec.length)
        return 11;
    v.length = unsigned(rec.byte(14));
    const int period = rec.byte(15);
    if (low == item) {
        v.fixedFlickerScroll = period == 0 ? 0 : 1;
        v.flickerVal = unsigned(period);
    } else {
        v.fixedFlickerScroll = 2;
        v.scrollVal = unsigned(period);
    }
    v.text = QByteArray(reinterpret_cast<const char*>(rec.r + 16), count);
    return SettableDisplay(m);
}
int SecondTextCompare(const DisplayValues& mid, const DisplayValues& block)
{
    Diff d;
    d.eq(mid.textDateTime, block.textDateTime, 5).eq(mid.text, RightTrimmed(block.text), 6).eq(mid.length, block.length, 7);
    d.eq(mid.fixedFlickerScroll, block.fixedFlickerScroll, 8);
    if (mid.fixedFlickerScroll == 1)
        d.eq(mid.flickerVal, block.flickerVal, 9);
    if (mid.fixedFlickerScroll == 2)
        d.eq(mid.scrollVal, block.scrollVal, 10);
    return d;
}

int SecondEncode(const DisplayValues& v, RecordBuilder& r, EncodeContext&, int)
{
    if (!v.inDisplayManager())
        r.pin(7, v.in);
    const int bits = ModeBits(v);
    if (SecondShowsValue(v) && v.word.mi_Value == 46)
        return SetTimeEncode(v, r, bits);
    if (SecondShowsValue(v) && v.barGraph == 1)
        return BarGraphEncode(v, r, bits);
    if (SecondShowsValue(v))
        return ValueEncode(v, r, bits);
    return DateOrTime(v) ? SecondDateTimeEncode(v, r, bits) : SecondTextEncode(v, r);
}

int SecondDecode(const RecordReader& rec, DisplayMid& base)
{
    auto& m = static_cast<CMidFuncDisplay&>(base);
    DisplayValues& v = m.mv;
    const unsigned mode = ImageWord(rec.r + 12);
    const int item = int(mode & 1);
    m.mw_Mode = std::uint16_t(mode);
    if (!item)
        rec.pin(&m, 7, 0, v.in);
    const bool key = mode & 0x4000;
    v.keyCombination = key ? 1 : 0;
    v.level = key ? (mode >> 11) & 3 : 1;
    const int low = int(mode & 0xFF);
    if (low == 0xC0 + item || low == 0xE0 + item)
        return SecondDateTimeDecode(m, low, item);
    if (mode > 0x8000u + unsigned(item))
        return BarGraphDecode(rec, m, mode, item);
    if (low == 0xA0 + item)
        return SetTimeDecode(rec, m, mode, item);
    if (low == 0x80 + item)
        return ValueDecode(rec, m, mode, item);
    return SecondTextDecode(rec, m, mode, low, item);
}

int SecondCompare(const DisplayValues& mid, const DisplayValues& block)
{
    if (Named(mid.word))
        return mid.word.mi_Value == 46 ? SetTimeCompare(mid, block) : ValueCompare(mid, block);
    return mid.textDateTime == 0 ? SecondTextCompare(mid, block) : SecondDateTimeCompare(mid, block);
}

// ----- Both series.

// A text too long for the screen has no record.
int TextCheck(const DisplayValues& v, bool value)
{
    return !value && !DateOrTime(v) && RightTrimmed(v.text).size() > kal::display::kTextLimit ? kErrDisplayText : 0;
}
int FirstRefused(const DisplayValues& v) { return TextCheck(v, FirstShowsValue(v)); }
int SecondRefused(const DisplayValues& v) { return TextCheck(v, SecondShowsValue(v)); }

// A record read back compares by the series of the image's controller.
int DisplayCompare(const DisplayValues& mid, const DisplayValues& block, int plcType)
{
    return IsSecondSeries(plcType) ? SecondCompare(mid, block) : FirstCompare(mid, block);
}

// The column, the row and the value shown; the value's place is the form's.
constexpr RecordField<DisplayValues> kDisplayFields[] = {
    Field(10, Byte, &DisplayValues::x).Compared(2),
    Field(11, Byte, &DisplayValues::y).Compared(3),
    PlacedInput(&DisplayValues::word).Compared(4),
};
// The first layout is also the one a comparison finds by the block's type.
constexpr RecordLayout<DisplayValues> kDisplay[] = {
    {TypeCode::Display, 12, 13, 0, kDisplayFields,
     {.encode = FirstEncode, .decode = FirstDecode, .compare = DisplayCompare, .refuse = FirstRefused, .make = MakeDisplay},
     SeriesScope::FirstOnly},
    {TypeCode::Display, 34, 14, 0, kDisplayFields,
     {.encode = SecondEncode, .decode = SecondDecode, .compare = DisplayCompare, .refuse = SecondRefused, .make = MakeDisplay},
     SeriesScope::SecondOnly},
};

} // namespace

template <> std::span<const RecordLayout<DisplayValues>> LayoutsOf() { return kDisplay; }

int EncDISPLAY(const DisplayValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    return EncodeRecord(LayoutOnSeries<DisplayValues>(kDisplay, ctx.plcType), v, ctx, dest);
}

int DisplayPasswordItem(const DisplayValues& mid, int plcType)
{
    if (!IsSecondSeries(plcType) || mid.keyCombination != 1 || ScreenItemOfAnAnalogInput(mid))
        return 0;
    if (Named(mid.word))
        return mid.word.mi_Value == 46 ? 7 : 9;
    return mid.textDateTime != 0 ? 7 : 0;
}

bool ResolvedDisplaysSettable(const CMidBlockMap& blocks, const HeaderView& header)
{
    for (const auto& e : blocks) {
        const auto* display = dynamic_cast<const CMidFuncDisplay*>(e.value);
        if (display && Named(display->mv.word) && SettableValueDisplay(*display, header) != 0)
            return false;
    }
    return true;
}

void DisplayPicture(CMidFuncDisplay& display)
{
    const int kind = display.mv.word.mi_Value;
    display.mui_Ratio1 = 1;
    const char* picture = "";
    switch (kind) {
    case 7: {
        static const char* const kPictures[] = {"", "######", "#####.#", "####.##", "###.###"};
        static constexpr unsigned kRatios[] = {0, 1, 10, 100, 1000};
        const int code = display.mi_FormatBits & 7;
        picture = code <= 4 ? kPictures[code] : "";
        display.mui_Ratio1 = code <= 4 ? kRatios[code] : 1;
        // Only a first-series record scales by its format bits; a second-series
        // record carries its ratio in the mode word, read already.
        if (ImageSeries(display) == 0)
            display.mv.ratio = display.mui_Ratio1;
        break;
    }
    case 0: case 1: case 2: case 3: case 4: case 9: case 10: case 11: case 12: case 13: picture = "####.#"; break;
    case 6: case 15: picture = "#####"; break;
    case 5: case 14: picture = "######"; break;
    case 8: picture = "###"; break;
    default: break;
    }
    display.mv.text = picture;
}

std::vector<ParameterInput> DisplayParameterInputs(CMidFuncDisplay& display)
{
    if (display.mw_CDPItem)
        return {{&display.mv.word, -1, {}}};
    return {{&display.mv.word, 1, [](CMidBlockItem& o) { DisplayPicture(static_cast<CMidFuncDisplay&>(o)); }}};
}

} // namespace kal::forge
