// The display block: visibility, texts, dates and times, numbers, bar
// graphs, flicker and scrolling in the engine's LCD buffer.
#include "sim/simdisplay.h"

#include "appstate/zntapp.h"
#include "sim/scan.h"
#include "sim/simsig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace kal::sim;

namespace {
constexpr int kItemWindow = -12;
constexpr int kTextLimit = 63;
constexpr int kSecondRow = 12;
constexpr int kTimeSwitchKind = 46;

// Tells whether the second series formats a block value without a sign. Kinds 7, 8, 20, 21 and 48,
// which mfb_ShowValue also handles, are not listed and count as signed.
bool unsignedKind(int kind)
{
    switch (kind) {
    case 0: case 1: case 9: case 10:         // delay
    case 2: case 11:                          // one-shot
    case 3: case 4: case 5: case 12: case 13: case 14: // flicker
    case 6: case 15:                          // counter
    case 16: case 17: case 18: case 19:       // retentive timer
    case 28: case 29:                         // delayed alternate
    case 33: case 34:                         // pulse-width modulation
    case 26: case 27:                         // random one-shot
    case 22: case 23: case 24: case 25:       // delayed one-shot
    case 30: case 31: case 32:                // speed detection
        return true;
    default:
        return false;
    }
}
} // namespace

bool CSimFuncDisplay::mfb_SecondSeries() const { return mpC_Scan && mpC_Scan->mfb_SecondSeries(); }

void CSimFuncDisplay::mf_Execute()
{
    mf_BeginStep();
    // The output is dropped first, so each path on which mfb_Show returns false leaves it off.
    mf_WriteOutput(0);
    if (mfb_Show())
        mf_WriteOutput(1); // others can tell that the display is showing
    mf_EndStep();
}

// The screen on the simulated LCD shows this item, directly or as a copy.
bool CSimFuncDisplay::mfb_OnShownScreen() const
{
    const CZNTApp& app = theApp();
    if (mi_CtrlDisplay == app.mi_SimLCDPage.load())
        return true;
    for (const auto& number : app.mi_SimLCDBlocks) {
        const int n = number.load();
        // A 0 ends the list of shown blocks; entries behind it are not looked at.
        if (n == 0)
            break;
        if (n == static_cast<int>(mC_Output.mui_Number))
            return true;
    }
    return false;
}

bool CSimFuncDisplay::mfb_Show()
{
    const bool second = mfb_SecondSeries();
    mi_Shown = 0;
    if (second && mi_WinId == kItemWindow && !mfb_OnShownScreen())
        return false;
    if (!mfi_ReadBit(mC_Enable, 1)) {
        // Makes the next enabled scan start a new flicker period, beginning with its visible part.
        mi_FlickerRunning = 0;
        return false;
    }
    // While bit N4 is on, the second series hides its display blocks, except items of a control
    // display that have no enable input wired.
    if (second && mfi_ReadBit(CSimDevice(kLetterN, 4)) && (!mC_Enable.mb_IsEmpty() || mi_WinId != kItemWindow))
        return false;
    // Set before the position and size checks, so mi_Shown tells that the block is enabled to
    // show, while the output tells that its content was accepted.
    mi_Shown = 1;

    const int columns = second ? 12 : 10;
    CLcdBuffer lcd = second ? CLcdBuffer(&mpC_Scan->m_LCDRK1buff[0][0], 6, 12)
                            : CLcdBuffer(&mpC_Scan->m_LCDbuff[0][0], 7, 10);
    if (mi_Y > 4 || mi_X > columns)
        return false;
    // A column or row of 0 puts the first cell before the row; such cells
    // are dropped by the buffer.
    const int first = (mi_Y - 1) * columns + (mi_X - 1);
    // Cells from the first one to the end of the four usable rows. In the second series, column 3
    // of row 2 gives first = 12 + 2 = 14 and room = 48 - 14 = 34.
    const int room = 4 * columns - first;
    // For a block at the top left both series come to kTextLimit: 48 + 15 and 40 + 23 are both 63.
    const int textRoom = room + (second ? 15 : 23);

    if (mC_Word.mi_Letter == 0)
        return mfb_ShowText(lcd, first);
    // Here a text that is too long for textRoom is refused as a whole, and the output stays off.
    if (mC_Word.mi_Letter == 'B' && mC_Word.mui_Value == kTimeSwitchKind)
        return mC_Text.size() <= textRoom && mfb_ShowText(lcd, first);
    return mfb_ShowValue(lcd, first, room);
}

bool CSimFuncDisplay::mfb_ShowText(CLcdBuffer& lcd, int first)
{
    const bool second = mfb_SecondSeries();
    const int columns = lcd.mfi_Columns();
    QByteArray text;
    bool dateOrTime = true;
    char buffer[48];
    if (mi_Content == 1) {
        const int year = mpC_Scan->mfs_GetWordImage('R', 11), month = mpC_Scan->mfs_GetWordImage('R', 12),
                  day = mpC_Scan->mfs_GetWordImage('R', 13), format = mpC_Scan->mfs_GetWordImage('R', 18);
        if (format == 0)
            std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", year, month, day);
        else if (format == 1)
            std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", day, month, year);
        else
            std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", month, day, year);
        text = buffer;
    } else if (mi_Content == 2) {
        const int hour = mpC_Scan->mfs_GetWordImage('R', 14), minute = mpC_Scan->mfs_GetWordImage('R', 15);
        const bool oddSecond = (mpC_Scan->mfs_GetWordImage('R', 16) & 1) != 0; // a blinking colon
        std::snprintf(buffer, sizeof buffer, oddSecond ? "%02d %02d" : "%02d:%02d", hour, minute);
        text = buffer;
    } else {
        text = mC_Text;
        dateOrTime = false;
    }
    // Nothing is written for an overlong text, and the false result keeps the block's output off.
    if (text.size() > kTextLimit)
        return false;

    if (dateOrTime || !second) {
        // The second series cuts a date or time at the end of its row: from column 5 there are 13
        // - 5 = 8 cells, so a ten-character date loses its last two. The first series lets the
        // characters run on into the next row.
        if (dateOrTime && second)
            text.truncate(std::max(0, 13 - mi_X));
        const int end = 4 * columns;
        for (int i = 0; i < text.size() && first + i < end; ++i)
            if (text[i] != ' ')
                lcd.mf_Put(first + i, static_cast<unsigned char>(text[i]));
        return true;
    }

    // Second series: the text fills a field L characters wide, row by row.
    if (mi_TextMode == 2)
        text = mfPrepareStringForScrllFlicker(text);
    // Called once ahead of the loop because the call advances the flicker counter; all characters
    // of the text share one phase.
    const bool visible = mi_TextMode == 1 ? mf_CalcFlickTime() : true;
    const int width = mi_Length > 0 ? mi_Length : kSecondRow;
    for (int j = 0; j < text.size(); ++j) {
        // Turns the position in the text into a cell offset within the field. With a width of 5,
        // character 7 gets (7 / 5) * 12 + 7 % 5 = 14, which is the third column of the field one
        // row down.
        const int offset = (j / width) * kSecondRow + j % width;
        if (offset >= kTextLimit)
            continue;
        const int cell = first + offset;
        if (visible) {
            if (text[j] != ' ')
                lcd.mf_Put(cell, static_cast<unsigned char>(text[j]));
        } else if (lcd.mfb_IsFree(cell)) {
            lcd.mf_Put(cell, kLcdBlank);
        }
    }
    return true;
}

bool CSimFuncDisplay::mfb_TemperatureInput() const
{
    // Input objects are looked up at 10000 plus the input number when the source id is below
    // 10000: source id -1 with input 3 looks for object 10003.
    const int id = mC_Word.mi_SourceId < 10000 ? 10000 + static_cast<int>(mC_Word.mui_Number) : mC_Word.mi_SourceId;
    const auto* signal = dynamic_cast<const CSimSig*>(mpC_Scan->mfpC_FindObject(id));
    return signal && (signal->mb_PT100 != 0 || signal->mb_Thermo != 0);
}

bool CSimFuncDisplay::mfb_ShowValue(CLcdBuffer& lcd, int first, int room)
{
    const bool second = mfb_SecondSeries();
    mi_Unsigned = mf_IsUnsigned();
    int value = 0, extra = 0;
    const bool have = GetInputActualValue(mC_Word, value, extra) != 0;
    // A failed read leaves mi_CurValue at the last good value, which mfi_GetWinput goes on
    // returning.
    if (have)
        mi_CurValue = value;
    // Must come before the check of have, because the bar graph handles a missing value itself.
    if (second && mi_BarGraph)
        return mf_CalcGraphValue(have, lcd, first);
    if (!have)
        return false;

    const int kind = static_cast<int>(mC_Word.mui_Value);
    const bool isUnsigned = mi_Unsigned != 0;
    QByteArray field;
    switch (kind) {
    case 8:
    case 48:
        if (room <= 2)
            return false;
        // Temperature inputs get the four-character format and so need one more cell than the
        // three-character values.
        if (second && kind == 8 && mC_Word.mi_Letter == 'I' && mfb_TemperatureInput()) {
            if (room < 4)
                return false;
            field = mf_bin4d(value);
        } else {
            field = mf_bin3u(value);
        }
        break;
    case 6:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
        if (room <= 4)
            return false;
        field = second ? mf_bin7d(value, mi_Ratio, isUnsigned) : mf_bin5u(value);
        break;
    case 7:
        // Ratios 0 and 1 need six cells; the other ratios need a seventh for the decimal point.
        if (mi_Ratio == 1 || mi_Ratio == 0 ? room < 6 : room <= 6)
            return false;
        field = mf_bin7d(value, mi_Ratio, isUnsigned);
        break;
    case 20:
    case 21:
        field = mf_bin7d(value, second ? mi_Ratio : 1, isUnsigned);
        break;
    default:
        // For kinds 5 and 14, extra decides the format: only with a 2 do they go on to the time
        // format below, which the first series shows in tenths.
        if ((kind == 5 || kind == 14) && extra != 2) { // the flicker counts cycles
            field = second ? mf_bin7d(value, mi_Ratio, isUnsigned) : mf_bin5u(value);
            break;
        }
        if (room <= 5)
            return false;
        field = second ? mf_bin7d(value, mi_Ratio, isUnsigned) : mf_bin6t(value);
        break;
    }
    mf_NumCopy(lcd, first, field);
    return true;
}

// Second series only; the first series always shows signed values.
int CSimFuncDisplay::mf_IsUnsigned() const
{
    if (!mfb_SecondSeries())
        return 0;
    const int letter = mC_Word.mi_Letter;
    if (letter == 0 || letter == 'I' || letter == 'J')
        return 1;
    // A block that the engine cannot find counts as signed.
    if (letter != 'B' || !mpC_Scan->mfpC_FindObject(static_cast<int>(mC_Word.mui_Number)))
        return 0;
    return unsignedKind(static_cast<int>(mC_Word.mui_Value)) ? 1 : 0;
}

bool CSimFuncDisplay::mf_CalcGraphValue(bool haveValue, CLcdBuffer& lcd, int first)
{
    if (!haveValue) {
        mi_BarLevel = 0;
        mi_BarGraph = 0;
        return false;
    }
    // Widened to 64 bits so that the differences of two int limits cannot overflow.
    const std::int64_t lg = mi_LG, lo = mi_GMin, hi = mi_GMax, v = mi_CurValue;
    std::int64_t level = 0;
    if (lg <= 0) {
        level = 0;
    } else if (hi == lo) {
        level = lg;
    } else if (lo + (hi - lo) / lg > v) {
        level = 0;
    } else {
        level = static_cast<std::int64_t>(std::floor(static_cast<double>(lg) * static_cast<double>(v - lo) /
                                                     static_cast<double>(hi - lo)));
    }
    // Values beyond the maximum end at a full bar: in a bar of length 10 for 0 to 100, 150 comes
    // to 15 and is cut to 10.
    level = std::clamp<std::int64_t>(level, 0, std::max<std::int64_t>(lg, 0));
    mi_BarLevel = static_cast<int>(level);

    const int cut = std::max(0, 13 - mi_X);
    // Level 0 still writes one blank cell. Other levels are cut at the end of the row, so a bar
    // from column 9 has at most 4 cells.
    const int cells = level == 0 ? std::min(1, cut) : static_cast<int>(std::min<std::int64_t>(level, cut));
    const unsigned char code = level == 0 ? kLcdBlank : kLcdFullBlock;
    for (int i = 0; i < cells; ++i) {
        const int cell = first + (i / kSecondRow) * kSecondRow + i % kSecondRow;
        if (lcd.mfb_IsFree(cell))
            lcd.mf_Put(cell, code);
    }
    return true;
}

// The flicker period counter in 100 ms steps: visible for the first half of
// the period, hidden for the rest, then it starts again.
bool CSimFuncDisplay::mf_CalcFlickTime()
{
    const std::int64_t now = mfll_Now();
    int counter = static_cast<int>(mfui_GetCurPeriod());
    if (!mi_FlickerRunning) {
        mi_FlickerRunning = 1;
        counter = 0;
        mll_LastStep = now;
    } else if (const std::int64_t steps = TakeWholeSteps<std::int64_t>(now, mll_LastStep, 100)) {
        counter = static_cast<int>(std::min<std::int64_t>(counter + steps, 32767));
    }
    // Goes back to 0 and drops any excess, so after a long pause the period starts afresh.
    if (counter >= mi_Speed)
        counter = 0;
    mf_SetCurPeriod(counter);
    // The half mark itself is visible: with mi_Speed 10, counters 0 to 5 show the text and 6 to 9
    // hide it. With a speed of 0 or 1 the counter stays at 0 and the text is always visible.
    mi_FlickerPhase = counter <= mi_Speed * 50 / 100 ? 1 : 0;
    return mi_FlickerPhase != 0;
}

// Advances the scroll position by one for every speed x 50 ms.
void CSimFuncDisplay::mf_CalcTime()
{
    const std::int64_t now = mfll_Now();
    const std::int64_t step = static_cast<std::int64_t>(mi_Speed) * 50;
    // The first call only sets the time mark, so scrolling starts from there and not from the
    // initial -1.
    if (mll_LastStep < 0 || step <= 0) {
        mll_LastStep = now;
        return;
    }
    const std::int64_t steps = TakeWholeSteps(now, mll_LastStep, step);
    if (steps == 0)
        return;
    const int width = mi_Length > 0 ? mi_Length : kSecondRow;
    // Has to equal the length of the padded text in mfPrepareStringForScrllFlicker, or the
    // position would wrap at the wrong character. With 20 characters, position 18 plus 3 steps
    // gives 21 % 20 = 1.
    const int modulus = mC_Text.size() < width ? width : static_cast<int>(mC_Text.size());
    if (modulus > 0)
        mi_ScrollPos = static_cast<int>((mi_ScrollPos + steps % modulus) % modulus);
}

QByteArray CSimFuncDisplay::mfPrepareStringForScrllFlicker(const QByteArray& text)
{
    const int width = mi_Length > 0 ? mi_Length : kSecondRow;
    // At speed 0 the text stands still, cut to the field width or the end of the row, whichever
    // comes first.
    if (mi_Speed == 0)
        return text.left(std::max(0, std::min(width, 13 - mi_X)));
    mf_CalcTime();
    QByteArray padded = text;
    // A text shorter than the field is padded so that it scrolls through the whole width: "ABC" in
    // a field of 5 at position 2 shows "C", two spaces and "AB".
    if (padded.size() < width)
        padded.append(QByteArray(width - padded.size(), ' '));
    const int size = static_cast<int>(padded.size());
    // The position can lie past the end if the text became shorter since the last scan.
    if (mi_ScrollPos < 0 || mi_ScrollPos >= size)
        mi_ScrollPos = 0;
    QByteArray window;
    for (int i = 0; i < width; ++i)
        window.append(padded[(mi_ScrollPos + i) % size]);
    return window;
}

void CSimFuncDisplay::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    const auto* o = dynamic_cast<const CSimFuncDisplay*>(&other);
    if (!o)
        return;
    // Copies the settings along with mi_Shown; the scroll position, flicker counter and time mark
    // of this object stay as they are.
    mC_Enable = o->mC_Enable;
    mC_Word = o->mC_Word;
    mi_X = o->mi_X;
    mi_Y = o->mi_Y;
    mi_Ratio = o->mi_Ratio;
    mi_Option = o->mi_Option;
    mC_Text = o->mC_Text;
    mi_Content = o->mi_Content;
    mi_WinId = o->mi_WinId;
    mi_CtrlDisplay = o->mi_CtrlDisplay;
    mi_Shown = o->mi_Shown;
    mi_Length = o->mi_Length;
    mi_TextMode = o->mi_TextMode;
    mi_Speed = o->mi_Speed;
    mi_STime = o->mi_STime;
    mi_GMax = o->mi_GMax;
    mi_GMin = o->mi_GMin;
    mi_LG = o->mi_LG;
    mi_BarGraph = o->mi_BarGraph;
    mf_MarkKey(mC_Enable);
}

int CSimFuncDisplay::mfi_GetDependId(int index) const
{
    // The two indexes match the two pins that mfi_InputPins reports; other indexes give -1, the
    // same as an input without a source.
    return index == 0 ? mC_Enable.mi_SourceId : index == 1 ? mC_Word.mi_SourceId : -1;
}

// ---- control display -----------------------------------------------------------

void CSimFuncCtrlDisplay::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncCtrlDisplay*>(&other)) {
        for (int i = 0; i < 4; ++i) {
            mC_Entry[i] = o->mC_Entry[i];
            mi_Arrow[i] = o->mi_Arrow[i];
        }
        mi_FirstDisplay = o->mi_FirstDisplay;
    }
}
