// The FBD document's part of a program file: the current layout (versions
// 200 and 300..350), the oldest layout (101) and the time-switch values of
// old files.
#include "model/services.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/sheetstorage.h"
#include "model/sig.h"
#include "model/virtualdevice.h"

#include <algorithm>
#include <memory>

#include <QBuffer>

using kal::platform::Archive;
using kal::platform::ArchiveError;

namespace {

// The DWORDs of one stored row: the used flag and mi_CDPNum, then three values for each cell. It
// must match the loops in mf_SerializeDispManager, because the size check on loading relies on it.
constexpr int kRowDwords = 2 + 3 * ZNTDispManagerRow::kStoredCells;

// The width or height of the stored window rectangle. A damaged file's edges
// may lie at the ends of the int range, where their difference overflows; no
// window is wider than this.
int storedSpan(qint32 from, qint32 to)
{
    // The subtraction is done in 64 bits before clamping: from 2147483647 to -2147483648 gives
    // -4294967295, which becomes -32767. An ordinary span such as 100 to 740 comes out as 640.
    constexpr qint64 kMaxSpan = 0x7FFF;
    return int(std::clamp<qint64>(qint64(to) - from, -kMaxSpan, kMaxSpan));
}

// Gives `target` the stored fields of `source` (same class) through its own
// record, in the format of the stream being read.
void mf_CopyRecord(kal::platform::Object* source, kal::platform::Object* target, CZNTDoc* doc, const Archive& from)
{
    // The inner block ends the storing archive before the buffer is closed and reopened for
    // reading. Both archives take the format of `from`, so the record is read back in the layout
    // it was written in.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        Archive out(&buffer, Archive::Mode::Store);
        out.setFormat(from.format());
        source->Serialize(out);
    }
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    Archive in(&buffer, Archive::Mode::Load);
    in.setFormat(from.format());
    in.setDocument(doc);
    target->Serialize(in);
}

template <class Map>
Map refilled(const Map& map)
{
    // Only keys and values are copied, inserted into an empty map in the order the old one is
    // walked. That order matters because files are written in map order.
    Map copy;
    for (const auto& e : map)
        copy.SetAt(e.key, e.value);
    return copy;
}

// The document that opened the file reads this one's part and becomes its
// partner; blocks enter the link-device table only once all is read.
void beginReading(CFBDDoc& doc, Archive& ar)
{
    // The reader must be fetched before setDocument below replaces it with this document. The
    // comparison keeps a document from becoming its own partner.
    if (CZNTDoc* reader = dynamic_cast<CZNTDoc*>(ar.document()); reader && reader != &doc) {
        doc.mf_SetPartnerDoc(reader);
        reader->mf_SetPartnerDoc(&doc);
    }
    ar.setDocument(&doc);
    doc.mb_RegisterDevices = 0;
}

} // namespace

void CFBDDoc::Serialize(Archive& ar)
{
    // Fields carry no tags, so the storing and loading halves must list them in the same order and
    // under the same version and series conditions. A series 1 file of version 331 holds the
    // blocks marked 330 and 331 but none from 340 on. A new field needs its condition in both
    // halves.
    const int version = ar.version();
    if (ar.IsStoring()) {
        const bool second = mfi_Series() == 1;
        ar << quint32(mui_TargetPLC);
        ar.WriteRaw(reinterpret_cast<const char*>(m_TimeStamp.data()), 6);
        ar << mui_UserPassword << qint32(mi_ModemDelay) << mC_ModemInitStr;
        if (version >= 300) {
            ar << mC_GSMInitStr << qint32(mi_GSMDelay) << qint32(mi_LineSelection) << mb_RemoteAccess << mC_PinCode
               << qint32(mi_ModemModel) << qint32(mi_GSMModel) << qint32(mi_Parity) << qint32(mi_DataBits)
               << qint32(mi_StopBits) << qint32(mi_ModemBaud) << qint32(mi_OtherBaud) << mw_ComFormat;
        }
        ar << qint32(mi_ZoomIndex);
        if (version >= 300 && second) {
            mf_WriteInMapOrder(ar, mfC_EntriesOf(m_BlockItems, [](CZNTBlockItem* b) { return b && b->mfi_GetWndId() == kDispManagerWndId; }));
            mf_SerializeDispManager(ar);
        }
        mf_SerializeMainSheet(ar);
        if (version >= 300 && second)
            m_pVirtualDevice->Serialize(ar);
        if (version >= 330 && second)
            ar << qint32(mb_UseDCF77) << qint32(mi_AntennaInput) << md_RadioClockOffset;
        if (version >= 331 && second)
            ar << qint32(mi_TempScale);
        if (version >= 340 && second)
            ar << qint32(mb_CopyToMemProt) << qint32(mi_SMSTimeZone) << mui_SMSPassword << qint32(mi_RingNumber);
        if (version >= 340)
            ar << qint32(mb_PinInQuotes);
        if (version == 350 && second)
            ar << qint32(mi_MenuKeys) << qint32(mi_DisplayLanguage);
        SetModifiedFlag(false);
        mb_RegisterDevices = 1;
        return;
    }

    beginReading(*this, ar);
    quint32 type = 0;
    ar >> type;
    mui_TargetPLC = type;
    // Asked only after the type from the file is in the document, since the answer decides which
    // optional parts are read below.
    const bool second = mfi_Series() == 1;
    ar.ReadRaw(reinterpret_cast<char*>(m_TimeStamp.data()), 6);
    qint32 modemDelay = 0;
    ar >> mui_UserPassword >> modemDelay >> mC_ModemInitStr;
    mi_ModemDelay = modemDelay;
    if (version >= 300) {
        // The first two values stand before the remote-access flag and the pin code, the next
        // seven after them, just as they are stored. The last slot stays unused.
        qint32 v[10] = {};
        ar >> mC_GSMInitStr >> v[0] >> v[1] >> mb_RemoteAccess >> mC_PinCode;
        mi_GSMDelay = v[0];
        mi_LineSelection = v[1];
        for (int i = 2; i < 9; ++i)
            ar >> v[i];
        mi_ModemModel = v[2];
        mi_GSMModel = v[3];
        mi_Parity = v[4];
        mi_DataBits = v[5];
        mi_StopBits = v[6];
        mi_ModemBaud = v[7];
        mi_OtherBaud = v[8];
        ar >> mw_ComFormat;
        mb_RemoteAccessInt = mb_RemoteAccess;
    } else {
        // Files before version 300 hold no communication format, so it is set from the series
        // instead.
        mf_SetSeriesComFormat();
    }
    if (mi_ModemModel == 0 && !mC_ModemInitStr.isEmpty())
        mb_CustomModemStr = 1;
    qint32 zoom = 2;
    ar >> zoom;
    mi_ZoomIndex = zoom;
    mf_sPinCode();
    if (version >= 300 && second) {
        mf_ReadDispManagerItems(ar);
        mf_SerializeDispManager(ar);
    }
    mf_SerializeMainSheet(ar);
    // The communication manager is rebuilt unless the virtual device was read; then only if the
    // read-out table is in use, which is tested after that read. Registration, switched off by
    // beginReading, is on just for the rebuild and off again until the ids are settled.
    bool rebuild = true;
    if (version >= 300 && second) {
        m_pVirtualDevice->mf_SetOwner(this);
        m_pVirtualDevice->Serialize(ar);
        rebuild = mfr_ProgramData().mb_ReadOutTableInUse == 1;
    }
    if (rebuild) {
        mb_RegisterDevices = 1;
        mf_ResetCommunicationManager();
        mb_RegisterDevices = 0;
    }
    if (version >= 330 && second) {
        qint32 used = 0, antenna = 0;
        ar >> used >> antenna >> md_RadioClockOffset;
        mb_UseDCF77 = used;
        mi_AntennaInput = antenna;
    }
    if (version >= 331 && second) {
        qint32 scale = 0;
        ar >> scale;
        mi_TempScale = scale;
    }
    if (version >= 340 && second) {
        qint32 prot = 0, zone = 0, rings = 3;
        ar >> prot >> zone >> mui_SMSPassword >> rings;
        mb_CopyToMemProt = prot;
        mi_SMSTimeZone = zone;
        mi_RingNumber = rings;
    }
    if (version >= 340) {
        qint32 quotes = 0;
        ar >> quotes;
        mb_PinInQuotes = quotes;
    }
    // Tested for equality, as in the storing half: no other version number carries these two
    // values.
    if (version == 350 && second) {
        qint32 keys = 1, language = 0;
        ar >> keys >> language;
        mi_MenuKeys = keys;
        mi_DisplayLanguage = language;
    }
    ++mi_CommentListId;
    mf_UpdateIdsAfterLoad();
    mf_CalcConObjsIdAfterSerialize();
    mb_RegisterDevices = 1;
    // Applies to versions 300 to 330 of series 1 only, and is skipped silently when the program
    // has no diagram rules.
    CZNTDiagramRules* rules = mfr_Services().mp_DiagramRules;
    if (version >= 300 && version < 331 && second && rules)
        rules->mfb_RemoveInvalidDPs(*this);
}

void CFBDDoc::mf_SerializeMainSheet(Archive& ar)
{
    // Window 0 must exist for storing, as there is nothing to write without it. On loading it is
    // created when missing, before its contents are read.
    CFBDWnd* main = mfpC_GetFBDWindow(0);
    if (!main) {
        if (ar.IsStoring())
            throw ArchiveError(ArchiveError::Generic);
        main = mfpC_NewFbdWnd(0, 0, 0, 0, 0);
    }
    CZNTSheetStorage::mf_Serialize(*main, ar);
    if (ar.IsLoading()) {
        mb_BulkReroute = 1;
        for (CZNTConnect* wire : mf_GetConnectObjs())
            wire->mf_CalculateOffsetAfterSerialize();
        mb_BulkReroute = 0;
    }
}

void CFBDDoc::mf_ReadDispManagerItems(Archive& ar)
{
    mf_ReadClaimedObjects<CZNTBlockItem>(ar, [&](quint16 /*key*/, CZNTBlockItem* item) {
        item->mf_SetDocument(this);
        // The key in the file is ignored and the item's own id is used. The range is tested before
        // the cast to 16 bits, where 70000 would turn into 4464 and hit another block. A refused
        // item is not yet in the map, so it is deleted here before the throw.
        const int id = item->mfi_GetId();
        if (id < 0 || id > 0xFFFF || item->mfi_GetWndId() != kDispManagerWndId || m_BlockItems.Lookup(quint16(id))) {
            delete item;
            throw ArchiveError(ArchiveError::BadIndex);
        }
        m_BlockItems.SetAt(quint16(id), item);
        return true;
    });
}

void CFBDDoc::mf_SerializeDispManager(Archive& ar)
{
    if (ar.IsStoring()) {
        // The row count comes from the control display blocks in the document, capped at the
        // table's limit, and not from the number of rows at hand.
        qint32 count = 0;
        for (const auto& e : m_BlockItems)
            if (e.value && e.value->IsA() == TypeCode::ControlDisplay)
                ++count;
        count = std::min<qint32>(count, ZNTDispManagerTable::kMaxRows);
        mC_DispManager.mi_RowCount = count;
        // A read-out the display manager built and nobody applied yet.
        const CZNTProgramData& data = mfr_ProgramData();
        // Only the rows may come from the read-out table; the settings are written from
        // mC_DispManager in both cases. Rows short of the count are filled up with default ones: 3
        // blocks and 2 rows give a default third row.
        const ZNTDispManagerTable& rows = data.mb_ReadOutTableInUse ? data.mC_ReadOutTable : mC_DispManager;
        ar << count;
        for (qint32 s : mC_DispManager.mC_Settings)
            ar << s;
        for (qint32 i = 0; i < count; ++i) {
            const ZNTDispManagerRow row = size_t(i) < rows.mC_Rows.size() ? rows.mC_Rows[size_t(i)] : ZNTDispManagerRow();
            ar << row.mi_Used << row.mi_CDPNum;
            for (const ZNTDispManagerCell& cell : row.mC_Cells)
                ar << cell.mi_Used << cell.mi_DisplayNo << cell.mi_CopyFlag;
        }
        return;
    }
    qint32 count = 0;
    ar >> count;
    // The count is checked against the bytes left before any row is allocated, so a damaged count
    // cannot ask for a huge table. The product is formed in 64 bits to avoid overflow.
    if (count < 0 || count > ZNTDispManagerTable::kMaxRows
        || qint64(count) * kRowDwords * 4 + ZNTDispManagerTable::kSettings * 4 > ar.bytesLeft())
        throw ArchiveError(ArchiveError::BadIndex);
    // Read into a local table and moved over at the end, so a failed read leaves mC_DispManager as
    // it was.
    ZNTDispManagerTable table;
    table.mi_RowCount = count;
    for (qint32& s : table.mC_Settings)
        ar >> s;
    if (!table.mfb_SettingsInRange())
        throw ArchiveError(ArchiveError::BadIndex);
    table.mC_Rows.resize(size_t(count));
    for (ZNTDispManagerRow& row : table.mC_Rows) {
        ar >> row.mi_Used >> row.mi_CDPNum;
        for (ZNTDispManagerCell& cell : row.mC_Cells)
            ar >> cell.mi_Used >> cell.mi_DisplayNo >> cell.mi_CopyFlag;
    }
    mC_DispManager = std::move(table);
}

// Writes or reads the oldest layout: base part, type, blocks, wires, base and title rectangles,
// time stamp, then window place and settings. Storing takes only blocks and wires of window 0, so
// sub-sheets are not part of it. Both halves must keep this order.
void CFBDDoc::Serialize101(Archive& ar)
{
    CFBDWnd* main = mfpC_GetFBDWindow(0);
    if (ar.IsStoring()) {
        if (!main)
            throw ArchiveError(ArchiveError::Generic);
        mb_RegisterDevices = 1;
        CZNTDoc::Serialize101(ar);
        ar << quint32(mui_TargetPLC);
        // Input signals are kept 5 further left in this format.
        const auto items = mfC_EntriesOf(m_BlockItems, [](CZNTBlockItem* b) { return b && b->mfi_GetWndId() == 0; });
        std::vector<CZNTBlockItem*> inputs;
        for (const auto& [key, item] : items)
            if (item->IsA() == TypeCode::Sig && item->mfui_GetDeviceLetter() == 'I')
                inputs.push_back(item);
        // Both edges move together, so the width stays: an input at 40 to 60 is written as 35 to
        // 55.
        auto shift = [&inputs](int dx) {
            for (CZNTBlockItem* item : inputs) {
                DocRect r = item->mfC_GetRect();
                r.left += dx;
                r.right += dx;
                item->mf_SetRect(r);
            }
        };
        auto shiftLeft = [](CZNTDrawObj* obj, int dx) {
            DocRect r = obj->mfC_GetRect();
            r.left += dx;
            obj->mf_SetRect(r);
        };
        shift(-5);
        // The live items themselves are moved for the writing, so they must be moved back on
        // failure too, before the error goes on to the caller.
        try {
            mf_WriteInMapOrder(ar, items);
        } catch (...) {
            shift(5);
            throw;
        }
        shift(5);
        mf_WriteInMapOrder(ar, mfC_EntriesOf(m_ConnectItems, [](CZNTConnect* w) { return w && w->mfi_GetWndId() == 0; }));
        for (CZNTDrawObj* obj : {static_cast<CZNTDrawObj*>(main->mfpC_GetBaseRect()),
                                 static_cast<CZNTDrawObj*>(main->mfpC_GetTitleRect())}) {
            shiftLeft(obj, -5);
            try {
                ar.WriteObject(obj);
            } catch (...) {
                shiftLeft(obj, 5);
                throw;
            }
            shiftLeft(obj, 5);
        }
        ar.WriteRaw(reinterpret_cast<const char*>(m_TimeStamp.data()), 6);
        main->mf_SaveFrameState();
        const DocRect place = main->mfC_GetFramePlacement();
        ar << qint32(place.left) << qint32(place.top) << qint32(place.right) << qint32(place.bottom);
        const QPoint scroll = main->mfC_GetScroll();
        ar << qint32(scroll.x()) << qint32(scroll.y());
        ar << qint32(mi_ZoomIndex) << mui_UserPassword << qint32(mi_ModemDelay) << mC_ModemInitStr;
        SetModifiedFlag(false);
        return;
    }

    beginReading(*this, ar);
    if (!main)
        main = mfpC_NewFbdWnd(0, 0, 0, 0, 0);
    CZNTDoc::Serialize101(ar);
    quint32 type = 0;
    ar >> type;
    if (type > 2)
        throw ArchiveError(ArchiveError::BadIndex);
    mui_TargetPLC = type;
    // `dummy` only passes the element type. An object is refused if its key is taken or differs
    // from its own id; it is then deleted here, as the map has not received it.
    auto readMap = [&ar](auto& target, auto* dummy) {
        using T = std::remove_pointer_t<decltype(dummy)>;
        mf_ReadClaimedObjects<T>(ar, [&](quint16 key, T* obj) {
            if (target.Lookup(key) || obj->mfi_GetId() != int(key)) {
                delete obj;
                throw ArchiveError(ArchiveError::BadIndex);
            }
            target.SetAt(key, obj);
            return true;
        });
    };
    readMap(m_BlockItems, static_cast<CZNTBlockItem*>(nullptr));
    readMap(m_ConnectItems, static_cast<CZNTConnect*>(nullptr));
    for (const auto& e : m_ConnectItems)
        if (int(e.key) > kLastWireId)
            throw ArchiveError(ArchiveError::BadIndex);
    mf_UpdateIdsAfterLoad();
    mf_CalcConObjsIdAfterSerialize();
    for (const auto& e : m_BlockItems)
        if (!e.value)
            throw ArchiveError(ArchiveError::BadIndex);
    for (const auto& e : m_ConnectItems)
        if (!e.value)
            throw ArchiveError(ArchiveError::BadIndex);
    // Read into owners first, so a file cut short frees what it gave.
    std::unique_ptr<CZNTFbdBaseRect> frame(ar.ReadOwnedObjectAs<CZNTFbdBaseRect>());
    std::unique_ptr<CZNTFbdTitleRect> title(ar.ReadOwnedObjectAs<CZNTFbdTitleRect>());
    if (!frame || !title)
        throw ArchiveError(ArchiveError::BadIndex);
    frame->mf_SetDocument(this);
    title->mf_SetDocument(this);
    // Gives back the 5 units that storing takes off the left edge of the base frame.
    DocRect r = frame->mfC_GetRect();
    r.left += 5;
    frame->mf_SetRect(r);
    // The window already has its own base and title rectangles. They take over the values read, so
    // pointers to them stay valid, and the objects from the file are freed afterwards.
    mf_CopyRecord(frame.get(), main->mfpC_GetBaseRect(), this, ar);
    mf_CopyRecord(title.get(), main->mfpC_GetTitleRect(), this, ar);
    frame.reset();
    title.reset();
    ar.ReadRaw(reinterpret_cast<char*>(m_TimeStamp.data()), 6);
    for (const auto& e : m_BlockItems) {
        e.value->mf_SetDocument(this);
        e.value->mf_ResetBlkParams();
    }
    for (const auto& e : m_ConnectItems)
        e.value->mf_SetDocument(this);
    // Both maps are emptied and refilled in their own order.
    m_BlockItems = refilled(m_BlockItems);
    m_ConnectItems = refilled(m_ConnectItems);
    qint32 l = 0, t = 0, rr = 0, b = 0, sx = 0, sy = 0, zoom = 2, delay = 0;
    ar >> l >> t >> rr >> b >> sx >> sy >> zoom >> mui_UserPassword >> delay >> mC_ModemInitStr;
    mi_ZoomIndex = zoom;
    mi_ModemDelay = delay;
    // The window keeps its stored size, at the top left of the main window.
    main->mf_SetFramePlacement(DocRect(20, 20, 20 + storedSpan(l, rr), 20 + storedSpan(t, b)));
    main->mf_SetScroll(QPoint(sx, sy));
    main->mfi_CreateIoRectsForTarget();
    // Registration must be on before the communication manager is reset, the same order as around
    // the rebuild in Serialize.
    mb_RegisterDevices = 1;
    mf_ResetCommunicationManager();
}

void CFBDDoc::mf_SerailizeRTCVariable(Archive& ar)
{
    for (const auto& e : m_BlockItems) {
        if (!e.value || e.value->IsA() != TypeCode::RTC)
            continue;
        // The value belongs to the time switch; files keep one DWORD per switch.
        qint32 value = 0;
        if (ar.IsStoring()) {
            ar << value;
            continue;
        }
        try {
            ar >> value;
        } catch (const ArchiveError& error) {
            // A file that ends before every time switch had its value ends the loop quietly; other
            // read errors go on to the caller.
            if (error.cause() == ArchiveError::EndOfFile)
                return;
            throw;
        }
    }
}
