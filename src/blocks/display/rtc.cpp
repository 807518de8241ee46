/*
 * Implements a clock block whose state is a list of time rows and a maintenance number. Rows pass
 * between the block and its dialog as flat lists of numbers, and through the archive as objects.
 * Each registered row also has a value named SetValueN in mC_ParamInfo; mi_RegisteredRows counts
 * them and has to keep step with the rows. Displays depend on the block through wires at pin 1 or
 * through its device number. After an edit, deletions are therefore applied to values and displays
 * first, new rows are registered next, and the displays are refreshed last.
 */
#include "blocks/display/rtc.h"

#include "blocks/display/decodedmessages.h"
#include "blocks/display/display.h"
#include "blocks/display/rtctexts.h"
#include "blocks/logic/logicsources.h"
#include "blocks/logic/paramedit.h"
#include "model/actualblock.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/pin.h"
#include "model/viewservices.h"
#include "platform/archive.h"
#include "platform/archiveerror.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <QDateTime>

KAL_IMPLEMENT_SERIAL(CZNTFuncRTC, CZNTBlockItem, 0)

using kal::platform::ArchiveError;
using kal::platform::toCp1251;

namespace {

// Five numbers for type, on/off and date, seven weekdays, five weeks of the month, then hour and
// minute: 5 + 7 + 5 + 2 = 19. RowsFromEntries and AppendRowEntries must keep the same order.
constexpr int kRowValues = 19;
constexpr int kDialogId = 2031;
constexpr int kMaxUserFuncDepth = 32;


QByteArray rowValueName(int row) { return QByteArray("SetValue") + QByteArray::number(row); }

// Row values are recognised by their name's prefix alone, so no other kind of value in
// mC_ParamInfo may begin with it.
bool isRowValue(const _paramInfo& value) { return value.mC_Name.startsWith("SetValue"); }

// The real block at the far end of a wire, through user functions and
// their sheets' pin icons.
CZNTBlockItem* actualBlockAt(CZNTDoc* doc, const CZNTConnect* wire)
{
    return mfpC_GetActualBlock(doc, doc->mfpC_GetBlockItem(wire->mfi_GetToId()), wire->mfi_GetToPinNum());
}

// Takes the display at the end of this wire, then follows its branches depth first. The limit of
// 32 * 8 = 256 levels ends the recursion should the branches form a loop.
void collectFed(CZNTDoc* doc, const CZNTConnect* wire, std::vector<CZNTFuncDisplay*>& out, int depth)
{
    if (!wire || depth > kMaxUserFuncDepth * 8)
        return;
    if (auto* display = dynamic_cast<CZNTFuncDisplay*>(actualBlockAt(doc, wire)))
        out.push_back(display);
    for (int id : wire->mfC_GetSubWires())
        collectFed(doc, doc->mfpC_GetConnectObj(id), out, depth + 1);
}

void refreshDisplay(CZNTFuncDisplay* display, const CZNTFuncRTC* source, int shift)
{
    // The shown row counts from 1 and never drops below it: row 5 with shift 2 becomes 3, row 2
    // with shift 4 becomes 1. The number must be set before the text, which is made from the
    // source's rows.
    if (display->mfui_GetStime() > 1 && shift > 0)
        display->mfui_SetStime(unsigned(std::max(1, int(display->mfui_GetStime()) - shift)));
    display->mfC_SetText(display->mfC_GetRTCRowTimeStr(source));
    display->mf_PrepareMonitorStr(0);
}

} // namespace

namespace kal::display {

ZNTRtcRows RowsFromEntries(const std::vector<qint64>& entries, size_t first, size_t count)
{
    ZNTRtcRows rows;
    // Only complete rows are read: with first = 2 and 47 entries, rows start at 2 and 21, and the
    // seven numbers from 40 on make no third row.
    for (size_t at = first; rows.size() < count && at + kRowValues <= entries.size(); at += kRowValues) {
        auto row = std::make_unique<CZNTrtcRowInfo>();
        const auto v = [&](size_t i) { return qint32(entries[at + i]); };
        row->m_nRowType = v(0);
        row->m_nOnOff = v(1);
        row->m_nYear = v(2);
        row->m_nMonth = v(3);
        row->m_nDay = v(4);
        for (size_t d = 0; d < 7; ++d)
            row->m_nWeekDay[d] = v(5 + d);
        // Weekdays fill offsets 5 to 11, so the weeks begin at 12 and end at 16.
        for (size_t w = 0; w < 5; ++w)
            row->m_nWeekOfMonth[w] = v(12 + w);
        row->m_nHour = v(17);
        row->m_nMinute = v(18);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Inverse of RowsFromEntries for one row; a field added to one must be added at the same place in
// the other.
void AppendRowEntries(const CZNTrtcRowInfo& row, std::vector<qint64>& entries)
{
    for (qint32 v : {row.m_nRowType, row.m_nOnOff, row.m_nYear, row.m_nMonth, row.m_nDay})
        entries.push_back(v);
    entries.insert(entries.end(), row.m_nWeekDay.begin(), row.m_nWeekDay.end());
    entries.insert(entries.end(), row.m_nWeekOfMonth.begin(), row.m_nWeekOfMonth.end());
    entries.push_back(row.m_nHour);
    entries.push_back(row.m_nMinute);
}

// The layout is the maintenance number, the row count, the rows, and then the indexes of deleted
// rows, which have no count of their own and run to the end.
std::vector<qint64> RtcEntries(int mainte, const ZNTRtcRows& rows, const std::vector<int>& deleted)
{
    std::vector<qint64> entries{mainte, qint64(rows.size())};
    for (const auto& row : rows)
        AppendRowEntries(*row, entries);
    entries.insert(entries.end(), deleted.begin(), deleted.end());
    return entries;
}

ZNTRtcEntries ParseRtcEntries(const std::vector<qint64>& entries)
{
    ZNTRtcEntries parsed;
    if (entries.size() < 2)
        return parsed;
    parsed.mainte = int(entries[0]);
    // Clamped while still signed, since a negative count turned into size_t would become huge.
    const size_t count = size_t(std::clamp<qint64>(entries[1], 0, CZNTFuncRTC::kMaxRows));
    parsed.rows = RowsFromEntries(entries, 2, count);
    // What follows the rows is the deletion list: after two rows it starts at 2 + 2 * 19 = 40.
    for (size_t at = 2 + parsed.rows.size() * kRowValues; at < entries.size(); ++at)
        parsed.deleted.push_back(int(entries[at]));
    return parsed;
}

} // namespace kal::display

CZNTFuncRTC::CZNTFuncRTC()
{
    mC_IconName = "REAL TIME CLOCK";
    mui_DeviceLetter = 'B';
    mui_DeviceNo = 1;
    mf_ResetRows();
}

CZNTFuncRTC::CZNTFuncRTC(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTBlockItem(position, 48, QByteArray("REAL TIME CLOCK"), 36, doc)
{
    mui_DeviceLetter = 'B';
    mui_DeviceNo = number;
    mf_ResetRows();
    mf_CreatePins();
}

void CZNTFuncRTC::mf_ResetRows()
{
    // Registered row values are not touched here; code that empties the rows of a block in use
    // must also bring mC_ParamInfo into step.
    mC_Rows.clear();
    mf_PrepareMonitorStr(0);
    mi_Mainte = 0;
}

// ---------------------------------------------------------------- rows

void CZNTFuncRTC::mf_CopyRowArray(const ZNTRtcRows& source, ZNTRtcRows& target)
{
    // Copying a list onto itself would otherwise clear the source before it is read.
    if (&source == &target)
        return;
    target.clear();
    target.reserve(source.size());
    // The rows are owned by their list, so each one is cloned and the two blocks can be changed
    // independently.
    for (const auto& row : source)
        target.push_back(std::make_unique<CZNTrtcRowInfo>(*row));
}

bool CZNTFuncRTC::mfb_IsSameRowArray(const ZNTRtcRows& other) const
{
    if (other.size() != mC_Rows.size())
        return false;
    for (size_t i = 0; i < other.size(); ++i)
        if (!(*other[i] == *mC_Rows[i]))
            return false;
    return true;
}

// Rows count from 1. Outside the list the result is false and hour and minute keep what the caller
// put there.
bool CZNTFuncRTC::mfb_GetRowTime(int row, int& hour, int& minute) const
{
    if (row < 1 || row > mfi_GetRowCount())
        return false;
    hour = mC_Rows[size_t(row - 1)]->m_nHour;
    minute = mC_Rows[size_t(row - 1)]->m_nMinute;
    return true;
}

// Adds values only for rows beyond the registered count. With 2 registered and 4 rows it appends
// SetValue3 with id 5 and SetValue4 with id 6. It never removes a value, so deleted rows must go
// through mf_RemoveRowValue first, or their values would stay behind while the count falls.
void CZNTFuncRTC::mf_RegisterRowValues()
{
    const int rows = mfi_GetRowCount();
    for (int k = mi_RegisteredRows + 1; k <= rows; ++k)
        mC_ParamInfo.append(_paramInfo{k + 2, rowValueName(k), 0, 0});
    if (CFBDDoc* fbd = mfb_IsFbdDoc() ? mfpC_FbdDocOf(mp_Doc) : nullptr; fbd && mi_RegisteredRows < rows)
        fbd->mf_InsertBlkIntoCommnDevice(this);
    mi_RegisteredRows = rows;
}

// For rows replaced as a whole: the old values go and the count restarts at 0, so that
// registration numbers every row again from 1.
void CZNTFuncRTC::mf_RebuildRowValues()
{
    mC_ParamInfo.removeIf(isRowValue);
    mi_RegisteredRows = 0;
    mf_RegisterRowValues();
}

// The index counts row values only, from 0. Removing index 1 from SetValue1 to SetValue4 turns
// SetValue3 (id 5) into SetValue2 (id 4) and SetValue4 (id 6) into SetValue3 (id 5). An index past
// the end changes nothing.
void CZNTFuncRTC::mf_RemoveRowValue(int index)
{
    int seen = 0;
    bool removed = false;
    for (qsizetype i = 0; i < mC_ParamInfo.size(); ++i) {
        if (!isRowValue(mC_ParamInfo[i]))
            continue;
        if (seen == index && !removed) {
            // Steps back because the next element moves into this slot; seen stays as it is, so
            // that element takes over the removed number.
            mC_ParamInfo.removeAt(i--);
            removed = true;
            continue;
        }
        if (removed) {
            // Later rows move up: one name and one id lower.
            mC_ParamInfo[i].mC_Name = rowValueName(seen + 1);
            mC_ParamInfo[i].mi_ValueNo -= 1;
        }
        ++seen;
    }
    if (removed)
        mi_RegisteredRows = std::max(0, mi_RegisteredRows - 1);
}

std::vector<qint64> CZNTFuncRTC::mfC_GetEntries() const { return kal::display::RtcEntries(mi_Mainte, mC_Rows, {}); }

// Replaces rows and maintenance number but registers no values and ignores any deletion list; the
// dialog's caller does both around it.
void CZNTFuncRTC::mf_SetEntries(const std::vector<qint64>& entries)
{
    ZNTRtcEntries parsed = kal::display::ParseRtcEntries(entries);
    mi_Mainte = parsed.mainte;
    mC_Rows = std::move(parsed.rows);
}

// ---------------------------------------------------------------- record

void CZNTFuncRTC::Serialize(kal::platform::Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    // Both fields depend on the archive's version. Storing and loading must test the same
    // conditions in the same order, or everything read afterwards would be shifted.
    const bool mainte = ar.hasVersion200Fields();
    const bool registered = ar.version() >= 300;
    if (ar.IsStoring()) {
        ar.WriteCount(quint32(mC_Rows.size()));
        for (const auto& row : mC_Rows)
            ar.WriteObject(row.get());
        if (mainte)
            ar << mi_Mainte;
        if (registered)
            ar << mi_RegisteredRows;
        // Runs after the count is written, so the file may hold a smaller count than there are
        // rows. Loading makes up for it: with 3 rows and a stored count of 1, rows 2 and 3 are
        // registered then.
        mf_RegisterRowValues();
        return;
    }
    const quint32 count = ar.ReadCount(2);
    // No block holds more rows; a longer list is a damaged file.
    if (count > quint32(kMaxRows))
        throw ArchiveError(ArchiveError::Generic);
    // Rows are gathered apart, so an exception halfway leaves the block's present list whole. A
    // null row is refused because the rest of the code dereferences rows unchecked.
    ZNTRtcRows rows;
    for (quint32 i = 0; i < count; ++i) {
        std::unique_ptr<CZNTrtcRowInfo> row(ar.ReadOwnedObjectAs<CZNTrtcRowInfo>());
        if (!row)
            throw ArchiveError(ArchiveError::Generic);
        rows.push_back(std::move(row));
    }
    mC_Rows = std::move(rows);
    if (mainte)
        ar >> mi_Mainte;
    if (!registered) {
        mf_RebuildRowValues();
        mf_PrepareMonitorStr(0);
        return;
    }
    qint32 stored = 0;
    ar >> stored;
    // A count the rows cannot have had means the values are not to be
    // trusted: they are made again, once, from the rows.
    if (stored < 0 || stored > kMaxRows || stored > mfi_GetRowCount()) {
        mf_RebuildRowValues();
    } else {
        mi_RegisteredRows = stored;
        mf_RegisterRowValues();
    }
    mf_PrepareMonitorStr(0);
}

// ---------------------------------------------------------------- pins

void CZNTFuncRTC::mf_AddWordPin()
{
    auto* pin = new CZNTPin(mp_Doc);
    pin->mf_SetPinInfo(1, 48, 5, 1, PIN_WORD_OUT);
    mf_SetPinObj(1, pin);
}

// Pins exist only in a function block diagram. Pin 0 is the bit output; the word output is always
// pin 1 and is left out for series 0.
void CZNTFuncRTC::mf_CreatePins()
{
    mf_DeletePins();
    if (!mfb_IsFbdDoc()) {
        mf_SetNoOfPins(0);
        return;
    }
    mf_SetNoOfPins(mfi_Series() != 0 ? 2 : 1);
    auto* pin = new CZNTPin(mp_Doc);
    pin->mf_SetPinInfo(0, 48, 18, 1, PIN_BIT_OUT);
    mf_SetPinObj(0, pin);
    if (mfi_Series() != 0)
        mf_AddWordPin();
}

void CZNTFuncRTC::mf_AddWordOutputPin()
{
    // mfi_Series() must already give the new series when mf_ChangeSeries calls this, or no pin is
    // added. A block that has its two pins is left alone, so repeated calls do no harm.
    if (mfi_Series() == 0)
        return;
    if (!mfb_IsFbdDoc()) {
        mf_SetNoOfPins(0);
        return;
    }
    if (mfi_GetNoOfPins() >= 2)
        return;
    mf_SetNoOfPins(2);
    mf_AddWordPin();
}

void CZNTFuncRTC::mf_RemoveWordOutputPin()
{
    CZNTPin* pin = mfpC_GetPinObj(1);
    if (mfi_GetNoOfPins() != 2 || !pin || !pin->mfb_IsValidDoc(mp_Doc))
        return;
    // The wire is found through pin 1, so it has to be dealt with before the pin count is lowered
    // at the end.
    const int wireId = pin->mfi_GetRawWireId();
    CZNTConnect* wire = wireId != -1 && mp_Doc ? mp_Doc->mfpC_GetConnectObj(wireId) : nullptr;
    if (mfb_IsFbdDoc() && !mp_Doc->mfb_IsPasting() && wire) {
        // A display fed from the word output forgets its source first.
        if (auto* display = dynamic_cast<CZNTFuncDisplay*>(actualBlockAt(mp_Doc, wire))) {
            // The wire's deletion below goes into a store: it must not join
            // a step from before, which the guard cannot part from it.
            if (!mp_Doc->mf_GetViews().empty())
                mp_Doc->mf_GetViews().front()->mf_ClearUndoBuffer();
            display->mf_WireDeleted(1);
            mp_Doc->SetModifiedFlag();
            mp_Doc->UpdateAllViews();
            if (CZNTDoc* partner = mp_Doc->mfpC_GetPartnerDoc())
                partner->UpdateAllViews();
        }
        wire->mf_IconDeleted(mi_ObjectId);
    }
    mf_SetNoOfPins(1);
}

void CZNTFuncRTC::mf_ChangeSeries(int oldSeries, int newSeries)
{
    if (oldSeries == newSeries)
        return;
    if (newSeries == 0) {
        mf_RemoveWordOutputPin();
        // The first series has no maintenance check; its dialog no longer
        // shows one that could be cleared.
        mi_Mainte = 0;
    } else
        mf_AddWordOutputPin();
}

std::vector<CZNTFuncDisplay*> CZNTFuncRTC::mfC_FedDisplays() const
{
    std::vector<CZNTFuncDisplay*> out;
    CZNTPin* pin = mfpC_GetPinObj(1);
    const int wireId = pin ? pin->mfi_GetRawWireId() : -1;
    // Without a word pin or a wire the list is empty, which callers treat as nothing to refresh.
    if (mp_Doc && wireId != -1)
        collectFed(mp_Doc, mp_Doc->mfpC_GetConnectObj(wireId), out, 0);
    return out;
}

void CZNTFuncRTC::mf_UpdateFedDisplays(int shift)
{
    // With no rows there is no time to show, so the displays keep their text.
    if (mC_Rows.empty())
        return;
    for (CZNTFuncDisplay* display : mfC_FedDisplays())
        refreshDisplay(display, this, shift);
}

// ---------------------------------------------------------------- copies

void CZNTFuncRTC::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    // A block of another class passes on only what the base copies; rows and maintenance number
    // stay.
    if (const auto* o = dynamic_cast<const CZNTFuncRTC*>(other)) {
        mi_Mainte = o->mi_Mainte;
        mf_CopyRowArray(o->mC_Rows, mC_Rows);
    }
}

bool CZNTFuncRTC::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    const auto* o = dynamic_cast<const CZNTFuncRTC*>(other);
    return o && CZNTBlockItem::mfb_IsEqual(other, flag) && o->mi_Mainte == mi_Mainte && mfb_IsSameRowArray(o->mC_Rows);
}

void CZNTFuncRTC::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    ZNTDecodedTimeSwitch decoded;
    CZNTDecodedMessageReader* reader = kal::display::DecodedReaderOf(*this);
    // Decoded before the base copy, while rows and their values follow after it. If decoding
    // fails, the base copy still takes place and the present rows and maintenance number remain.
    const bool ok = item && reader && reader->mfb_ReadTimeSwitch(item, decoded);
    if (ok)
        mi_Mainte = decoded.maintenance;
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    if (!ok)
        return;
    mf_CopyRowArray(decoded.rows, mC_Rows);
    mf_RebuildRowValues();
    mf_PrepareMonitorStr(0);
}

void CZNTFuncRTC::mf_CopyFromWiz(const CWizBlockItem* item)
{
    // Only the rows come over (nineteen values each): comment, flags and
    // device type stay.
    ZNTSourceValues v;
    if (!kal::logic::ReadWiz(*this, item, v, 0))
        return;
    // These values carry no header, so the rows start at index 0 and not at 2 as in the dialog's
    // list.
    mC_Rows = kal::display::RowsFromEntries(v.values, 0, size_t(kMaxRows));
    mf_RebuildRowValues();
}

// ---------------------------------------------------------------- texts

void CZNTFuncRTC::mf_PrepareMonitorStr(int)
{
    const QDateTime now = mp_Doc ? mp_Doc->mfC_GetCurrentTime() : QDateTime::currentDateTime();
    const QDate date = now.date();
    // For any date in this year a string resource takes the place of date and time.
    if (date.year() == 1995) {
        mC_MonitorText = toCp1251(kal::platform::LoadString(13061));
        return;
    }
    const QString text = CZNTDoc::mfC_FormatDate(date.day(), date.month(), date.year(), mfi_DateFormat())
        + QString::asprintf("\n %02d:%02d", now.time().hour(), now.time().minute());
    mC_MonitorText = toCp1251(text);
}

int CZNTFuncRTC::mfi_DateFormat() const
{
    return mp_Doc ? mp_Doc->mfi_GetDateFormat() : 1;
}

QByteArray CZNTFuncRTC::mfC_GetParamString() const
{
    QString text;
    for (const auto& row : mC_Rows) {
        const kal::display::ZNTRtcRowTexts t = kal::display::RtcRowTexts(*row, mfi_DateFormat());
        text += t.onOff + ' ' + t.time + ' ' + t.date + ' ' + t.week + '\n';
    }
    return toCp1251(text);
}

// ---------------------------------------------------------------- the dialog

namespace kal::display {

// Deleted indexes count from 0, the shown row from 1, and each index refers to the list left by
// the deletions before it. Shown row 4 with {0, 1} goes to 3, then to 2. If the shown row itself
// is deleted, as row 3 with {2}, the one before it is shown; row 1 stays 1.
int RtcShownRowAfter(const std::vector<int>& deleted, int shown)
{
    for (int index : deleted)
        if (shown > 1 && shown >= index + 1)
            --shown;
    return shown;
}

} // namespace kal::display

// Finds displays that refer to this block by number without needing a wire, unlike
// mfC_FedDisplays, which follows pin 1.
std::vector<CZNTFuncDisplay*> CZNTFuncRTC::mfC_ConnectedDPs() const
{
    std::vector<CZNTFuncDisplay*> out;
    CZNTBlockMap* blocks = mp_Doc ? mp_Doc->mf_GetBlockItemsMap() : nullptr;
    if (!blocks)
        return out;
    for (const auto& entry : *blocks) {
        auto* display = dynamic_cast<CZNTFuncDisplay*>(entry.value);
        // The source letter is not compared: the number names the switch.
        if (display && display->mfi_GetWndId() == CFBDDoc::kDispManagerWndId
            && unsigned(display->mfps_GetWordInput()->mi_SourceNo) == mui_DeviceNo)
            out.push_back(display);
    }
    return out;
}

void CZNTFuncRTC::mf_UnwireDisplays()
{
    CZNTPin* pin = mfpC_GetPinObj(1);
    const int root = pin ? pin->mfi_GetRawWireId() : -1;
    if (!mp_Doc || root == -1)
        return;
    // Collects the whole wire tree before anything is deleted, since deleting a wire rearranges
    // its branches. The list grows while it is walked; the bound near 1000 stops it if branches
    // form a loop.
    std::vector<int> wires{root};
    for (size_t i = 0; i < wires.size() && wires.size() < 1000; ++i)
        if (const CZNTConnect* wire = mp_Doc->mfpC_GetConnectObj(wires[i]))
            for (int sub : wire->mfC_GetSubWires())
                wires.push_back(sub);
    bool removed = false;
    for (int id : wires) {
        // Looked up again by id, as an earlier pass of this loop may have removed the wire.
        CZNTConnect* wire = mp_Doc->mfpC_GetConnectObj(id);
        auto* display = wire ? dynamic_cast<CZNTFuncDisplay*>(actualBlockAt(mp_Doc, wire)) : nullptr;
        if (!display)
            continue;
        // As above: the wire's deletion below must not join a step from before.
        if (!removed && !mp_Doc->mf_GetViews().empty())
            mp_Doc->mf_GetViews().front()->mf_ClearUndoBuffer();
        removed = true;
        display->mf_WireDeleted(1);
        // Branches of the wire go over to the pin's other wires.
        wire->mf_IconDeleted(wire->mfi_GetToId());
    }
    // Modified flag and redrawing wait until all displays are detached, so they happen once, and
    // not at all if none was found.
    if (removed) {
        mp_Doc->SetModifiedFlag();
        mp_Doc->UpdateAllViews();
        if (CZNTDoc* partner = mp_Doc->mfpC_GetPartnerDoc())
            partner->UpdateAllViews();
    }
}

void CZNTFuncRTC::mf_ApplyDeletions(const std::vector<int>& deleted, int rowsLeft)
{
    // Indexes are applied in the order given, each to the values left by the one before; sorting
    // the list would remove the wrong ones.
    for (int index : deleted)
        mf_RemoveRowValue(index);
    if (mfi_Series() == 0 || !mfb_IsFbdDoc())
        return;
    // No row is left to show, so displays are cut off from the word output instead of being moved
    // to another row.
    if (rowsLeft == 0) {
        mf_UnwireDisplays();
        return;
    }
    std::vector<CZNTFuncDisplay*> displays = mfC_ConnectedDPs();
    const std::vector<CZNTFuncDisplay*> fed = mfC_FedDisplays();
    displays.insert(displays.end(), fed.begin(), fed.end());
    for (CZNTFuncDisplay* display : displays)
        display->mfui_SetStime(unsigned(kal::display::RtcShownRowAfter(deleted, int(display->mfui_GetStime()))));
}

void CZNTFuncRTC::mf_RefreshShowingDisplays()
{
    std::vector<CZNTFuncDisplay*> displays = mfC_ConnectedDPs();
    const std::vector<CZNTFuncDisplay*> fed = mfC_FedDisplays();
    displays.insert(displays.end(), fed.begin(), fed.end());
    // Shift 0 keeps each display on its row and only renews the text.
    for (CZNTFuncDisplay* display : displays)
        refreshDisplay(display, this, 0);
}

void CZNTFuncRTC::OnLButtonDblClk(unsigned)
{
    ZNTParamEditRules rules;
    rules.dialogId = kDialogId;
    rules.skipUnchanged = true;
    // Rows cost code memory: the figure follows an edit.
    rules.showsUsedMemory = true;
    rules.get = [this] { return ZNTBlockParams{mfC_GetEntries(), {}}; };
    rules.set = [this](const ZNTBlockParams& p) { mf_SetEntries(p.values); };
    // The referable values and the displays belong to the diagram's block,
    // also when its schematic twin is edited.
    CZNTFuncRTC* diagram = this;
    // A schematic document without a partner, or without a block of the same id there, gives null;
    // the block's own parameters are then edited but values and displays are left alone.
    if (mp_Doc && mp_Doc->IsA() == TypeCode::HmiDoc)
        diagram = mp_Doc->mfpC_GetPartnerDoc()
            ? dynamic_cast<CZNTFuncRTC*>(mp_Doc->mfpC_GetPartnerDoc()->mfpC_GetBlockItem(mi_ObjectId))
            : nullptr;
    bool confirmed = false;
    // confirmed is a local captured by reference, so this may run only while RunParamEdit is still
    // on the stack.
    rules.afterOk = [this, diagram, &confirmed](ZNTParamDialogData& data) {
        confirmed = true;
        ZNTRtcEntries entries = kal::display::ParseRtcEntries(data.params.values);
        // Rows equal by row equality keep the block's own values, so an
        // unchanged list sends nothing online.
        for (size_t i = 0; i < entries.rows.size() && i < mC_Rows.size(); ++i)
            if (*entries.rows[i] == *mC_Rows[i])
                *entries.rows[i] = *mC_Rows[i];
        // Deletions come before new rows are registered: with 3 rows, one deleted and two added,
        // the registered count falls to 2 and mf_RegisterRowValues later adds values 3 and 4.
        if (mfb_IsEditMode() && diagram)
            diagram->mf_ApplyDeletions(entries.deleted, int(entries.rows.size()));
        // The deletion list has been used up and is dropped, leaving the same form as
        // mfC_GetEntries gives.
        data.params.values = kal::display::RtcEntries(entries.mainte, entries.rows, {});
    };
    kal::logic::RunParamEdit(this, rules);
    if (!confirmed || !diagram)
        return;
    // Needs the new rows in place, so it waits until the edit is over. Outside edit mode the
    // registered values stay as they are and only the displays are refreshed.
    if (mfb_IsEditMode())
        diagram->mf_RegisterRowValues();
    diagram->mf_RefreshShowingDisplays();
}
