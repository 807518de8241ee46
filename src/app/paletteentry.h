#pragma once
// The entries behind the block palettes: the input and output signal
// icons of each controller series, the function blocks and the gates, and
// the page and scroller arithmetic of the palettes.
#include <QByteArray>
#include <QtGlobal>

#include <vector>

// One palette entry: kind 1 a built-in icon, 0 a user icon or a registered
// user function.
struct CZNTPaletteEntry {
    int mi_Kind = 1;
    quint16 mw_CommandId = 0;
    QByteArray mC_Name;
    bool operator==(const CZNTPaletteEntry&) const = default;
};

namespace kal::app {

// Series 0 (types 0..2) or 1 (types 3..9).
std::vector<CZNTPaletteEntry> mfC_InputPaletteEntries(int series);
std::vector<CZNTPaletteEntry> mfC_OutputPaletteEntries(int series);
// Function entries 0..15 (first series) or 0..31; ids 20300 + index.
std::vector<CZNTPaletteEntry> mfC_FuncPaletteEntries(int series);
// The six gates in button order: AND, OR, XOR, NOT, NAND, NOR.
std::vector<CZNTPaletteEntry> mfC_LogicPaletteEntries();

// Slots of one page: 12 for the signal palettes, 8 for the function and
// user-function palettes.
inline constexpr int kSignalPageSlots = 12;
inline constexpr int kFuncPageSlots = 8;

// Trackbar of a palette: range 0..ceil((last - slots + 1) / 2), position
// first / 2, enabled only when the palette needs more than one page.
struct ZNTScrollerState {
    int range = 0;
    int position = 0;
    bool enabled = false;
    bool operator==(const ZNTScrollerState&) const = default;
};
ZNTScrollerState mfs_SignalScroller(int first, int last);
ZNTScrollerState mfs_FuncScroller(int first, int last);
ZNTScrollerState mfs_UserFuncScroller(int first, int count);

// Button geometry of a palette page (pixels): position p of a palette
// `width` wide; signal buttons 24 x 24, function 36 x 36, gates 36 x 48.
enum class ZNTPaletteShape { Signal, Function, Logic };
struct ZNTButtonRect {
    int x, y, w, h;
    bool operator==(const ZNTButtonRect&) const = default;
};
ZNTButtonRect mfs_PaletteButtonRect(ZNTPaletteShape shape, int position, int width);

// Context help of the function button at an entry index (first + position);
// 0x10000 + the Func selector for index 30 and above.
int mfi_FuncHelpId(int entryIndex);
int mfi_LogicHelpId(int position);

} // namespace kal::app
