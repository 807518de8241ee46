/*
 * Implements what a program's diagram and schematic documents share: lookups, id allocation and
 * renumbering, icons, saving, run state and palette paging. Shared values are reached through
 * mfr_ProgramData, which picks the diagram's copy when there is one, so both partners see the same
 * counters, icons and font. Services outside the document come from mfr_Services and may be null,
 * which is why methods test them and fall back to a default or do nothing. New ids come from a
 * running counter first, and from a search for gaps once that counter has passed its limit.
 */
#include "model/doc.h"

#include "appstate/runstate.h"
#include "appstate/zntapp.h"
#include "kinds/blockkinds.h"
#include "model/blockitem.h"
#include "model/dochost.h"
#include "model/fbddoc.h"
#include "model/fbdhost.h"
#include "model/grid.h"
#include "model/iorect.h"
#include "model/messages.h"
#include "model/paletteranges.h"
#include "model/pin.h"
#include "model/savepath.h"
#include "model/services.h"
#include "model/settingsstore.h"
#include "model/statepicture.h"
#include "model/viewservices.h"
#include "platform/codepage.h"
#include "platform/missingservice.h"
#include "platform/settings.h"
#include "platform/strings.h"

#include <QFileInfo>
#include <QFont>
#include <QPainter>

using kal::platform::Archive;
using kal::platform::ArchiveError;
using kal::model::ShowError;

KAL_IMPLEMENT_DYNAMIC(CZNTDoc, kal::platform::Object)

namespace {

// Upper end, inclusive, of the ids that the object counter and the gap search in
// mfi_CreateBlockItemsId may hand out.
constexpr int kLastObjectId = 32727;

QString untitledName()
{
    return kal::platform::LoadString(13160) + QLatin1Char('.') + kal::platform::LoadString(13278);
}

} // namespace

// ---------------------------------------------------------------- life

CZNTDoc::CZNTDoc() : mp_OwnGrid(std::make_unique<CZNTGrid>())
{
    mi_ZoomIndex = 2;
    // Read straight into the own data, because no partner is set yet. If this document later joins
    // a diagram, mfr_ProgramData answers with the diagram's font instead.
    mf_ReadFontSettings(mC_OwnData.mC_Font);
    mp_PartnerDoc = nullptr;
    mb_SaveConfirmed = 0;
    mb_QuietSave = 1;
}

const CZNTServices& CZNTDoc::mfr_Services() const
{
    // Static, so the returned reference stays valid for callers that keep it. It lets a document
    // without services use the same null tests on the single pointers as one that has them.
    static const CZNTServices none;
    return mp_Services ? *mp_Services : none;
}

void CZNTDoc::mf_SetServices(const CZNTServices* services)
{
    // Must come first: the grid and host lookups below go through mfr_Services and would otherwise
    // still see the former services.
    mp_Services = services;
    // A document joining the program loads the program's grid from the
    // settings, as a document leaving it saves the grid there.
    if (CZNTGrid* grid = mfr_Services().mp_Grid)
        kal::model::CZNTSettings::mf_ReadGrid(*grid);
    // A document made for a program with a window starts the input
    // palette's scroller on its first page.
    if (CZNTDocHost* host = mfp_DocHost())
        host->mf_SetScroller(mfi_ScrollerRange(host->mfr_PaletteRanges().mi_InputBarLast, 11), 0);
}

CZNTWireTurn& CZNTDoc::mfr_WireTurn()
{
    CZNTWireTurn* shared = mfr_Services().mp_WireTurn;
    return shared ? *shared : mC_OwnWireTurn;
}

CZNTGrid& CZNTDoc::mfr_Grid()
{
    CZNTGrid* shared = mfr_Services().mp_Grid;
    return shared ? *shared : *mp_OwnGrid;
}

const CZNTGrid& CZNTDoc::mfr_Grid() const
{
    const CZNTGrid* shared = mfr_Services().mp_Grid;
    return shared ? *shared : *mp_OwnGrid;
}

// The diagram's data wins over the own data. A schematic uses its own only while it has no diagram
// as partner, so the result can change when partners are joined or parted; don't keep the
// reference across such a change.
CZNTProgramData& CZNTDoc::mfr_ProgramData()
{
    CZNTDoc* fbd = mfpC_GetFbdDoc();
    return fbd ? fbd->mC_OwnData : mC_OwnData;
}

const CZNTProgramData& CZNTDoc::mfr_ProgramData() const
{
    return const_cast<CZNTDoc*>(this)->mfr_ProgramData();
}

CZNTDocHost* CZNTDoc::mfp_DocHost() const
{
    return mfr_Services().mp_DocHost;
}

CZNTDoc::~CZNTDoc()
{
    if (const CZNTGrid* grid = mfr_Services().mp_Grid)
        kal::model::CZNTSettings::mf_WriteGrid(*grid);
    // The partner's pointer is cleared only if it still points here, since the partner may have
    // been joined to another document in the meantime. Without this it would be left pointing at a
    // destroyed document.
    if (mp_PartnerDoc && mp_PartnerDoc->mp_PartnerDoc == this)
        mp_PartnerDoc->mp_PartnerDoc = nullptr;
}

// Null and a view already in the list are ignored, so each view is refreshed once per
// UpdateAllViews. The list does not own its views; mf_RemoveView just drops the pointer.
void CZNTDoc::mf_AddView(CZNTViewServices* view)
{
    if (view && std::find(m_Views.begin(), m_Views.end(), view) == m_Views.end())
        m_Views.push_back(view);
}

void CZNTDoc::mf_RemoveView(CZNTViewServices* view)
{
    m_Views.erase(std::remove(m_Views.begin(), m_Views.end(), view), m_Views.end());
}

void CZNTDoc::UpdateAllViews()
{
    for (CZNTViewServices* view : m_Views)
        view->mf_InvalidateAll();
}

// Gives the document itself when it is the diagram, else the partner when that is the diagram,
// else null. The sharing of program data rests on this answer.
CZNTDoc* CZNTDoc::mfpC_GetFbdDoc()
{
    if (IsA() == TypeCode::FbdDoc)
        return this;
    return mp_PartnerDoc && mp_PartnerDoc->IsA() == TypeCode::FbdDoc ? mp_PartnerDoc : nullptr;
}

const CZNTDoc* CZNTDoc::mfpC_GetFbdDoc() const
{
    return const_cast<CZNTDoc*>(this)->mfpC_GetFbdDoc();
}

int CZNTDoc::mfi_TargetPLC() const
{
    const CZNTDoc* fbd = mfpC_GetFbdDoc();
    // A schematic passes the question to its diagram. There mfpC_GetFbdDoc returns the diagram
    // itself, so the call goes one level deep and then reads the host.
    if (fbd && fbd != this)
        return fbd->mfi_TargetPLC();
    const CZNTFbdHost* host = mfpC_FbdHostOf(fbd);
    return host ? host->mfui_GetTargetPLC() : 0;
}

int CZNTDoc::mfi_Series() const
{
    return CZNTApp::seriesOfType(mfi_TargetPLC());
}

int CZNTDoc::mfi_ControllerType() const
{
    const CZNTFbdHost* fbd = mfpC_FbdHostOf(mfpC_GetFbdDoc());
    return fbd ? fbd->mfui_GetTargetPLC() : 0;
}

// ---------------------------------------------------------------- lookups

CZNTBlockItem* CZNTDoc::mfpC_GetBlockItem(unsigned letter, unsigned number) const
{
    const CZNTBlockMap* map = mf_GetBlockItemsMap();
    if (!map)
        return nullptr;
    // The map is keyed by id, so a search by letter and number has to walk it. The first match is
    // returned; the overload that takes an id looks the key up directly.
    for (const auto& entry : *map)
        if (entry.value && entry.value->mfui_GetDeviceLetter() == letter && entry.value->mfui_GetDeviceNo() == number)
            return entry.value;
    return nullptr;
}

CZNTBlockItem* CZNTDoc::mfpC_GetBlockItem(int id) const
{
    const CZNTBlockMap* map = mf_GetBlockItemsMap();
    // Ids are held in 16 bits. Without the range test the cast below would wrap, and id 65537
    // would find the block with id 1. Negative ids, such as the -1 of a failed allocation, give
    // null here.
    if (!map || id < 0 || id > 0xFFFF)
        return nullptr;
    return map->Lookup(quint16(id));
}

CZNTPin* CZNTDoc::mfpC_GetPinObj(int blockId, int pin) const
{
    const CZNTBlockItem* item = mfpC_GetBlockItem(blockId);
    return item ? item->mfpC_GetPinObj(pin) : nullptr;
}

CZNTFbdIoRect* CZNTDoc::mfpC_GetIoRect(unsigned letter, unsigned number, int wndId) const
{
    for (CZNTFbdIoRect* slot : mf_GetIoRects(wndId))
        if (slot->mfui_GetLetter() == letter && slot->mfui_GetNumber() == number)
            return slot;
    return nullptr;
}

void CZNTDoc::mf_GetBaseIoCounts(int& inputs, int& outputs) const
{
    inputs = 0;
    outputs = 0;
}

void CZNTDoc::mf_GetWireClrInfo(unsigned& on, unsigned& off, unsigned& edit) const
{
    on = 0x0000FF;
    off = 0xFF0000;
    edit = 0x000000;
}

QImage CZNTDoc::mfpC_GetPinBmp(int pinType) const
{
    // 8 x 7: a stub of a bit wire, or a thicker one for word pins; thick
    // enough to stay visible when the view draws it at a reduced zoom. Made
    // once per kind: every pin of every paint asks for one.
    auto picture = [](bool word) {
        // Both stubs are centred on row 3 of the 7 rows: a word pin fills rows 1 to 5, a bit pin
        // rows 2 to 4.
        QImage image(8, 7, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.fillRect(QRect(0, word ? 1 : 2, 8, word ? 5 : 3), Qt::black);
        return image;
    };
    static const QImage bitPin = picture(false);
    static const QImage wordPin = picture(true);
    return pinType == PIN_WORD_IN || pinType == PIN_WORD_OUT ? wordPin : bitPin;
}

bool CZNTDoc::mfb_ProgramFits()
{
    // A document outside any program (no services at all) has no code
    // generator to ask; a program's document without one says so.
    if (!mp_Services || !kal::platform::RequireService(mp_Services->mp_CodeSize, "code size calculation"))
        return true;
    const bool fits = mp_Services->mp_CodeSize->mfb_ProgramFits(*this);
    // The verdict is also stored in the shared data, where either document can read it later. When
    // there is no code size service the method has returned true above and the stored flag keeps
    // its last value.
    mfr_ProgramData().mb_CodeFits = fits ? 1 : 0;
    return fits;
}

// Returns false without touching the two outputs when there is no code size service. With a
// service but a capacity of 0 it also returns false, though the outputs have been written by then.
bool CZNTDoc::mfb_CodeCapacity(int& capacity, int& used)
{
    CZNTCodeSizeServices* codeSize = mfr_Services().mp_CodeSize;
    if (!codeSize)
        return false;
    const ZNTCodeSize size = codeSize->mfo_CodeSize(*this);
    // The link tables take their share of the controller's memory, so they are subtracted: a
    // capacity of 1000 with link tables of 40 is reported as 960, to be compared with the used
    // size.
    capacity = size.mi_Capacity - size.mi_LinkTables;
    used = size.mi_Used;
    return size.mi_Capacity > 0; // no figures without a diagram
}

// ---------------------------------------------------------------- run state

CZNTRunState* CZNTDoc::mfp_RunState() const { return mfr_Services().mp_RunState; }

bool CZNTDoc::mfb_IsEditMode() const
{
    const CZNTRunState* run = mfp_RunState();
    // A document without a run state counts as being edited; the two queries below answer false in
    // that case, so exactly the editing commands stay enabled.
    return !run || run->mfb_IsEditMode();
}

bool CZNTDoc::mfb_IsSimulating() const
{
    const CZNTRunState* run = mfp_RunState();
    return run && run->mfb_IsSimulating();
}

bool CZNTDoc::mfb_IsMonitoring() const
{
    const CZNTRunState* run = mfp_RunState();
    return run && run->mfb_IsMonitoring();
}

QString CZNTDoc::mfs_GetCommPort() const
{
    const CZNTDocHost* host = mfp_DocHost();
    return host ? host->mfs_GetCommPort() : QStringLiteral("COM1");
}

// ---------------------------------------------------------------- icons and buttons

bool CZNTDoc::mfb_AddUserIcon(const QByteArray& name, CZNTUserIconBase* icon)
{
    // The map owns its icons: an icon this one replaces is freed.
    auto& icons = mfr_ProgramData().mC_UserIcons;
    // The former icon is looked up before SetAt overwrites its entry, as it could not be found
    // afterwards. Adding the same object again must not delete it, hence the comparison below.
    CZNTUserIconBase* old = icons.Lookup(name);
    icons.SetAt(name, icon);
    if (old != icon)
        delete old;
    return true;
}

CZNTUserIconBase* CZNTDoc::mfpC_GetUserIcon(const QByteArray& name) const
{
    return mfr_ProgramData().mC_UserIcons.Lookup(name);
}

// With icon set 2 or 3 only that set's two pictures go, states 0 and 1 for set 2 and states 2 and
// 3 for set 3. The icon itself stays registered while another picture is left. With any other
// value the whole icon is removed and deleted.
void CZNTDoc::mf_RemoveUserIcon(const QByteArray& name, int iconSet)
{
    auto& icons = mfr_ProgramData().mC_UserIcons;
    CZNTUserIconBase* icon = icons.Lookup(name);
    if (!icon)
        return;
    if (iconSet == 2 || iconSet == 3) {
        const int first = iconSet == 2 ? 0 : 2;
        icon->mfb_RemoveState(first);
        icon->mfb_RemoveState(first + 1);
        if (icon->mfb_HasAnyPicture())
            return;
    }
    icons.RemoveKey(name);
    delete icon;
}

bool CZNTDoc::mfb_AddAccUSigInfo(quint16 id, int kind, int flag, const QByteArray& name)
{
    auto& registry = mfr_ProgramData().mC_AccUSigList;
    // The registry owns its entries. The new entry is a fresh object and can't be the old one, so
    // the old one is deleted without the comparison that mfb_AddUserIcon needs.
    CZNTAccUSigInfo* old = registry.Lookup(id);
    registry.SetAt(id, new CZNTAccUSigInfo(name, kind, flag));
    delete old;
    return true;
}

CZNTAccUSigInfo* CZNTDoc::mfpC_GetAccUSigInfo(quint16 id) const
{
    return mfr_ProgramData().mC_AccUSigList.Lookup(id);
}

bool CZNTDoc::mfb_RemoveAccUSigInfo(quint16 id)
{
    auto& registry = mfr_ProgramData().mC_AccUSigList;
    CZNTAccUSigInfo* entry = registry.Lookup(id);
    if (!entry)
        return false;
    registry.RemoveKey(id);
    delete entry;
    return true;
}

// Tries the user's picture first and falls back to the built-in ones; the result is false when
// nothing could be drawn. The icon's kind decides the chain: kind 3 tries its own picture, then
// built-in set 3, then the general user-function picture. Kind 2 uses its own picture only while
// the program's icon set is 2 or 3, and otherwise the built-in picture of the current set. Other
// kinds try their own picture, then built-in set 3.
bool CZNTDoc::mfb_DrawUserOrSystemIcon(const CZNTDoc* program, QPainter* painter, const QByteArray& name, QPoint pos,
                                       int state, QSize size)
{
    // The painter of built-in icons is a hook that may not be installed; then nothing is drawn and
    // the answer is false.
    auto system = [&](int set) {
        return ms_SystemIconPainter && ms_SystemIconPainter(painter, name, state, set, pos, size);
    };
    // A user picture is drawn as it was loaded, or on white stretched over
    // the size asked for.
    auto user = [&](const CZNTUserIconBase* icon, int shown) {
        if (size.isEmpty())
            return icon->mfb_Draw(painter, pos.x(), pos.y(), shown);
        const QImage image = icon->mfC_GetImage(shown);
        if (image.isNull() || !painter)
            return false;
        painter->fillRect(QRect(pos, size), Qt::white);
        painter->drawImage(QRect(pos, size), image);
        return true;
    };
    if (CZNTUserIconBase* icon = program ? program->mfpC_GetUserIcon(name) : nullptr) {
        // A registered function's state without a picture of its own shows
        // the built-in user-function picture of that state.
        if (icon->mfi_GetKind() == 3)
            return user(icon, state) || system(3)
                || (ms_SystemIconPainter && ms_SystemIconPainter(painter, "UserFunc", state, 0, pos, size));
        if (icon->mfi_GetKind() != 2)
            return user(icon, state) || system(3);
        if (program->mfi_GetIconSet() == 2 && user(icon, state))
            return true;
        // The pictures for icon set 3 lie two states higher than those for set 2, so state 1 is
        // taken from picture 3. mf_RemoveUserIcon relies on the same layout.
        if (program->mfi_GetIconSet() == 3 && user(icon, state + 2))
            return true;
    }
    return system(mfi_IconSetOf(program));
}

bool CZNTDoc::mfb_DrawIcon(QPainter* painter, const QByteArray& name, QPoint pos, int state, bool printing) const
{
    // Callers that know no other size have a signal's.
    return DrawStatePicture(this, painter, name, QRect(pos, QSize(24, 24)), state, printing);
}

// ---------------------------------------------------------------- time and dates

void CZNTDoc::mf_SetCurrentTime(int year, int month, int day, int hour, int minute, int second)
{
    // A year outside 1970 to 2054, or a date or time that doesn't exist such as 30 February,
    // leaves the stored time as it was.
    if (year < 1970 || year > 2054)
        return;
    const QDateTime time(QDate(year, month, day), QTime(hour, minute, second));
    if (time.isValid())
        mfr_ProgramData().mC_CurrentTime = time;
}

QString CZNTDoc::mfC_FormatDate(int day, int month, int year, int format)
{
    // Parts are not padded with zeros. For 5 March 2024, format 0 gives 2024/3/5, format 2 gives
    // 3/5/2024 and every other value gives 5.3.2024. The last is also what a document without a
    // host gets, as its format is 1.
    switch (format) {
    case 0: return QStringLiteral("%1/%2/%3").arg(year).arg(month).arg(day);
    case 2: return QStringLiteral("%1/%2/%3").arg(month).arg(day).arg(year);
    default: return QStringLiteral("%1.%2.%3").arg(day).arg(month).arg(year);
    }
}

int CZNTDoc::mfi_GetDateFormat() const
{
    const CZNTDocHost* host = mfp_DocHost();
    return host ? host->mfi_GetDateFormat() : 1;
}

QString CZNTDoc::mfC_FormatDate(int day, int month, int year) const
{
    return mfC_FormatDate(day, month, year, mfi_GetDateFormat());
}

// The result counts tenths of a second and may be at most 32767, which is 54:36.7. On a refusal
// the user sees a message and the method returns false; a time caught by the first test leaves the
// result untouched, while one caught further down has already written it.
bool CZNTDoc::mfb_ConvertTomsecs(unsigned minutes, unsigned seconds, unsigned tenths, unsigned& result)
{
    if (minutes == 54 && (seconds > 36 || (seconds == 36 && tenths > 7))) {
        kal::platform::ShowMessage(33029, kal::platform::MessageIcon::Information);
        return false;
    }
    // The tenths are appended as decimal digits to the whole seconds.
    const QByteArray text = QByteArray::number(qulonglong(minutes) * 60 + seconds) + QByteArray::number(tenths);
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    // A value too large for the result is set to the largest unsigned number and not cut off,
    // which could pass for a short time.
    result = (!ok || value > 0xFFFFFFFFull) ? 0xFFFFFFFFu : unsigned(value);
    if (ok && value <= 32767)
        return true;
    // Any time past the largest count, 55 minutes as well as 54:36.8, gets
    // the same message: a refusal the user cannot see looks like a lost entry.
    kal::platform::ShowMessage(33029, kal::platform::MessageIcon::Information);
    return false;
}

// The reverse of mfb_ConvertTomsecs: 653 gives 3 tenths, and the remaining 65 seconds give 1
// minute and 5 seconds.
void CZNTDoc::mf_ConvertToMinAndSecs(unsigned& minutes, unsigned& seconds, unsigned& tenths, unsigned value)
{
    tenths = value % 10;
    const unsigned total = value / 10;
    minutes = total / 60;
    seconds = total % 60;
}

QString CZNTDoc::mfC_FormatString(unsigned minutes, unsigned seconds, unsigned tenths)
{
    // Minutes and seconds get at least two digits and tenths are written as they are, so 1, 5 and
    // 3 become 01:05.3.
    const QString m = (minutes < 10 ? QStringLiteral("0") : QString()) + QString::number(minutes);
    const QString s = (seconds < 10 ? QStringLiteral("0") : QString()) + QString::number(seconds);
    return m + QLatin1Char(':') + s + QLatin1Char('.') + QString::number(tenths);
}

// ---------------------------------------------------------------- ids

void CZNTDoc::mf_DecrementId(unsigned letter)
{
    if (letter == 'B') {
        if (!mfr_ProgramData().mb_SearchBlockIds)
            --mfr_ProgramData().mi_NextBlockId;
    } else if (letter == 'K' || letter == 'M') {
        if (!mfr_ProgramData().mb_SearchObjectIds)
            --mfr_ProgramData().mi_NextObjectId;
    }
}

void CZNTDoc::mf_DecrementBlockId()
{
    if (!mfr_ProgramData().mb_SearchBlockIds)
        --mfr_ProgramData().mi_NextBlockId;
}

void CZNTDoc::mf_GiveBackBlockId(int id)
{
    CZNTProgramData& data = mfr_ProgramData();
    // Only the id handed out last can be given back. With the counter at 8, id 7 puts it back to
    // 7; id 5 changes nothing, because 6 and 7 may be in use.
    if (!data.mb_SearchBlockIds && data.mi_NextBlockId == id + 1)
        data.mi_NextBlockId = id;
}

bool CZNTDoc::mfb_IncrementBlockId()
{
    if (!mfr_ProgramData().mb_SearchBlockIds)
        ++mfr_ProgramData().mi_NextBlockId;
    // True tells the caller that block ids now come from the gap search and that the counter was
    // not moved.
    return mfr_ProgramData().mb_SearchBlockIds != 0;
}

// A device can stand in the diagram and in the schematic under the same id, so an id is free only
// if neither map holds it.
bool CZNTDoc::mfb_IdUsedInEither(int id) const
{
    return mfpC_GetBlockItem(id) || (mp_PartnerDoc && mp_PartnerDoc->mfpC_GetBlockItem(id));
}

namespace {

// A device's id is its number past its kind's base. A number that would take
// the id past the block map's keys (a damaged file's) gives no id: the map
// would keep the block under another block's key.
int deviceId(unsigned number, int base)
{
    // The comparison is made in unsigned numbers before adding, so a huge number can't overflow.
    // With base 10000, number 5 gives 10005 and 55535 gives 65535; 55536 gives -1.
    return number <= unsigned(0xFFFF - base) ? int(number) + base : -1;
}

} // namespace

// Returns an id for a new item, or -1. Letters B and F have their own number ranges, I/J, O/P, N,
// E and A are computed from the device number, and any other letter draws on the object counter.
// The computed ids are not checked against the map here. When a counted range is full, the user
// gets a message and mb_IdError is set.
int CZNTDoc::mfi_CreateBlockItemsId(unsigned letter, unsigned number, const QSet<int>* wizardBlockIds)
{
    switch (letter) {
    case 'B': {
        // Series 1 controllers take 200 blocks, the others 64. mf_RenumberBlocks uses the same two
        // limits when it is given none, and both places have to agree.
        const int limit = mfi_Series() == 1 ? 200 : 64;
        if (mfr_ProgramData().mi_NextBlockId <= limit) {
            mfr_ProgramData().mb_SearchBlockIds = 0;
            return mfr_ProgramData().mi_NextBlockId++;
        }
        // The counter has passed the limit, so ids freed by deletions are reused. The flag tells
        // the decrement methods that the counter was not moved for this id.
        mfr_ProgramData().mb_SearchBlockIds = 1;
        // Ids a wizard has already set aside are not in the map yet. They are skipped here, or two
        // of its blocks could get the same id.
        for (int id = 1; id <= limit; ++id)
            if (!mfpC_GetBlockItem(id) && !(wizardBlockIds && wizardBlockIds->contains(id)))
                return id;
        ShowError(13078);
        mb_IdError = 1;
        return -1;
    }
    case 'F': {
        // User functions have the ids 9900 to 9999, which stand for F1 to F100. The search below
        // also passes over ids of pasted functions, which the map alone would not show.
        if (mfr_ProgramData().mi_NextUserFuncId < 10000)
            return mfr_ProgramData().mi_NextUserFuncId++;
        for (int id = 9900; id <= 9999; ++id)
            if (!mfpC_GetBlockItem(id) && !mfb_IsPastedUserFuncId(id))
                return id;
        ShowError(61809, QStringLiteral("100"));
        mb_IdError = 1;
        return -1;
    }
    case 'I':
    case 'J':
        return deviceId(number, 10000);
    case 'O':
    case 'P':
        return deviceId(number, 11000);
    case 'N':
        return deviceId(number, 11200);
    case 'E':
        return deviceId(number, 10200);
    case 'A':
        return deviceId(number, 11400);
    default:
        break;
    }
    if (mfr_ProgramData().mi_NextObjectId <= kLastObjectId) {
        mfr_ProgramData().mb_SearchObjectIds = 0;
        return mfr_ProgramData().mi_NextObjectId++;
    }
    mfr_ProgramData().mb_SearchObjectIds = 1;
    // Other objects share one range across both documents, so the search asks the partner's map as
    // well.
    for (int id = 12000; id <= kLastObjectId; ++id)
        if (!mfb_IdUsedInEither(id))
            return id;
    ShowError(32808, QStringLiteral("20727"));
    mb_IdError = 1;
    return -1;
}

// Finds the next id without using it up: the id is really allocated, then the saved counters are
// put back. Two calls in a row therefore give the same answer.
int CZNTDoc::mfi_PeekBlockItemsId(unsigned letter)
{
    const ZNTNextIds before = mfr_ProgramData().mfC_NextIds();
    const int id = mfi_CreateBlockItemsId(letter, 0, nullptr);
    mfr_ProgramData().mf_PutBackNextIds(before);
    return id;
}

bool CZNTDoc::mfb_IsDeviceUsed(unsigned letter, unsigned number) const
{
    return mfpC_GetBlockItem(letter, number) || (mp_PartnerDoc && mp_PartnerDoc->mfpC_GetBlockItem(letter, number));
}

// Finds a number from 1 to 4 for a link signal, letter A for outputs and E for inputs, or -1 with
// a message when all four are taken.
int CZNTDoc::mfi_GetFreeLinkSigNum(int outputFlag)
{
    const unsigned letter = outputFlag ? 'A' : 'E';
    bool used[5] = {};
    int highest = 0;
    for (unsigned n = 1; n <= 4; ++n) {
        used[n] = mfb_IsDeviceUsed(letter, n);
        if (used[n])
            highest = int(n);
    }
    // While 4 is free the number after the highest used one is taken, even if there is a gap: with
    // 1 and 3 in use the answer is 4. The gap at 2 is filled only once 4 is used.
    if (!used[4])
        return highest + 1;
    for (int n = 1; n <= 3; ++n)
        if (!used[n])
            return n;
    ShowError(outputFlag ? 33060 : 33059);
    return -1;
}

// Lifts the shared counters above every id found in the loaded map, so that new items don't
// collide with loaded ones. A counter is never lowered: with the counter at 5, block 17 moves it
// to 18 and a later block 9 leaves it there.
void CZNTDoc::mf_UpdateIdsAfterLoad()
{
    CZNTBlockMap* map = mf_GetBlockItemsMap();
    if (!map)
        return;
    for (const auto& entry : *map) {
        CZNTBlockItem* item = entry.value;
        if (!item)
            continue;
        if (IsA() == TypeCode::FbdDoc)
            item->mf_PrepareMonitorStr(0);
        const int id = item->mfi_GetId();
        const unsigned letter = item->mfui_GetDeviceLetter();
        if (letter == 'B' && id >= mfr_ProgramData().mi_NextBlockId)
            mfr_ProgramData().mi_NextBlockId = id + 1;
        if ((letter == 'K' || letter == 'M') && id >= mfr_ProgramData().mi_NextObjectId)
            mfr_ProgramData().mi_NextObjectId = id + 1;
    }
    // A schematic picture shows what the diagram's vacant slot items show.
    if (IsA() == TypeCode::HmiDoc && mp_PartnerDoc) {
        // Needs both maps filled, as items are matched by id between the schematic and its
        // diagram. Only vacant input and output slots of the diagram are handled; the others keep
        // their picture.
        for (const auto& entry : *map) {
            CZNTBlockItem* fbdItem = mp_PartnerDoc->mfpC_GetBlockItem(entry.key);
            if (!entry.value || !fbdItem || !fbdItem->mfb_IsVacantSig())
                continue;
            const unsigned l = fbdItem->mfui_GetDeviceLetter();
            if (l == 'I' || l == 'J' || l == 'O' || l == 'P') {
                entry.value->mf_UpdatePartnerItem(0);
                fbdItem->mf_InvalidateAllViews();
            }
        }
    }
}

// Changes an item's key, id and device together. The item has to leave the map under its old key
// first, since afterwards its id no longer matches that key. If the new key is taken, all three
// are restored and the result is false; it is also false when the old id has no item.
bool CZNTDoc::mfb_MoveItemId(int oldId, int newId, unsigned letter, unsigned number)
{
    CZNTBlockItem* item = mfpC_GetBlockItem(oldId);
    if (!item)
        return false;
    const unsigned oldLetter = item->mfui_GetDeviceLetter(), oldNumber = item->mfui_GetDeviceNo();
    mf_RemoveBlockItem(oldId);
    item->mf_SetId(newId);
    item->mf_SetDeviceInfo(letter, number);
    // A new key leaves the program's size as it was.
    if (mfb_PutBackBlockItem(newId, item))
        return true;
    // Another item holds the key: the item stays where it was.
    item->mf_SetId(oldId);
    item->mf_SetDeviceInfo(oldLetter, oldNumber);
    mfb_PutBackBlockItem(oldId, item);
    return false;
}

void CZNTDoc::mf_RenumberBlocks(int limit)
{
    // Deleted objects the stores keep for an undo still hold their numbers:
    // they go before the numbers are handed out again, which no guard at
    // the end of the command can do.
    CZNTDoc* fbd = mfpC_GetFbdDoc();
    if (fbd)
        for (CZNTViewServices* view : fbd->mf_GetViews())
            view->mf_ClearUndoBuffer();
    // A limit of zero or less means the controller's own limit.
    if (limit <= 0)
        limit = mfi_Series() == 1 ? 200 : 64;
    // Closes gaps in the block numbers. a is the lowest free number and b the next used one above
    // it; b moves down to a until no used number is left. With blocks 1, 2, 5 and 7, block 5
    // becomes 3 and 7 becomes 4; then nothing lies above 5, and the counter is set to 5.
    for (int a = 1;; ++a) {
        while (a < mfr_ProgramData().mi_NextBlockId && mfb_IdUsedInEither(a))
            ++a;
        int b = a + 1;
        while (b <= limit && !mfb_IdUsedInEither(b))
            ++b;
        if (b > limit) {
            mfr_ProgramData().mi_NextBlockId = a;
            break;
        }
        // A number counts as used if either document has it, so the item is moved in both to keep
        // the partners under one id. The link device key is kept by the diagram alone, and follows
        // only a move that succeeded.
        for (CZNTDoc* doc : {this, mp_PartnerDoc}) {
            if (!doc)
                continue;
            if (doc->mfb_MoveItemId(b, a, 'B', unsigned(a)) && doc->IsA() == TypeCode::FbdDoc)
                doc->mf_MoveLinkDeviceKey(b, a);
        }
    }
    // User-function ids close their gaps the same way.
    for (int a = 9900; a < mfr_ProgramData().mi_NextUserFuncId; ++a) {
        a = mfi_GetFreeUserFuncId(a);
        if (a >= mfr_ProgramData().mi_NextUserFuncId)
            break;
        mfi_MoveUserFuncIdDown(a);
    }
    UpdateAllViews();
    if (mp_PartnerDoc)
        mp_PartnerDoc->UpdateAllViews();
}

void CZNTDoc::mf_ReplaceSignal(const QString& oldRef, const QString& newRef)
{
    // As in renumbering: what the stores keep of deleted objects gives its
    // numbers up before a number is moved.
    CZNTDoc* fbd = mfpC_GetFbdDoc();
    if (fbd == this)
        for (CZNTViewServices* view : m_Views)
            view->mf_ClearUndoBuffer();
    if (!oldRef.isEmpty() && !newRef.isEmpty()) {
        auto numberOf = [](const QString& ref) {
            QString rest = ref;
            const QChar letter = ref.at(0);
            // Drops every leading repeat of the letter, so B12 and BB12 both give 12. Text that is
            // not a number after that gives 0.
            while (!rest.isEmpty() && rest.at(0) == letter)
                rest.remove(0, 1);
            return rest.toInt();
        };
        const QChar letter = oldRef.at(0);
        const int oldNo = numberOf(oldRef), newNo = numberOf(newRef);
        if (letter == QLatin1Char('B') || letter == QLatin1Char('b'))
            mfi_ReplaceBlockId(oldNo, newNo);
        else if (letter == QLatin1Char('F') || letter == QLatin1Char('f'))
            mfi_ReplaceUserFuncId(oldNo + 9899, newNo + 9899);
    }
    UpdateAllViews();
    if (mp_PartnerDoc)
        mp_PartnerDoc->UpdateAllViews();
}

// Renumbers a block in the diagram and in the schematic. The letter is kept, while the device
// number becomes the new id. In the diagram the link device key and the display inputs refer to
// the block by number, so they are moved along with it. Returns the id after the new one.
int CZNTDoc::mfi_ReplaceBlockId(int oldId, int newId)
{
    CZNTDoc* fbd = mfpC_GetFbdDoc();
    CZNTDoc* schematic = fbd ? fbd->mp_PartnerDoc : mp_PartnerDoc;
    unsigned letter = 'B';
    if (fbd) {
        if (CZNTBlockItem* item = fbd->mfpC_GetBlockItem(oldId)) {
            letter = item->mfui_GetDeviceLetter();
            fbd->mfb_MoveItemId(oldId, newId, letter, unsigned(newId));
            fbd->mf_MoveLinkDeviceKey(oldId, newId);
            fbd->mf_RebindDisplayInputs(letter, unsigned(oldId), unsigned(newId));
        }
    }
    if (schematic)
        if (CZNTBlockItem* item = schematic->mfpC_GetBlockItem(oldId))
            schematic->mfb_MoveItemId(oldId, newId, item->mfui_GetDeviceLetter(), unsigned(newId));
    // Keeps the counter above the new id, so that it isn't handed out a second time. With the
    // counter at 5 and a new id of 9 it becomes 10; 5 to 8 are then left to the gap search.
    if (mfr_ProgramData().mi_NextBlockId < newId + 1)
        mfr_ProgramData().mi_NextBlockId = newId + 1;
    return newId + 1;
}

int CZNTDoc::mfi_ReplaceUserFuncId(int oldId, int newId)
{
    if (CZNTBlockItem* item = mfpC_GetBlockItem(oldId)) {
        // The device number is the id less 9899, so id 9902 is F3. If the move fails, the method
        // returns before the window ids and the counter are touched, and they go on matching the
        // old id.
        if (!mfb_MoveItemId(oldId, newId, item->mfui_GetDeviceLetter(), unsigned(newId - 9899)))
            return oldId + 1;
        mf_ChangeWndIdofUserFuncItems(oldId - 9899, newId - 9899);
    }
    if (mfr_ProgramData().mi_NextUserFuncId < newId + 1)
        mfr_ProgramData().mi_NextUserFuncId = newId + 1;
    return newId + 1;
}

int CZNTDoc::mfi_GetFreeUserFuncId(int start)
{
    int id = start;
    // An id equal to the counter is still tested, so the result can be one past the counter.
    // Callers have to compare it with the counter, as mf_RenumberBlocks does.
    while (id <= mfr_ProgramData().mi_NextUserFuncId && mfpC_GetBlockItem(id))
        ++id;
    return id;
}

// Moves the first function found above target down to it. If there is none, target is the end of
// the used ids and becomes the counter. The counter is returned as it stands after a move, or as
// it was before being lowered.
int CZNTDoc::mfi_MoveUserFuncIdDown(int target)
{
    for (int id = target + 1; id < mfr_ProgramData().mi_NextUserFuncId; ++id) {
        if (mfpC_GetBlockItem(id)) {
            mfi_ReplaceUserFuncId(id, target);
            return mfr_ProgramData().mi_NextUserFuncId;
        }
    }
    const int compared = mfr_ProgramData().mi_NextUserFuncId;
    mfr_ProgramData().mi_NextUserFuncId = target;
    return compared;
}

// ---------------------------------------------------------------- shared data

void CZNTDoc::Serialize(Archive& ar)
{
    // The order of the values is the file format and must be the same in both branches. The font
    // comes before the tag, then the function counter, icon set, icons, signal registry and summer
    // time.
    if (ar.IsStoring()) {
        const ZNTFontInfo& font = mfr_Font();
        ar << font.mC_FaceName << qint32(font.mi_Size) << qint32(font.mi_Weight) << qint32(font.mb_Italic);
        ar << mC_FileTag << qint32(mfr_ProgramData().mi_NextUserFuncId)
           << qint32(mfr_ProgramData().mi_IconSet);
        mfr_ProgramData().mC_UserIcons.Serialize(ar);
        mfr_ProgramData().mC_AccUSigList.Serialize(ar);
        mfr_ProgramData().mC_SummerTime.Serialize(ar);
        return;
    }
    QByteArray face, tag;
    qint32 size = 0, weight = 0, italic = 0, nextUserFunc = 0, iconSet = 0;
    ar >> face >> size >> weight >> italic >> tag;
    // Everything read so far is in local variables, so a wrong tag throws before the document or
    // the program data is changed.
    if (tag != mC_FileTag)
        throw ArchiveError(ArchiveError::BadIndex);
    ar >> nextUserFunc >> iconSet;
    mfr_Font() = ZNTFontInfo{face, size, weight, italic};
    mfr_ProgramData().mi_NextUserFuncId = nextUserFunc;
    mfr_ProgramData().mi_IconSet = iconSet;
    mf_ReadUserIconsAndSignals(ar);
    mfr_ProgramData().mC_SummerTime.Serialize(ar);
}

// A file's user icons and registry take the place of the program's.
void CZNTDoc::mf_ReadUserIconsAndSignals(Archive& ar)
{
    CZNTProgramData& data = mfr_ProgramData();
    // The old entries are freed before reading, as the maps own them and no one else would delete
    // those that the file replaces.
    data.mC_UserIcons.deleteAll();
    data.mC_UserIcons.Serialize(ar);
    data.mC_AccUSigList.deleteAll();
    data.mC_AccUSigList.Serialize(ar);
}

// A shorter layout without the font and the user-function counter. Reading it leaves both of these
// as they were, so they have to be right already or be set elsewhere.
void CZNTDoc::Serialize101(Archive& ar)
{
    if (ar.IsStoring()) {
        ar << mC_FileTag << qint32(mfr_ProgramData().mi_IconSet);
        mfr_ProgramData().mC_UserIcons.Serialize(ar);
        mfr_ProgramData().mC_AccUSigList.Serialize(ar);
        mfr_ProgramData().mC_SummerTime.Serialize(ar);
        return;
    }
    QByteArray tag;
    qint32 iconSet = 0;
    ar >> tag;
    if (tag != mC_FileTag)
        throw ArchiveError(ArchiveError::BadIndex);
    ar >> iconSet;
    mfr_ProgramData().mi_IconSet = iconSet;
    mf_ReadUserIconsAndSignals(ar);
    mfr_ProgramData().mC_SummerTime.Serialize(ar);
}

// ---------------------------------------------------------------- saving

bool CZNTDoc::SaveModified()
{
    // The question is asked only while the program is being closed. At other times this answers
    // true at once, even with changes pending.
    if (theApp().mb_ClosingProgram.load() == 0)
        return true;
    // The two documents go into one file, so a change in either one asks the question, and No
    // clears both flags. Otherwise the partner would ask again for the same file.
    if (!IsModified() && !(mp_PartnerDoc && mp_PartnerDoc->IsModified()))
        return true;
    // The question names the program's file: the window title names only
    // the section, and a program opened from a file has none yet.
    const QString title = mC_PathName.isEmpty() ? untitledName() : QFileInfo(mC_PathName).fileName();
    const int answer = kal::platform::ShowMessage(61699, kal::platform::MessageIcon::Warning, kal::platform::MessageButtons::YesNoCancel, title);
    if (answer == kal::platform::IdCancel)
        return false;
    if (answer == kal::platform::IdNo) {
        SetModifiedFlag(false);
        if (mp_PartnerDoc)
            mp_PartnerDoc->SetModifiedFlag(false);
        return true;
    }
    // False when the user cancels the path question or writing fails, so unsaved work also holds
    // up the closing in these cases.
    return OnFileSave();
}

bool CZNTDoc::OnFileSaveAs()
{
    // Makes the next OnFileSave ask for a path even if the program has one. OnFileSave sets the
    // flag back once it has its answer, so later saves are quiet again.
    mb_QuietSave = 0;
    return OnFileSave();
}

bool CZNTDoc::OnFileSave()
{
    CZNTDocHost* host = mfp_DocHost();
    if (!host)
        return false;
    // A new program is offered its name without the extension.
    QString folder, name = kal::platform::LoadString(13160);
    if (!mC_PathName.isEmpty()) {
        const QFileInfo info(mC_PathName);
        folder = info.absolutePath();
        // Keeps what stands before the first dot: pump.v2.fbd is offered as pump.
        name = info.fileName().section(QLatin1Char('.'), 0, 0);
    }
    const QString oldTitle = mC_Title;
    mC_Title = kal::platform::LoadString(13160);
    QString path;
    CFBDDoc* fbd = mfpC_FbdDocOf(this);
    if (fbd) {
        // The save-path question, as File Save asks it: a plain Save onto
        // the program's file keeps the format the program was read in.
        path = kal::model::GetSavePathName(*fbd, mC_PathName, mb_QuietSave != 0, [&](kal::model::ZNTSaveType& type) {
            int format = 1;
            const QString chosen = host->mfC_AskSavePath(this, folder, name, format);
            // A format outside 1 to 4 would be no valid save type and is taken as 1.
            type = kal::model::ZNTSaveType(format >= 1 && format <= 4 ? format : 1);
            return chosen;
        });
        if (path.trimmed().isEmpty())
            path.clear();
    } else {
        int format = 1;
        path = mb_QuietSave && !mC_PathName.isEmpty() ? mC_PathName : host->mfC_AskSavePath(this, folder, name, format);
        mi_SaveFormat = format;
    }
    mb_QuietSave = 1;
    mb_SaveConfirmed = path.isEmpty() ? 0 : 1;
    bool saved = false;
    // An empty path means the user cancelled: nothing is written, and the result is false. The
    // section title is restored below in either case.
    if (mb_SaveConfirmed) {
        // Has to run before the program is written, as the file takes the ids as they stand at
        // that moment.
        if (fbd)
            fbd->mf_PrepareIdsForOldFormat();
        saved = host->mfb_WriteProgram(this, path);
        if (saved) {
            // The path is taken over only after a successful write, and for both documents. After
            // a failed save, the next one still goes to the former file.
            mC_PathName = path;
            if (mp_PartnerDoc)
                mp_PartnerDoc->mC_PathName = path;
            kal::model::CZNTSettings::mf_WriteInt("LastOrlanControllerType", mfi_ControllerType());
            host->mf_ProgramSaved(path);
        }
    }
    Q_UNUSED(oldTitle);
    mC_Title = kal::platform::LoadString(IsA() == TypeCode::FbdDoc ? 13132 : 13133);
    if (!mC_PathName.isEmpty())
        host->mf_SetMainWindowTitle(mfs_MainWindowTitle(mC_PathName));
    return saved;
}

QString CZNTDoc::mfs_MainWindowTitle(const QString& path)
{
    // A path read from a program file may still use backslashes.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.isEmpty() ? untitledName() : path.mid(slash + 1);
    return kal::platform::LoadString(3) + kal::platform::LoadString(13127) + name;
}

void CZNTDoc::mf_SetMainWindowTitle()
{
    if (CZNTDocHost* host = mfp_DocHost())
        host->mf_SetMainWindowTitle(mfs_MainWindowTitle(mC_PathName));
}

// ---------------------------------------------------------------- run mode

void CZNTDoc::SetPathName(const QString& path)
{
    mC_PathName = path;
    if (IsA() == TypeCode::FbdDoc || IsA() == TypeCode::HmiDoc)
        mC_Title = kal::platform::LoadString(IsA() == TypeCode::FbdDoc ? 13132 : 13133);
}

void CZNTDoc::mf_SetRunModeTitle()
{
    CZNTDocHost* host = mfp_DocHost();
    if (!host)
        return;
    const QString title = kal::platform::LoadString(IsA() == TypeCode::FbdDoc ? 13132 : 13133) + QStringLiteral(" - ")
        + kal::platform::LoadString(mfb_IsSimulating() ? 13163 : 13164);
    host->mf_SetFrameTitle(this, title);
}

void CZNTDoc::mf_EnableRunMenus(int state, int first)
{
    CZNTDocHost* host = mfp_DocHost();
    if (!host)
        return;
    for (int offset : {2, 5, 6, 7, 8, 9})
        host->mf_EnableMenuEntry(first + offset, true);
    for (int offset : {1, 3, 4})
        host->mf_EnableMenuEntry(first + offset, state == 1);
    host->mf_EnableSchematicClose(state == 1);
    host->mf_RedrawMenuBar();
}

void CZNTDoc::mf_RefreshClockBlocks()
{
    for (CZNTDoc* doc : {this, mp_PartnerDoc}) {
        if (!doc || !doc->mf_GetBlockItemsMap())
            continue;
        for (const auto& entry : *doc->mf_GetBlockItemsMap())
            if (entry.value && (entry.value->IsA() == TypeCode::RTC || entry.value->IsA() == TypeCode::Display))
                entry.value->mf_PrepareMonitorStr(0);
    }
}

void CZNTDoc::OnMonitoringToggle()
{
    CZNTDocHost* host = mfp_DocHost();
    if (!host)
        return;
    if (mfb_IsMonitoring())
        host->mf_StopMonitoring(this);
    else
        host->mf_StartMonitoring(this);
}

void CZNTDoc::OnSimulationToggle()
{
    // Cleared on starting as well as on stopping, and before the host is looked for, so it happens
    // even without one.
    mfr_ProgramData().mi_PLCWriteProtect = 0;
    CZNTDocHost* host = mfp_DocHost();
    if (!host)
        return;
    if (mfb_IsSimulating())
        host->mf_StopSimulation(this);
    else
        host->mf_StartSimulation(this);
}

void CZNTDoc::mf_ShowTimedMessage(const QString& text) const
{
    if (CZNTNotices* notices = mfr_Services().mp_Notices)
        notices->mf_ShowTimedNotice(text);
    else
        kal::platform::ShowMessageText(text, kal::platform::MessageIcon::Information);
}

// ---------------------------------------------------------------- palettes

QString CZNTDoc::mfC_GetFuncBarName(int id)
{
    // The function palette's buttons (and the user-function button).
    const BlockKind* kind = FindBlockKindByPaletteCommand(id);
    // Commands of other palettes may be known block kinds too, so the range is checked as well as
    // the lookup.
    if (!kind || id < 20300 || (id > 20331 && id != 20380))
        return {};
    return QString::fromLatin1(kind->paletteName);
}

// Number of scroller steps for a bar whose last button is last, where one step moves two buttons.
// visibleLess is one less than the buttons shown. For last 20 and 11 it is 9 halved and rounded
// up, 5; for last 11 it is 0. Rounding up lets the odd last button be reached.
int CZNTDoc::mfi_ScrollerRange(int last, int visibleLess)
{
    const int span = last - visibleLess;
    return span > 0 ? (span + 1) / 2 : span / 2;
}

void CZNTDoc::mf_InitFuncBarScroller()
{
    if (CZNTDocHost* host = mfp_DocHost()) {
        const CZNTPaletteRanges& r = host->mfr_PaletteRanges();
        host->mf_SetScroller(mfi_ScrollerRange(r.mi_FuncBarLast, 7), r.mi_FuncBarFirst / 2);
    }
}

void CZNTDoc::mf_InitInputBarScroller()
{
    if (CZNTDocHost* host = mfp_DocHost()) {
        const CZNTPaletteRanges& r = host->mfr_PaletteRanges();
        host->mf_SetScroller(mfi_ScrollerRange(r.mi_InputBarLast, 11), r.mi_InputBarFirst / 2);
    }
}

void CZNTDoc::mf_InitOutputBarScroller()
{
    if (CZNTDocHost* host = mfp_DocHost()) {
        const CZNTPaletteRanges& r = host->mfr_PaletteRanges();
        host->mf_SetScroller(mfi_ScrollerRange(r.mi_OutputBarLast, 11), r.mi_OutputBarFirst / 2);
    }
}

void CZNTDoc::mf_UpdateFuncBar()
{
    CZNTDocHost* host = mfp_DocHost();
    if (!host)
        return;
    const CZNTPaletteRanges& r = host->mfr_PaletteRanges();
    // Up to eight palette entries go on buttons 0 to 7. With the first at 4, entries 4 to 11 are
    // shown, and fewer near the end.
    const int last = std::min(r.mi_FuncBarFirst + 7, r.mi_FuncBarLast);
    for (int entry = r.mi_FuncBarFirst, k = 0; entry <= last; ++entry, ++k)
        host->mf_SetFuncButtonBitmap(k, mfC_GetFuncBarName(20300 + entry));
}

void CZNTDoc::mf_UpdateUserFuncBar()
{
    CZNTDocHost* host = mfp_DocHost();
    if (host) {
        // Advances only when an entry has a name, so a nameless entry leaves no empty button
        // between two others.
        int button = 0;
        const CZNTPaletteRanges& r = host->mfr_PaletteRanges();
        const int last = std::min(r.mi_UserFuncBarFirst + 8, r.mi_UserFuncCount + 1);
        // Buttons are found by the palette's own entries: their command ids
        // follow the program's user signals, not a fixed base.
        for (int entry = r.mi_UserFuncBarFirst + 1; entry <= last; ++entry)
            if (const QByteArray name = host->mfC_GetUserFuncItemName(entry); !name.isEmpty())
                host->mf_SetUserFuncButtonBitmap(button++, kal::platform::fromCp1251(name));
    }
    SetModifiedFlag();
}

// Describes the palette bar now on screen: where its first-button index is kept, how far its end
// lies beyond that, and how many buttons a page holds. The pointer leads into the host's own
// ranges, so a change through it scrolls the bar. False without a host or with another kind of
// bar.
bool CZNTDoc::mfb_VisibleBarPage(int*& first, int& rest, int& pageSize)
{
    struct BarPage {
        ZNTPaletteBar bar;
        int CZNTPaletteRanges::*first;
        int CZNTPaletteRanges::*end; // the last button, or the count of user functions
        int pageSize;
    };
    using R = CZNTPaletteRanges;
    static const BarPage kPages[] = {
        {ZNTPaletteBar::Output, &R::mi_OutputBarFirst, &R::mi_OutputBarLast, 12},
        {ZNTPaletteBar::Input, &R::mi_InputBarFirst, &R::mi_InputBarLast, 12},
        {ZNTPaletteBar::Function, &R::mi_FuncBarFirst, &R::mi_FuncBarLast, 8},
        {ZNTPaletteBar::UserFunction, &R::mi_UserFuncBarFirst, &R::mi_UserFuncCount, 8},
    };
    CZNTDocHost* host = mfp_DocHost();
    if (!host)
        return false;
    CZNTPaletteRanges& ranges = host->mfr_PaletteRanges();
    const ZNTPaletteBar bar = host->mfe_GetVisibleBar();
    for (const BarPage& page : kPages)
        if (page.bar == bar) {
            first = &(ranges.*page.first);
            rest = ranges.*page.end - *first;
            pageSize = page.pageSize;
            return true;
        }
    return false;
}

void CZNTDoc::OnPalettePageUp()
{
    int* first = nullptr;
    int rest = 0, pageSize = 0;
    // Steps go by two, so an index below 2 stays put and never becomes negative.
    if (mfb_VisibleBarPage(first, rest, pageSize) && *first >= 2)
        mf_ShowBarPage(*first, -2);
}

void CZNTDoc::OnPalettePageDown()
{
    int* first = nullptr;
    int rest = 0, pageSize = 0;
    // Goes on only while a button lies past the visible ones. For a 12-button page with last 20,
    // index 8 leaves 12 and may move to 10; there 10 are left and paging stops.
    if (mfb_VisibleBarPage(first, rest, pageSize) && rest >= pageSize)
        mf_ShowBarPage(*first, 2);
}

// Needs a host and does not test for one; both callers come through mfb_VisibleBarPage, which has
// found it.
void CZNTDoc::mf_ShowBarPage(int& first, int step)
{
    CZNTDocHost* host = mfp_DocHost();
    const ZNTPaletteBar bar = host->mfe_GetVisibleBar();
    // The old buttons are removed while first still describes their page. The new page and the
    // scroller position are read from the ranges, so they come after the step.
    host->mf_DestroyVisibleButtons(bar);
    first += step;
    host->mf_ShowPalettePage(bar);
    switch (bar) {
    case ZNTPaletteBar::Output: mf_InitOutputBarScroller(); break;
    case ZNTPaletteBar::Input: mf_InitInputBarScroller(); break;
    case ZNTPaletteBar::Function: mf_InitFuncBarScroller(); break;
    case ZNTPaletteBar::UserFunction: {
        const CZNTPaletteRanges& r = host->mfr_PaletteRanges();
        host->mf_SetScroller(mfi_ScrollerRange(r.mi_UserFuncCount, 7), r.mi_UserFuncBarFirst / 2);
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------- font

void CZNTDoc::mf_ReadFontSettings(ZNTFontInfo& font)
{
    using kal::model::CZNTSettings;
    // A default font record supplies the value for each setting that isn't stored.
    const ZNTFontInfo fallback;
    font.mC_FaceName = CZNTSettings::mfC_ReadString("FontName", 20, fallback.mC_FaceName);
    font.mi_Size = CZNTSettings::mfi_ReadInt("FontSize", fallback.mi_Size);
    font.mi_Weight = CZNTSettings::mfi_ReadInt("FontWeight", fallback.mi_Weight);
    font.mb_Italic = CZNTSettings::mfi_ReadInt("FontItalic", fallback.mb_Italic);
}

void CZNTDoc::mf_WriteFontSettings(const ZNTFontInfo& font)
{
    using kal::model::CZNTSettings;
    const kal::platform::SettingsBatch settings; // the four values, one write
    CZNTSettings::mf_WriteString("FontName", font.mC_FaceName);
    CZNTSettings::mf_WriteInt("FontSize", font.mi_Size);
    CZNTSettings::mf_WriteInt("FontWeight", font.mi_Weight);
    CZNTSettings::mf_WriteInt("FontItalic", font.mb_Italic);
}

const ZNTFontInfo& CZNTDoc::mfr_FontOf(const CZNTDoc* program)
{
    static const ZNTFontInfo none;
    return program ? program->mfr_ProgramData().mC_Font : none;
}

// ---------------------------------------------------------------- more services

bool CZNTDoc::mfb_PrintIcon(const CZNTDoc* program, QPainter* painter, const QByteArray& name, QPoint pos)
{
    if (CZNTUserIconBase* icon = program ? program->mfpC_GetUserIcon(name) : nullptr) {
        // Prints the resting picture, state 0. A kind 2 icon depends on the icon set, and for set
        // 3 its resting picture is state 2. If the user's picture is missing or can't be drawn,
        // the built-in one is used in its own size.
        if (icon->mfi_GetKind() != 2 && icon->mfb_Draw(painter, pos.x(), pos.y(), 0))
            return true;
        if (icon->mfi_GetKind() == 2) {
            const int iconSet = program->mfi_GetIconSet();
            if (iconSet == 2 && icon->mfb_HasState(0) && icon->mfb_Draw(painter, pos.x(), pos.y(), 0))
                return true;
            if (iconSet == 3 && icon->mfb_HasState(2) && icon->mfb_Draw(painter, pos.x(), pos.y(), 2))
                return true;
        }
    }
    return ms_SystemIconPainter && ms_SystemIconPainter(painter, name, 0, mfi_IconSetOf(program), pos, QSize());
}

void CZNTDoc::mf_RebuildUserSigButtons()
{
    std::vector<quint16> ids = mfr_ProgramData().mC_AccUSigList.keys();
    if (ids.empty())
        return;
    const quint16 highest = *std::max_element(ids.begin(), ids.end());
    // Later user signals get their command ids from here on, so the counter is set even when there
    // is no host to show buttons.
    mfr_ProgramData().mw_NextCommandId = highest;
    // The buttons go on the palette's signal pages; without one there are none.
    CZNTDocHost* host = mfp_DocHost();
    if (!host)
        return;
    CZNTPaletteRanges& r = host->mfr_PaletteRanges();
    // An int and not a quint16, because with a highest id of 65535 a 16-bit counter would wrap and
    // never end the loop. Ids without an entry, or of a kind other than 0 and 1, get no button.
    for (int id = 20500; id <= highest; ++id) {
        CZNTAccUSigInfo* info = mfpC_GetAccUSigInfo(quint16(id));
        if (!info || (info->mi_Kind != 0 && info->mi_Kind != 1))
            continue;
        // Each signal lengthens its bar by one, on top of what the ranges hold. Running this twice
        // on the same ranges would count the signals twice.
        if (info->mi_Kind == 0)
            ++r.mi_InputBarLast;
        else
            ++r.mi_OutputBarLast;
        host->mf_AppendUserSigButton(info->mi_Kind, quint16(id), kal::platform::fromCp1251(info->mC_Name));
    }
    host->mf_SetScroller(mfi_ScrollerRange(r.mi_InputBarLast, 11), r.mi_InputBarFirst / 2);
}

bool CZNTDoc::mfb_IsCommandEnabled(int commandId) const
{
    switch (commandId) {
    case 32793: // run
    case 32794: // stop
        return !mfb_IsSimulating();
    case 32829: // clear
    case 57607: // print
    case 32922: // diagnosis
        return mfb_IsEditMode();
    // Each toggle stays enabled in its own mode, so that the mode can be left again, and is
    // blocked only by the other one.
    case 32905: // monitoring toggle
        return !mfb_IsSimulating();
    case 32906: // simulation toggle
        return !mfb_IsMonitoring();
    default:
        return true;
    }
}

void CZNTDoc::mf_SignalMonitorEnd()
{
    {
        // The flag is set under the lock, so a waiter can't miss it between testing the flag and
        // going to sleep. The lock is released before the waiters are woken, as they need it
        // themselves.
        std::lock_guard lock(m_MonitorEndLock);
        mb_MonitorEndSignalled = true;
    }
    m_MonitorEndCond.notify_all();
}

void CZNTDoc::mf_ResetMonitorEnd()
{
    std::lock_guard lock(m_MonitorEndLock);
    // The signal stays set until it is reset here. Without a reset before the next run, a wait
    // would return at once on the old signal.
    mb_MonitorEndSignalled = false;
}

bool CZNTDoc::mfb_WaitMonitorEnd(int milliseconds)
{
    std::unique_lock lock(m_MonitorEndLock);
    // Returns true if the end was signalled, also when that happened before the call, and false
    // after the timeout. Testing the flag keeps a spurious wake-up from passing for the end.
    return m_MonitorEndCond.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return mb_MonitorEndSignalled; });
}
