/*
 * Binds keys to target screens and finds the display blocks each screen shows. A block keeps its
 * key captions and targets as CP1251 text, and static converters translate between that text and
 * numeric codes. The displays of a screen are not kept in the block: row lookups go through
 * mfC_Table to the document and find nothing without an FBD document. Following a key joins both
 * halves, from key code to caption, entry, target number, table row and finally the
 * lowest-numbered display. Some getters also store their result in members that Serialize writes.
 */
#include "model/controldisplay.h"

#include "kinds/typecodes.h"
#include "model/dispmanagertable.h"
#include "model/fbddoc.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <QPainter>

#include <algorithm>

using kal::platform::Archive;

KAL_IMPLEMENT_SERIAL(CZNTControlDisplay, CZNTBlockItem, 0)

namespace {

// Captions in the order they are compared, with their key codes.
struct KeyCaption {
    unsigned stringId; // 0: the literal text
    const char* literal;
    int code;
};
constexpr KeyCaption kCaptions[] = {
    {61899, nullptr, 154}, {61900, nullptr, 155}, {61901, nullptr, 157}, {61902, nullptr, 156},
    {0, "+", 152},         {0, "-", 153},         {61903, nullptr, 151}, {61904, nullptr, 150},
    {61905, nullptr, 158}, {61906, nullptr, 159}, {61907, nullptr, 160}, {61908, nullptr, 161},
    {61909, nullptr, 162}, {61910, nullptr, 163}, {61911, nullptr, 164}, {61912, nullptr, 165},
};

// Captions are matched byte for byte against the stored key text, so the string resource has to be
// converted to CP1251 before any comparison.
QByteArray captionText(const KeyCaption& c)
{
    return c.stringId ? kal::platform::toCp1251(kal::platform::LoadString(c.stringId)) : QByteArray(c.literal);
}

// Marks an entry with no key or no target; the parameter string prints it as blank.
QByteArray noneText()
{
    return kal::platform::toCp1251(kal::platform::LoadString(61898));
}

// The leading decimal number of `text`, 0 when there is none.
int leadingNumber(const QByteArray& text)
{
    int value = 0, digits = 0;
    for (char ch : text) {
        // Nine digits at most keep the value within a 32-bit int (999999999 fits); further digits
        // are ignored. A leading space or sign ends the scan at once and gives 0.
        if (ch < '0' || ch > '9' || digits >= 9)
            break;
        value = value * 10 + (ch - '0');
        ++digits;
    }
    return value;
}

} // namespace

CZNTControlDisplay::CZNTControlDisplay()
{
    mC_IconName = "CONTROL DISPLAY";
    mui_DeviceLetter = 'B';
    mui_DeviceNo = 1;
}

CZNTControlDisplay::CZNTControlDisplay(QPoint position, unsigned cdp, CZNTDoc* doc)
    : CZNTBlockItem(position, 48, QByteArray("CONTROL DISPLAY"), 36, doc)
{
    mui_DeviceLetter = 'B';
    mui_DeviceNo = cdp;
    // Only the keys get the none caption here. mfi_CDPOfTargetText reads an empty target and the
    // none caption alike as 0.
    mC_Keys.fill(noneText());
}

void CZNTControlDisplay::Serialize(Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    // Archives below version 300 carry only the base block's data, so reading further would
    // consume bytes of whatever follows. The write order below must stay the same as the read
    // order.
    if (ar.writerVersion() < 300)
        return;
    if (ar.IsStoring()) {
        ar << quint32(mi_CDPCount) << quint32(mi_DPCount) << quint32(mi_StoredDPCount);
        for (const QByteArray& s : mC_Keys)
            ar << s;
        for (const QByteArray& s : mC_Targets)
            ar << s;
        ar << quint32(mi_FirstCDP) << quint32(mi_SelectedCDP) << quint32(mi_DispManagerCount);
        return;
    }
    // The counts are read into unsigned locals so the range check runs before they are narrowed:
    // 0xFFFFFFFF would otherwise turn into -1 and pass an upper-bound test.
    quint32 cdps = 0, dps = 0, stored = 0, first = 0, selected = 0, managed = 0;
    ar >> cdps >> dps >> stored;
    for (QByteArray& s : mC_Keys)
        ar >> s;
    for (QByteArray& s : mC_Targets)
        ar >> s;
    ar >> first >> selected >> managed;
    // Screens and display blocks are blocks with 16-bit ids, and a screen
    // shows at most a row of cells: anything more is a damaged file.
    constexpr quint32 kMaxBlocks = 0xFFFF;
    if (cdps > kMaxBlocks || dps > kMaxBlocks || first > kMaxBlocks || selected > kMaxBlocks
        || stored > quint32(kCells) || managed > quint32(kCells))
        throw kal::platform::ArchiveError(kal::platform::ArchiveError::BadIndex);
    mi_CDPCount = int(cdps);
    mi_DPCount = int(dps);
    mi_StoredDPCount = int(stored);
    mi_FirstCDP = int(first);
    mi_SelectedCDP = int(selected);
    mi_DispManagerCount = int(managed);
}

void CZNTControlDisplay::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    // A source of another kind contributes only its base part. The display counts are not copied.
    if (const auto* cd = dynamic_cast<const CZNTControlDisplay*>(other)) {
        mC_Keys = cd->mC_Keys;
        mC_Targets = cd->mC_Targets;
        mi_FirstCDP = cd->mi_FirstCDP;
        mi_SelectedCDP = cd->mi_SelectedCDP;
    }
}

void CZNTControlDisplay::mf_DrawIcon(ZNTPaintContext& dc)
{
    // The name is chosen before the printing test, so it is refreshed on every paint even though
    // the icon itself is drawn here only when printing.
    mC_IconName = int(mui_DeviceNo) == mfi_GetFirstCDP() ? "FIRST CONTROL DISPLAY" : "CONTROL DISPLAY";
    if (!dc.printing || !dc.painter)
        return;
    const QPoint at = mC_Rect.TopLeft() + QPoint(15, 15);
    CZNTDoc::mfb_PrintIcon(mp_Doc, dc.painter, mC_IconName, at);
    dc.painter->save();
    dc.painter->setPen(QPen(Qt::black, 1));
    dc.painter->setBrush(Qt::NoBrush);
    dc.painter->drawRect(QRect(at, mfC_GetIconSize()));
    dc.painter->restore();
}

// Builds one line per entry: the key padded to eight characters, then at most five characters of
// the target. Key "+" with target "(B03)" gives "+", seven spaces and "(B03)"; an unassigned entry
// gives eight spaces.
QByteArray CZNTControlDisplay::mfC_GetParamString() const
{
    const QByteArray none = noneText();
    QByteArray out;
    for (size_t e = 0; e < kEntries; ++e) {
        QByteArray key = mC_Keys[e] == none ? QByteArray() : mC_Keys[e];
        while (key.size() < 8)
            key += ' ';
        out += key + (mC_Targets[e] == none ? QByteArray() : mC_Targets[e].left(5)) + '\n';
    }
    return out;
}

// ---------------------------------------------------------------- key table

int CZNTControlDisplay::mfi_KeyCodeOfText(const QByteArray& text)
{
    for (const KeyCaption& c : kCaptions)
        if (captionText(c) == text)
            return c.code;
    return kNoKey;
}

QByteArray CZNTControlDisplay::mfC_GetKeyText(int code)
{
    for (const KeyCaption& c : kCaptions)
        if (c.code == code)
            return captionText(c);
    return noneText();
}

// Pads to two digits: 7 gives "(B07)", 12 gives "(B12)" and 100 gives "(B100)".
QByteArray CZNTControlDisplay::mfC_GetCDPText(int cdp)
{
    return cdp > 9 ? QByteArray("(B") + QByteArray::number(cdp) + ')' : QByteArray("(B0") + QByteArray::number(cdp) + ')';
}

int CZNTControlDisplay::mfi_CDPOfTargetText(const QByteArray& text)
{
    if (text.isEmpty() || text == noneText())
        return 0;
    // Cuts off the closing bracket of a two-digit number and keeps the third digit of a longer
    // one: "(B07)" becomes "(B07" and yields 7, "(B100)" becomes "(B100" and yields 100. The size
    // test guards the index.
    const QByteArray head = text.left(text.size() > 4 && text[4] == ')' ? 4 : 5);
    return leadingNumber(head.mid(2));
}

// ---------------------------------------------------------------- entries

CFBDDoc* CZNTControlDisplay::mfpC_Fbd() const
{
    return dynamic_cast<CFBDDoc*>(mp_Doc);
}

// Without an FBD document a block can find only itself. A block of another kind under that number
// gives null.
const CZNTControlDisplay* CZNTControlDisplay::mfpC_Find(int cdp) const
{
    const CFBDDoc* fbd = mfpC_Fbd();
    if (!fbd)
        return mfi_GetId() == cdp ? this : nullptr;
    return dynamic_cast<const CZNTControlDisplay*>(fbd->mfpC_GetBlockItem(cdp));
}

// Entries count from 1, and the entry read belongs to screen cdp, which need not be this block. A
// bad entry or a missing screen gives kNoKey.
int CZNTControlDisplay::mfi_GetArrowCombo(int entry, int cdp) const
{
    const CZNTControlDisplay* cd = entry >= 1 && entry <= kEntries ? mfpC_Find(cdp) : nullptr;
    return cd ? mfi_KeyCodeOfText(cd->mfC_GetArrow(entry)) : kNoKey;
}

int CZNTControlDisplay::mfi_GetCDPCombo(int entry, int cdp) const
{
    const CZNTControlDisplay* cd = entry >= 1 && entry <= kEntries ? mfpC_Find(cdp) : nullptr;
    return cd ? mfi_CDPOfTargetText(cd->mfC_GetCDP(entry)) : 0;
}

void CZNTControlDisplay::mf_SetKeysAndTargets(const std::array<QByteArray, 4>& keys, const std::array<QByteArray, 4>& targets)
{
    mC_Keys = keys;
    mC_Targets = targets;
}

// ---------------------------------------------------------------- table

// A control display rebuilt from a controller read-out reads the read-out's
// table until the program is opened again.
const ZNTDispManagerTable& CZNTControlDisplay::mfC_Table(CFBDDoc& fbd) const
{
    if (mb_TableSource == 0)
        return fbd.mfr_ProgramData().mC_ReadOutTable;
    return fbd.mf_GetDispManagerTable();
}

// The result points into the table's row vector, so it must not be kept across a change to the
// rows.
const ZNTDispManagerRow* CZNTControlDisplay::mfpC_Row(int cdp) const
{
    CFBDDoc* fbd = mfpC_Fbd();
    if (!fbd)
        return nullptr;
    for (const ZNTDispManagerRow& row : mfC_Table(*fbd).mC_Rows)
        if (row.mi_Used == 1 && row.mi_CDPNum == cdp)
            return &row;
    return nullptr;
}

int CZNTControlDisplay::mfi_GetFirstCDP()
{
    CFBDDoc* fbd = mfpC_Fbd();
    // The conditional mixes an existing vector with a temporary, so it yields a copy whose life
    // the reference extends. The rows are therefore copied on each call, including those made
    // while painting.
    const auto& rows = fbd ? mfC_Table(*fbd).mC_Rows : std::vector<ZNTDispManagerRow>();
    mi_FirstCDP = rows.empty() ? 0 : rows.front().mi_CDPNum;
    return mi_FirstCDP;
}

// Recounts by walking the document's blocks, skipping empty map values. Serialize stores the
// result of the latest count, not a fresh one.
int CZNTControlDisplay::mfi_GetCDPCount()
{
    mi_CDPCount = 0;
    if (CFBDDoc* fbd = mfpC_Fbd())
        for (const auto& e : *fbd->mf_GetBlockItemsMap())
            if (e.value && e.value->IsA() == TypeCode::ControlDisplay)
                ++mi_CDPCount;
    return mi_CDPCount;
}

std::vector<int> CZNTControlDisplay::mfC_GetDPDeviceNumsPerCDPWithCopies(int cdp) const
{
    std::vector<int> out;
    if (const ZNTDispManagerRow* row = mfpC_Row(cdp))
        for (const ZNTDispManagerCell& cell : row->mC_Cells)
            if (cell.mi_Used)
                out.push_back(cell.mi_DisplayNo);
    return out;
}

// Uses the same cells, filter and order as mfC_GetDPDeviceNumsPerCDPWithCopies, so equal indexes
// in the two lists describe the same cell. Change both filters together.
std::vector<int> CZNTControlDisplay::mfC_GetDPFlagsPerCDP(int cdp) const
{
    std::vector<int> out;
    if (const ZNTDispManagerRow* row = mfpC_Row(cdp))
        for (const ZNTDispManagerCell& cell : row->mC_Cells)
            if (cell.mi_Used)
                out.push_back(cell.mi_CopyFlag);
    return out;
}

// Keeps only cells whose copy flag is 1; unused places stay 0 and copies beyond the tenth are
// dropped.
void CZNTControlDisplay::mfi_GetDPCopiesDeviceNumsPerCDP(int cdp, std::array<int, 10>& list) const
{
    list.fill(0);
    size_t n = 0;
    if (const ZNTDispManagerRow* row = mfpC_Row(cdp))
        for (const ZNTDispManagerCell& cell : row->mC_Cells)
            if (cell.mi_Used && cell.mi_CopyFlag == 1 && n < list.size())
                list[n++] = cell.mi_DisplayNo;
}

// With the key bound to "(B03)" and row 3 listing displays 12, 7 and 9, this returns block B7 and
// sets target to 3. If several entries hold the same key, the first one decides.
CZNTBlockItem* CZNTControlDisplay::mfC_GetLeastDP(int keyCode, int cdp, int& target) const
{
    target = cdp;
    const QByteArray caption = mfC_GetKeyText(keyCode);
    const CZNTControlDisplay* cd = mfpC_Find(cdp);
    QByteArray targetText;
    for (int e = 1; cd && e <= kEntries; ++e)
        if (cd->mfC_GetArrow(e) == caption) {
            targetText = cd->mfC_GetCDP(e);
            break;
        }
    const int next = leadingNumber(targetText.mid(2));
    const std::vector<int> listed = mfC_GetDPDeviceNumsPerCDPWithCopies(next);
    // A screen with no listed displays still becomes the target, with a null result. An unbound
    // key normally ends here too, with next equal to 0.
    if (listed.empty()) {
        target = next;
        return nullptr;
    }
    // Acts as the "nothing found" mark, so only display numbers 1 to 999 can be chosen.
    int least = 1000;
    for (int n : listed)
        if (n > 0 && n < least)
            least = n;
    CFBDDoc* fbd = mfpC_Fbd();
    CZNTBlockItem* block = fbd && least < 1000 ? fbd->mfpC_GetBlockItem('B', unsigned(least)) : nullptr;
    // The number must resolve to a display block in the display manager's window; otherwise target
    // stays at the starting screen, unlike the empty-list case above.
    if (!block || block->IsA() != TypeCode::Display || block->mfi_GetWndId() != CFBDDoc::kDispManagerWndId)
        return nullptr;
    target = next;
    return block;
}

int CZNTControlDisplay::mfi_GetDPCountFromDlg(int cdp)
{
    // For a read-out the table is not counted and cdp plays no part: the count loaded by Serialize
    // is returned, and copied to mi_DispManagerCount so that a later save writes it.
    if (mb_TableSource == 0) {
        mi_DispManagerCount = mi_StoredDPCount;
        return mi_StoredDPCount;
    }
    // The display manager keeps the count in the row's used cells; the record
    // carries at most ten of them.
    return int(std::min<size_t>(mfC_GetDPDeviceNumsPerCDPWithCopies(cdp).size(), 10));
}

