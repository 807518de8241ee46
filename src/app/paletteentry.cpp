/*
 * Supplies the palettes with plain values: entry lists built afresh for a series, scroller states,
 * button rectangles and help ids. The code here keeps no state between calls, so no order of calls
 * is needed. What links the parts is position: an entry's place in its list is the index that
 * paging and function help count by, so reordering a list affects more than the look of the bar.
 */
#include "app/paletteentry.h"

#include "appstate/commandids.h"
#include "kinds/blockkinds.h"
#include "model/doc.h"

#include <array>

namespace kal::app {

namespace {

// Numbers the names consecutively from firstId, so a name inserted in the middle of a list shifts
// the command id of every name after it.
void append(std::vector<CZNTPaletteEntry>& out, int firstId, std::initializer_list<const char*> names)
{
    int id = firstId;
    for (const char* name : names)
        out.push_back({1, quint16(id++), QByteArray(name)});
}

} // namespace

std::vector<CZNTPaletteEntry> mfC_InputPaletteEntries(int series)
{
    const bool second = series == 1;
    std::vector<CZNTPaletteEntry> out;
    // The order of these calls is the order in the palette, not that of the ids: METER (20205)
    // stands before 20203 and 20204.
    append(out, 20200, {"BINARY INPUT AC", "BINARY INPUT DC", "ANALOG INPUT DC"});
    append(out, 20205, {"METER"});
    if (second)
        append(out, 20203, {"ANALOG INPUT PT100", "ANALOG INPUT TC"});
    append(out, 20206, {"INPUT S", "TOGGLE SWITCH", "PUSH SWITCH", "LIMIT SENSOR", "HOTLINE SENSOR",
                        "HUMAN SENSOR", "RELAY POINT", "ROTARY ENCODE", "PULSE GENERATOR", "BATTERY",
                        "CONTINUOUS ON", "CONTINUOUS OFF", "1 SECOND CLOCK", "TIME SWITCH ERROR",
                        "SUMMER TIME STATUS"});
    // These five take 20232 to 20236, right up to the 20237 block below; a sixth name here would
    // repeat an id.
    if (second)
        append(out, 20232, {"INITIAL PULSE NORMAL OPEN", "INITIAL PULSE NORMAL CLOSE", "CD ON",
                            "GSM NETWORK REGISTRATION", "REMOTE ACCESS"});
    append(out, 20224, {"ENTER KEY", "ESC KEY", "+ KEY", "- KEY", "UP KEY", "DOWN KEY", "RIGHT KEY", "LEFT KEY"});
    if (second)
        append(out, 20237, {"DCF77 DECODING ACTIVE", "DCF77 DECODING SUCCESSFUL", "DCF77 DECODING UNSUCCESSFUL",
                            "ANALOG INPUT ERROR FLAG", "2DA POWER SUPPLY"});
    return out;
}

std::vector<CZNTPaletteEntry> mfC_OutputPaletteEntries(int series)
{
    std::vector<CZNTPaletteEntry> out;
    append(out, 20100, {"BINARY OUTPUT", "OUTPUT S", "LIGHT", "LED", "RELAY COIL", "MAGNETIC CONTACTOR",
                        "ELECTRO MAGNETIC BULB", "CYLINDER", "MOTOR", "BUZZER", "VENTILATION FAN", "HEATER",
                        "ELECTRO MAGNETIC CLUTCH"});
    if (series == 1)
        append(out, 20115, {"AUTO LCD LIGHT NOT ALLOWED", "LCD LIGHT CONTROLLER", "DISPLAY FB CONTROLLER"});
    return out;
}

std::vector<CZNTPaletteEntry> mfC_FuncPaletteEntries(int series)
{
    std::vector<CZNTPaletteEntry> out;
    // The second series extends the first, so indexes 0 to 15 carry the same command ids in both.
    const int last = series == 1 ? 31 : 15;
    for (int i = 0; i <= last; ++i)
        out.push_back({1, quint16(20300 + i), CZNTDoc::mfC_GetFuncBarName(20300 + i).toLatin1()});
    return out;
}

std::vector<CZNTPaletteEntry> mfC_LogicPaletteEntries()
{
    // The buttons in their order on the bar; names and command ids are the kinds'.
    static constexpr int kOrder[] = {TypeCode::And, TypeCode::Or,   TypeCode::XOr,
                                     TypeCode::Not, TypeCode::Nand, TypeCode::Nor};
    std::vector<CZNTPaletteEntry> out;
    for (int type : kOrder) {
        const BlockKind* kind = FindBlockKind(type);
        out.push_back({1, quint16(kind->paletteCommand), QByteArray(kind->paletteName)});
    }
    return out;
}

namespace {

ZNTScrollerState scroller(int first, int last, int slots)
{
    // Positions count rows of two buttons, hence the halving. With 27 signal entries, last is 26
    // and slots 12: 26 > 11 enables the bar, and first = 4 gives position 2.
    return {CZNTDoc::mfi_ScrollerRange(last, slots - 1), first / 2, last > slots - 1};
}

} // namespace

ZNTScrollerState mfs_SignalScroller(int first, int last)
{
    return scroller(first, last, kSignalPageSlots);
}

ZNTScrollerState mfs_FuncScroller(int first, int last)
{
    return scroller(first, last, kFuncPageSlots);
}

ZNTScrollerState mfs_UserFuncScroller(int first, int count)
{
    return scroller(first, count, kFuncPageSlots);
}

ZNTButtonRect mfs_PaletteButtonRect(ZNTPaletteShape shape, int position, int width)
{
    const int w = shape == ZNTPaletteShape::Signal ? 24 : 36;
    const int h = shape == ZNTPaletteShape::Signal ? 24 : (shape == ZNTPaletteShape::Logic ? 48 : 36);
    // Centres the two columns. For function buttons in a width of 77, left is (77 - 72 + 1) / 2 =
    // 3, and position 3 lands at x 39, y 44.
    const int left = (width - 2 * w + 1) / 2; // (W - 2w) / 2 rounded up
    return {left + (position % 2) * w, (position / 2) * h + 8, w, h};
}

int mfi_FuncHelpId(int entryIndex)
{
    static constexpr std::array<int, 30> commands{
        13026, 13027, 13028, 33155, 13030, 13031, 13033, 13264, 13032, 13034, 13035, 13036, 13043, 13044, 13045,
        13048, 33165, 33156, 33149, 33159, 33154, 33152, 33153, 33157, 61600, 33141, 33151, 33150, 61960, 61959};
    // The second series has 32 function entries but the table 30, so indexes 30 and 31 take this
    // fallback, as does a negative index.
    if (entryIndex < 0 || entryIndex >= int(commands.size()))
        return 0x10000 + cmd::SelectFunc;
    return 0x10000 + commands[size_t(entryIndex)];
}

int mfi_LogicHelpId(int position)
{
    static constexpr std::array<int, 6> commands{13037, 13038, 13040, 13039, 13041, 13042};
    if (position < 0 || position >= int(commands.size()))
        return 0x10000 + cmd::SelectLogic;
    return 0x10000 + commands[size_t(position)];
}

} // namespace kal::app
