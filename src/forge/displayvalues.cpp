// The values code generation reads from the display and messaging blocks,
// and what those blocks take over from a program read back.
#include "forge/blockvalues.h"

#include "blocks/display/calldetect.h"
#include "blocks/display/decodedmessages.h"
#include "blocks/display/display.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/rtc.h"
#include "blocks/display/smr.h"
#include "forge/midobjects.h"
#include "model/controldisplay.h"
#include "model/displaypasswords.h"
#include "model/fbddoc.h"

namespace kal::forge {

// The cast is unchecked, so the caller must pass a display block. Pin 0 is the input and pin 1 the
// word source; everything else is read from the block's settings as they stand.
DisplayValues DisplayValuesOf(CZNTBlockItem& block)
{
    auto& b = static_cast<CZNTFuncDisplay&>(block);
    DisplayValues v;
    v.head = HeadOf(block);
    v.in = PinOf(block, 0);
    const PinSource word = PinOf(block, 1);
    // The word counts as wired only when both the block's own flag and the pin say so. The source
    // id is stored either way, so test wordWired before using it.
    v.wordWired = b.mfb_IsWired() && word.wired;
    v.wordSourceId = word.sourceId;
    v.word = *b.mfs_GetWordInput();
    v.x = b.mfui_GetPositionX();
    v.y = b.mfui_GetPositionY();
    v.length = b.mfui_GetPositionL();
    v.barLength = b.mfui_GetPositionLG();
    v.textDateTime = b.mfui_GetTextDateTimeOpt();
    v.fixedFlickerScroll = b.mfui_GetFixedFlickerScrollOpt();
    v.flickerVal = b.mfui_GetFlickerVal();
    v.scrollVal = b.mfui_GetScrollVal();
    v.ratio = b.mfui_GetRatio();
    v.level = b.mfui_GetSLevel();
    v.stime = b.mfui_GetStime();
    v.gmax = b.mfui_GetGmaxVal();
    v.gmin = b.mfui_GetGminVal();
    // Options are reduced to 0 or 1 here; ReadDecoded hands the same three back as option,
    // specialKey and barGraph.
    v.option = b.mfb_GetOption() ? 1 : 0;
    v.keyCombination = b.mfb_GetCheckOption1() ? 1 : 0;
    v.barGraph = b.mfb_GetCheckOption2() ? 1 : 0;
    v.controlDisplay = b.mfui_GetCDPNum();
    v.text = b.mfC_GetText();
    return v;
}

// A screen of the LCD navigation: its keys and targets, whether it is the
// first screen, and the display blocks its row of the display-manager
// table lists with their copy flags.
ControlDisplayValues ControlDisplayValuesOf(CZNTBlockItem& block)
{
    auto& b = static_cast<CZNTControlDisplay&>(block);
    ControlDisplayValues v;
    v.head = HeadOf(block);
    // The screen's own number keys each lookup below that takes a screen: its keys, its targets
    // and its row of the table.
    const int own = int(v.head.number);
    // The block counts its entries from 1, the values from 0: entry 1 goes to keys[0] and
    // targets[0].
    for (int e = 1; e <= CZNTControlDisplay::kEntries; ++e) {
        v.keys[size_t(e - 1)] = b.mfi_GetArrowCombo(e, own);
        v.targets[size_t(e - 1)] = b.mfi_GetCDPCombo(e, own);
    }
    // This is a screen number, not a flag. ScreenEncode compares it with the block's own number
    // and sets the top bit of byte 31 when they match.
    v.firstScreen = b.mfi_GetFirstCDP();
    const std::vector<int> numbers = b.mfC_GetDPDeviceNumsPerCDPWithCopies(own);
    const std::vector<int> flags = b.mfC_GetDPFlagsPerCDP(own);
    // The first zero ends the list: numbers 5, 7, 0, 9 give two displays. A flag list shorter than
    // the number list is allowed, and a missing flag reads as 0.
    for (size_t i = 0; i < numbers.size() && numbers[i] != 0; ++i)
        v.displays.emplace_back(numbers[i], i < flags.size() ? flags[i] : 0);
    // With mb_TableSource at 0 the stored count is taken even where it differs from the list just
    // read. Otherwise the list is counted, up to the ten displays ScreenEncode writes: a row of 12
    // gives 10.
    v.displayCount = b.mb_TableSource == 0 ? b.mi_StoredDPCount : int(std::min<size_t>(v.displays.size(), 10));
    return v;
}

// Rows keep the order of the block's row array, and each is copied by value, so later edits of the
// block do not reach the values.
TimeSwitchValues TimeSwitchValuesOf(CZNTBlockItem& block)
{
    const auto& b = static_cast<const CZNTFuncRTC&>(block);
    TimeSwitchValues v;
    v.head = HeadOf(block);
    v.maintenance = b.mfi_GetMainte();
    for (const auto& row : b.mfpC_GetRowArray()) {
        TimeSwitchRow t;
        t.kind = row->m_nRowType;
        t.on = row->m_nOnOff;
        t.year = row->m_nYear;
        t.month = row->m_nMonth;
        t.day = row->m_nDay;
        // std::copy does not check its target, so the weekday and week arrays of TimeSwitchRow
        // must be at least as long as those of the block's row.
        std::copy(row->m_nWeekDay.begin(), row->m_nWeekDay.end(), t.weekday.begin());
        std::copy(row->m_nWeekOfMonth.begin(), row->m_nWeekOfMonth.end(), t.week.begin());
        t.hour = row->m_nHour;
        t.minute = row->m_nMinute;
        v.rows.push_back(t);
    }
    return v;
}

// Both inputs are filled from pins 0 and 1 in that order; the cast relies on the caller having
// chosen by block type.
CallDetectValues CallDetectValuesOf(CZNTBlockItem& block)
{
    const auto& b = static_cast<const CZNTFnCallDetect&>(block);
    CallDetectValues v;
    v.head = HeadOf(block);
    v.in = {PinOf(block, 0), PinOf(block, 1)};
    v.maintenance = b.mf_GetMaintenance();
    v.retentive = b.mf_GetRetentive();
    v.ringNumber = b.mf_GetRingNumber();
    v.phone = b.mf_GetPhoneNumber();
    return v;
}

// Like the call detection, this block has two inputs. The validity is stored in the form
// mf_MessageToHex returns, and ReadDecoded later passes that field on unconverted.
SmrValues SmrValuesOf(CZNTBlockItem& block)
{
    const auto& b = static_cast<const CZNTFnSMR&>(block);
    SmrValues v;
    v.head = HeadOf(block);
    v.in = {PinOf(block, 0), PinOf(block, 1)};
    v.maintenance = b.mf_GetMaintenance();
    v.retentive = b.mf_GetRetentive();
    v.acknowledge = b.mf_GetAcknowledge();
    v.wordOutput = b.mf_GetBitOutputStatus();
    v.phone = b.mf_GetPhoneNumber();
    v.maxValue = b.mf_GetMaxValue();
    v.minValue = b.mf_GetMinValue();
    v.validity = b.mf_MessageToHex();
    v.currentOutput = b.mf_GetCurrentOutput();
    v.wordChange = b.mf_GetWordChange();
    v.bitOn = b.mf_GetBitOn();
    v.bitOff = b.mf_GetBitOff();
    return v;
}

SmsValues SmsValuesOf(CZNTBlockItem& block)
{
    const auto& b = static_cast<const CZNTFuncGSMSMS&>(block);
    SmsValues v;
    v.head = HeadOf(block);
    v.in = PinOf(block, 0);
    v.destination = b.mfi_ForgeCheckedItem();
    // A mail address longer than the length the block calculates is cut to it; a shorter one stays
    // whole.
    v.email = b.mfC_GetEMail().left(b.mfi_CalculateMailIDLen());
    return v;
}

// The overloads share one contract: an item that is null or of another class returns false before
// anything is written, so `out` keeps its old content. The cast decides this at run time, and
// callers need not check the type first.
bool ReadDecoded(const CMidBlockItem* item, ZNTDecodedDisplay& out)
{
    const auto* mid = dynamic_cast<const CMidFuncDisplay*>(item);
    if (!mid)
        return false;
    const DisplayValues& v = mid->mv;
    // Either sign is enough: the values place the display in the display manager, or the item
    // itself holds a nonzero mw_CDPItem.
    out.item = v.inDisplayManager() || mid->mw_CDPItem != 0;
    out.word = v.word;
    out.x = v.x;
    out.y = v.y;
    out.length = v.length;
    out.lg = v.barLength;
    out.userOption = v.textDateTime;
    out.textProperty = v.fixedFlickerScroll;
    out.flicker = v.flickerVal;
    out.scroll = v.scrollVal;
    out.ratio = v.ratio;
    out.level = v.level;
    out.stime = v.stime;
    out.gmax = v.gmax;
    out.gmin = v.gmin;
    out.option = v.option;
    out.specialKey = v.keyCombination;
    out.barGraph = v.barGraph;
    // The mask drops the lowest bit and whatever lies above the low byte, so modes 0xA0 and 0xA1
    // both count and 0xA2 does not. A bar graph rules it out whatever the mode.
    out.setTime = !v.barGraph && (mid->mw_Mode & 0xFE) == 0xA0;
    out.text = v.text;
    // The passwords belong to the item, not to its values, which is why mfi_Compare has to check
    // them separately.
    out.passwords = mid->mw_Password;
    return true;
}

bool ReadDecoded(const CMidBlockItem* item, ZNTDecodedCallDetect& out)
{
    const auto* mid = dynamic_cast<const CMidFnCallDetect*>(item);
    if (!mid)
        return false;
    // The values are matched by position, so their order must follow the member order of
    // ZNTDecodedCallDetect. The second member is set to 0 instead of being taken from the item.
    out = {mid->mv.retentive, 0, mid->mv.maintenance, mid->mv.phone};
    return true;
}

bool ReadDecoded(const CMidBlockItem* item, ZNTDecodedSmr& out)
{
    const auto* mid = dynamic_cast<const CMidFuncSMR*>(item);
    if (!mid)
        return false;
    const SmrValues& v = mid->mv;
    // Again matched by position: reordering the members of ZNTDecodedSmr without changing this
    // list would mix up values of like type without a compile error.
    out = {v.retentive, v.acknowledge, v.maintenance, v.wordOutput, v.minValue, v.maxValue, v.validity,
           v.phone, v.bitOn, v.bitOff, v.wordChange};
    return true;
}

bool ReadDecoded(const CMidBlockItem* item, ZNTDecodedTimeSwitch& out)
{
    const auto* mid = dynamic_cast<const CMidFuncRTC*>(item);
    if (!mid)
        return false;
    out.maintenance = mid->mv.maintenance;
    // Old rows go first, so an `out` used twice does not gather the rows of both items. Each row
    // is then a new copy owned by `out`, independent of the item's own array.
    out.rows.clear();
    for (const auto& row : mid->mC_RowArray)
        out.rows.push_back(std::make_unique<CZNTrtcRowInfo>(*row));
    return true;
}

bool ReadDecoded(const CMidBlockItem* item, ZNTDecodedSms& out)
{
    const auto* mid = dynamic_cast<const CMidFuncGSMSMS*>(item);
    if (!mid)
        return false;
    // Address text and destination come from the values, validity and the address bytes from the
    // item itself.
    out.email = mid->mv.email;
    out.destination = mid->mv.destination;
    out.validity = mid->mui_ValidVal;
    out.address = mid->mB_Address;
    return true;
}

} // namespace kal::forge

// Returns 0 when item and block agree, otherwise the number of the first difference. The general
// comparison goes first and its result wins; the passwords are looked at only when it finds
// nothing.
int CMidFuncDisplay::mfi_Compare(CZNTBlockItem* block)
{
    if (const int values = CMidFunc::mfi_Compare(block))
        return values;
    // A first item of 0 means that this display has no password items to compare.
    const int first = kal::forge::DisplayPasswordItem(mv, mi_ImageType);
    if (first == 0)
        return 0;
    const CFBDDoc* fbd = mfpC_FbdDocOf(block->mfpC_GetDocument());
    for (int level = 1; level <= 3; ++level) {
        // Without a diagram document each level is compared as an empty password, so the
        // comparison still runs.
        const QByteArray password = fbd ? fbd->mfC_GetDisplayPassword(level) : QByteArray();
        // The three levels have consecutive item numbers: if `first` is 40 and level 2 differs,
        // the result is 41.
        if (kal::model::DisplayPasswordWord(password) != mw_Password[size_t(level - 1)])
            return first + level - 1;
    }
    return 0;
}
