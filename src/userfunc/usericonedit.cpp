/*
 * Connects the names shown to the user with the stored icons and user signals of a program.
 * Built-in functions are found through a fixed table that pairs a text id with an icon name and a
 * size. Signals live in two places, the signal list and the icon map, and AddUserSignal and
 * DeleteUserSignal change both together. Names are stored in code page 1251 and decoded before
 * comparing, so that upper and lower case also match in Cyrillic.
 */
#include "userfunc/usericonedit.h"

#include "appstate/zntapp.h"
#include "model/accusiginfo.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "platform/codepage.h"
#include "platform/strings.h"
#include "userfunc/usericon.h"

#include <algorithm>

namespace kal::userfunc {

namespace {

// The first 24 rows are every series'; the rest only the second's.
constexpr FuncIconRow kRows[] = {
    {13026, "BOOLEAN", 36, 48},
    {13027, "SET RESET", 36, 36},
    {13028, "DELAY", 36, 36},
    {33155, "ONE SHOT", 36, 36},
    {13030, "PULSE", 36, 36},
    {13031, "ALT", 36, 36},
    {13032, "FLICKER", 36, 36},
    {13033, "COUNTER", 36, 36},
    {13264, "UP DOWN COUNTER", 36, 60},
    {13036, "GAIN", 36, 36},
    {13034, "COMPARE", 36, 36},
    {13035, "REAL TIME CLOCK", 48, 36},
    {13043, "SCHMITT TRIGGER", 36, 36},
    {13044, "ZONE COMPARE", 36, 36},
    {13045, "DISPLAY", 48, 36},
    {13048, "RETENTIVE TIMER", 36, 36},
    {13037, "AND", 36, 48},
    {13041, "NAND", 36, 48},
    {13042, "NOR", 36, 48},
    {13038, "OR", 36, 48},
    {13040, "XOR", 36, 48},
    {13039, "NOT", 36, 48},
    {13258, "ON DELAY", 36, 36},
    {13259, "OFF DELAY", 36, 36},
    {33165, "SPEED DETECT", 36, 36},
    {33156, "PULSE WIDTH MODULATION", 36, 36},
    {33149, "ADDITION", 36, 36},
    {33159, "SUBTRACTION", 36, 36},
    {33154, "MULTIPLICATION", 36, 36},
    {33152, "DIVISION", 36, 36},
    {33153, "CALCULATION", 36, 36},
    {61600, "GSMSMS", 36, 36},
    {61960, "ANALOG OUTPUT", 36, 36},
    {61959, "PID", 36, 36},
    {33216, "SMR", 36, 36},
    {33217, "CD", 36, 36},
};
// Depends on the order of the table: a row added for every series must stand among the first rows
// and raise this number.
constexpr int kFirstSeriesRows = 24;

bool isSignalEntry(const CZNTAccUSigInfo* info)
{
    // Kinds 0 and 1 are input and output signals; entries of other kinds share the list and are
    // skipped.
    return info && (info->mi_Kind == 0 || info->mi_Kind == 1);
}

} // namespace

std::vector<FuncIconRow> FuncIconRows(int controllerSeries)
{
    // Series 1 gets all 36 rows, any other value the first 24.
    const int count = controllerSeries == 1 ? int(std::size(kRows)) : kFirstSeriesRows;
    return {kRows, kRows + count};
}

// Searches the whole table whatever the series. The result points into the constant table, so it
// stays valid and is not to be deleted.
const FuncIconRow* FindFuncIconRow(const QString& displayText)
{
    for (const FuncIconRow& row : kRows)
        if (displayText.compare(kal::platform::LoadString(row.textId), Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

// Built-in functions get the fixed name from the table, independent of the displayed text; a text
// not in the table is itself the icon name.
QByteArray FuncIconName(const QString& displayText)
{
    const FuncIconRow* row = FindFuncIconRow(displayText);
    return row ? QByteArray(row->iconName) : kal::platform::toCp1251(displayText);
}

// Returns 0 when there is no such signal, which DeleteUserSignal relies on.
quint16 FindUserSignal(const CZNTDoc& program, const QByteArray& name)
{
    const QString wanted = kal::platform::fromCp1251(name);
    for (quint16 id : program.mfpC_GetAccUSigList()->keys()) {
        const CZNTAccUSigInfo* info = program.mfpC_GetAccUSigInfo(id);
        if (isSignalEntry(info) && kal::platform::fromCp1251(info->mC_Name).compare(wanted, Qt::CaseInsensitive) == 0)
            return id;
    }
    return 0;
}

QStringList UserSignalNames(const CZNTDoc& program)
{
    QStringList names;
    for (quint16 id : program.mfpC_GetAccUSigList()->keys())
        if (const CZNTAccUSigInfo* info = program.mfpC_GetAccUSigInfo(id); isSignalEntry(info))
            names << kal::platform::fromCp1251(info->mC_Name);
    return names;
}

bool IsIconUsedBy(const CZNTDoc* doc, const QByteArray& name)
{
    CZNTBlockMap* map = doc ? doc->mf_GetBlockItemsMap() : nullptr;
    if (!map)
        return false;
    const QString wanted = kal::platform::fromCp1251(name);
    for (const auto& entry : *map)
        if (entry.value
            && kal::platform::fromCp1251(entry.value->mfC_GetIconName()).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// An icon that already exists keeps its own kind; the argument counts only for a new one.
CZNTUserIcon* UserIconFor(CZNTDoc& program, const QByteArray& name, int kind)
{
    if (auto* icon = dynamic_cast<CZNTUserIcon*>(program.mfpC_GetUserIcon(name)))
        return icon;
    auto* icon = new CZNTUserIcon(kind);
    program.mfb_AddUserIcon(name, icon);
    return icon;
}

quint16 AddUserSignal(CZNTDoc& program, const QByteArray& name, int direction, int type, CZNTUserDIB* off, CZNTUserDIB* on)
{
    // State 0 is off and 1 is on. The icon takes over the pictures. With only one given,
    // mfi_Substitute shows it for both states.
    auto* icon = new CZNTUserIcon(direction);
    if (off)
        icon->mfb_SetStateDIB(off, 0);
    if (on)
        icon->mfb_SetStateDIB(on, 1);
    program.mfb_AddUserIcon(name, icon);
    // One above every id in use, so no registered function or signal loses
    // its entry.
    quint16 highest = program.mfr_ProgramData().mw_NextCommandId;
    // With a stored id of 10 and list ids 7 and 12 the new signal gets 13, and 13 is stored as the
    // latest id.
    for (quint16 id : program.mfpC_GetAccUSigList()->keys())
        highest = std::max(highest, id);
    const quint16 id = quint16(highest + 1);
    program.mfr_ProgramData().mw_NextCommandId = id;
    program.mfb_AddAccUSigInfo(id, direction, type, name);
    return id;
}

bool DeleteUserSignal(CZNTDoc& program, const QByteArray& name)
{
    const quint16 id = FindUserSignal(program, name);
    if (!id)
        return false;
    // The icon is removed under the stored spelling, which may differ in case from the name asked
    // for. It is copied because the entry is removed below.
    const QByteArray stored = program.mfpC_GetAccUSigInfo(id)->mC_Name;
    program.mf_RemoveUserIcon(stored, 0);
    program.mfb_RemoveAccUSigInfo(id);
    return true;
}

void AfterIconChange(CZNTDoc* doc)
{
    if (!doc)
        return;
    // The partner is only redrawn; the modified flag is set on the given document alone.
    if (CZNTDoc* partner = doc->mfpC_GetPartnerDoc())
        partner->UpdateAllViews();
    doc->UpdateAllViews();
    doc->SetModifiedFlag();
}

} // namespace kal::userfunc
