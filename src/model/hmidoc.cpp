/*
 * Keeps the schematic's objects in maps keyed by id and reads and writes the program file for
 * itself and its FBD partner. mf_Store and mf_Load must go through the same records in the same
 * order: version, common data, base rectangle, object maps, frame placement, then the partner and
 * the image groups. The format version decides which of these exist, so a change to one side needs
 * the same change in the other. The partner must be set before either runs, as both throw without
 * it.
 */
#include "model/hmidoc.h"

#include "kinds/typecodes.h"
#include "model/filemessages.h"

#include "model/blockitem.h"
#include "model/comment.h"
#include "model/draworder.h"
#include "model/fbddoc.h"
#include "model/hmibaserect.h"
#include "model/imagegroup.h"
#include "model/messages.h"
#include "model/sheetstorage.h"
#include "platform/strings.h"

#include <QBuffer>

#include <memory>
#include <unordered_set>

using kal::model::ShowError;
using kal::platform::Archive;
using kal::platform::ArchiveError;

KAL_IMPLEMENT_SERIAL(CHMIDoc, CZNTDoc, 0)

namespace {

// Highest key of a map, -1 when it is empty.
template <class Map>
int highestKey(const Map& map)
{
    int highest = -1;
    for (const auto& e : map)
        highest = std::max(highest, int(e.key));
    return highest;
}

// Gives every object of a map this document and rebuilds it from its
// entries under the same keys (so it iterates as a fresh map).
template <class Map>
void rebuild(Map& map)
{
    Map copy;
    for (const auto& e : map)
        copy.SetAt(e.key, e.value);
    map.RemoveAll();
    for (const auto& e : copy)
        map.SetAt(e.key, e.value);
}

// The versions of the file being read or written go to the archive, whose
// records ask it, and to the program, which keeps them once the file is done.
void setFileVersion(CZNTDoc& doc, Archive& ar, int version)
{
    doc.mfr_ProgramData().mi_FileVersion = version;
    ar.setVersion(version);
}

void setWriterVersion(CZNTDoc& doc, Archive& ar, int version)
{
    doc.mfr_ProgramData().mi_AppVersion = version;
    ar.setWriterVersion(version);
}

} // namespace

CHMIDoc::CHMIDoc() = default;

CHMIDoc::~CHMIDoc()
{
    delete mp_BaseRect;
    mp_BaseRect = nullptr;
    mC_SignalItems.deleteAll();
    mC_Comments.deleteAll();
    mC_Shapes.deleteAll();
    mC_OleItems.deleteAll();
    mC_ImageGroups.deleteAll();
}

// Resets only the title, the base rectangle and the modified flag; the object maps keep what they
// hold. mf_Store depends on this when it calls here for a document that has no rectangle yet.
bool CHMIDoc::OnNewDocument()
{
    SetTitle(kal::platform::LoadString(13133));
    delete mp_BaseRect;
    mp_BaseRect = new CZNTHmiBaseRect(DocRect(1, 1, 463, 309), this);
    mp_BaseRect->mf_SetWndId(-1);
    SetModifiedFlag(false);
    return true;
}

// Null when no partner is set or when it is of another type. Storing and loading treat both as an
// error.
CFBDDoc* CHMIDoc::mfpC_GetFbd() const { return dynamic_cast<CFBDDoc*>(mfpC_GetPartnerDoc()); }

bool CHMIDoc::mfb_IsImageMember(const CZNTDrawObj* obj) const
{
    for (const auto& e : mC_ImageGroups)
        if (e.value && e.value->mfb_Holds(obj))
            return true;
    return false;
}

// ---------------------------------------------------------------- maps

bool CHMIDoc::mf_AddBlockItem(int id, CZNTBlockItem* item)
{
    // As in the FBD document: an id already taken by another item refuses.
    if (CZNTBlockItem* held = mC_SignalItems.Lookup(quint16(id)); held && held != item) {
        qWarning("schematic: id %d is taken by another item", id);
        return false;
    }
    // Adding an item again under the id it already holds gets past the test and just sets the same
    // entry.
    mC_SignalItems.SetAt(quint16(id), item);
    return true;
}

void CHMIDoc::mf_RemoveBlockItem(int id) { mC_SignalItems.RemoveKey(quint16(id)); }

CZNTBlockItem* CHMIDoc::mfpC_GetBlockItem(int id) const
{
    // The keys have 16 bits. Without the range test an id of 65537 would be cut to 1 and return
    // some other item. The lookups of shapes, comments and embedded objects have the same guard.
    return id < 0 || id > 0xFFFF ? nullptr : mC_SignalItems.Lookup(quint16(id));
}

CZNTBlockItem* CHMIDoc::mfpC_GetBlockItem(unsigned letter, unsigned number) const
{
    for (const auto& e : mC_SignalItems)
        if (e.value && e.value->mfui_GetDeviceLetter() == letter && e.value->mfui_GetDeviceNo() == number)
            return e.value;
    return nullptr;
}

// Without a rectangle this gives the colour a new one starts with.
unsigned CHMIDoc::mfui_GetBaseColor() const { return mp_BaseRect ? mp_BaseRect->mfui_GetFillColor() : 0xFFFF80; }

void CHMIDoc::mf_AddShape(int id, CZNTDrawObj* shape)
{
    shape->mf_SetId(id);
    mC_Shapes.SetAt(quint16(id), shape);
}
void CHMIDoc::mf_RemoveShape(int id) { mC_Shapes.RemoveKey(quint16(id)); }
CZNTDrawObj* CHMIDoc::mfpC_GetShape(int id) const { return id < 0 || id > 0xFFFF ? nullptr : mC_Shapes.Lookup(quint16(id)); }
void CHMIDoc::mf_AddOleObj(int id, kal::platform::Object* item) { mC_OleItems.SetAt(quint16(id), item); }
void CHMIDoc::mf_RemoveOleObj(int id) { mC_OleItems.RemoveKey(quint16(id)); }
kal::platform::Object* CHMIDoc::mfpC_GetOleObj(int id) const
{
    return id < 0 || id > 0xFFFF ? nullptr : mC_OleItems.Lookup(quint16(id));
}
// As on the FBD sheets, an object filed under an id carries that id.
void CHMIDoc::mf_AddComment(int id, CZNTComment* comment)
{
    comment->mf_SetId(id);
    mC_Comments.SetAt(quint16(id), comment);
}
void CHMIDoc::mf_RemoveComment(int id) { mC_Comments.RemoveKey(quint16(id)); }
CZNTComment* CHMIDoc::mfpC_GetComment(int id) const
{
    return id < 0 || id > 0xFFFF ? nullptr : mC_Comments.Lookup(quint16(id));
}

CZNTDrawObj* CHMIDoc::mfpC_HitTest(QPoint point) const
{
    // Signals and blocks, shapes, comments, then embedded objects: the one
    // drawn on top first.
    const DocRect area(point.x() - 3, point.y() - 3, point.x() + 3, point.y() + 3);
    const std::vector<CZNTDrawObj*> order = mfC_DrawingOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->mfb_Intersects(area))
            return *it;
    return nullptr;
}

std::vector<CZNTDrawObj*> CHMIDoc::mfC_DrawingOrder() const
{
    std::vector<CZNTDrawObj*> out;
    auto add = [&out](const auto& map) {
        for (auto* value : kal::model::DrawingOrder(map))
            if (auto* obj = dynamic_cast<CZNTDrawObj*>(value))
                out.push_back(obj);
    };
    // These four calls fix the stacking, with embedded objects at the bottom and signals on top.
    // mfpC_HitTest walks the list backwards, so changing the order also changes which object a
    // click takes. Values that are not drawing objects are left out by the cast above.
    add(mC_OleItems);
    add(mC_Comments);
    add(mC_Shapes);
    add(mC_SignalItems);
    return out;
}

DocRect CHMIDoc::mfC_GetBaseRect(int) const
{
    return mp_BaseRect ? mp_BaseRect->mfC_GetRect() : DocRect(0, 0, 0, 0);
}

void CHMIDoc::mf_SetBaseRectColor(unsigned color)
{
    if (!mp_BaseRect)
        return;
    mp_BaseRect->mf_SetFillColor(color);
    mp_BaseRect->mf_InvalidateAllViews();
    SetModifiedFlag(true);
}

void CHMIDoc::mf_EnlargeBaseRect(int x, int y)
{
    if (!mp_BaseRect)
        return;
    DocRect r = mp_BaseRect->mfC_GetRect();
    if (y <= r.bottom && x <= r.right)
        return;
    // Each side grows on its own, with 30 to spare. With a bottom of 309 and a right edge of 463,
    // the point 100, 320 moves the bottom to 350 and leaves the right edge alone.
    if (y > r.bottom)
        r.bottom = y + 30;
    if (x > r.right)
        r.right = x + 30;
    mp_BaseRect->mf_SetRect(r);
    SetModifiedFlag();
}

// ---------------------------------------------------------------- program file

void CHMIDoc::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        if (mb_BlockMapMode)
            mf_WriteBlockMap(ar);
        else
            mf_Store(ar);
    } else {
        mf_Load(ar);
    }
}

// A short form holding the version, the target, the partner's blocks and the two modem models,
// with none of the schematic's own objects.
void CHMIDoc::mf_WriteBlockMap(Archive& ar)
{
    CFBDDoc* fbd = mfpC_GetFbd();
    if (!fbd)
        throw ArchiveError(ArchiveError::Generic);
    ar << qint32(ar.version()) << quint32(fbd->mui_TargetPLC);
    fbd->m_BlockItems.Serialize(ar);
    ar << qint32(fbd->mi_ModemModel) << qint32(fbd->mi_GSMModel);
}

void CHMIDoc::mf_NoteFrame()
{
    // With no frame open, the placement that was loaded or last noted stays and is written again.
    if (!mp_Frame)
        return;
    mR_FrameRect = mp_Frame->mfC_GetPlacement();
    mi_FrameState = mp_Frame->mfi_GetShowState();
    const QPoint scroll = mp_Frame->mfC_GetScrollPos();
    mi_ScrollX = scroll.x();
    mi_ScrollY = scroll.y();
}

void CHMIDoc::mf_Store(Archive& ar)
{
    setWriterVersion(*this, ar, kCurrentVersion);
    CFBDDoc* fbd = mfpC_GetFbd();
    if (!fbd)
        throw ArchiveError(ArchiveError::Generic);
    ar.setDocument(this);
    int version = kCurrentVersion;
    // The earlier formats know only the first series. A program moved to
    // the second series after it was saved in one of them keeps the format
    // mark, but its blocks and type are the second series': it is written
    // in the current format.
    if (fbd->mi_SaveFormat == 1 || fbd->mfi_Series() == 1)
        version = kCurrentVersion;
    else if (fbd->mi_SaveFormat == 2 || mb_LoadedV101)
        version = 101;
    else if (fbd->mi_SaveFormat == 3 || mb_LoadedV200)
        version = 200;
    // A save version from 300 up to the current one overrides the choice made above; a value
    // outside that range changes nothing.
    if (fbd->mi_SaveVersion >= 300 && fbd->mi_SaveVersion <= kCurrentVersion)
        version = fbd->mi_SaveVersion;
    // Must come before the first object is written, because the records ask the archive which
    // version they are to follow.
    setFileVersion(*this, ar, version);
    ar << qint32(version);
    // There are three openings after the version. From 300 on come the writer's version and the
    // common data; format 101 goes straight to the partner's own record; format 200 has a writer
    // version fixed at 200 and then the common data.
    if (version >= 300) {
        ar << qint32(ar.writerVersion());
        CZNTDoc::Serialize(ar);
    } else if (version == 101) {
        fbd->Serialize101(ar);
    } else {
        setWriterVersion(*this, ar, 200);
        ar << qint32(200);
        CZNTDoc::Serialize(ar);
    }
    // mf_Load rejects a file without a base rectangle, so one is made here if need be.
    if (!mp_BaseRect)
        OnNewDocument();
    ar.WriteObject(mp_BaseRect);
    mC_Shapes.Serialize(ar);
    mC_SignalItems.Serialize(ar);
    if (version >= 200)
        mC_Comments.Serialize(ar);
    mC_OleItems.Serialize(ar);
    // Noted just before writing, so the file gets the frame as it stands at this save.
    mf_NoteFrame();
    ar << qint32(mR_FrameRect.left) << qint32(mR_FrameRect.top) << qint32(mR_FrameRect.right)
       << qint32(mR_FrameRect.bottom) << qint32(mi_ScrollX) << qint32(mi_ScrollY);
    if (version >= 200)
        ar << qint32(mi_FrameState);
    ar << qint32(mi_ZoomIndex);
    SetModifiedFlag(false);
    // In format 101 the partner was already written ahead of the schematic's objects, so only the
    // clock variables and one zero for each RTC item remain. The current partner record and the
    // image groups do not exist there.
    if (version < 200) {
        fbd->mf_SerailizeRTCVariable(ar);
        for (const auto& e : mC_SignalItems)
            if (e.value && e.value->IsA() == TypeCode::RTC)
                ar << qint32(0);
        return;
    }
    fbd->Serialize(ar);
    mf_SerializeImageLibrary(ar);
}

void CHMIDoc::mf_SerializeImageLibrary(Archive& ar)
{
    if (ar.IsStoring()) {
        ar << qint32(mC_ImageGroups.GetCount());
        for (const auto& e : mC_ImageGroups)
            e.value->Serialize(ar);
        return;
    }
    // The count comes from the file, so it is checked before the loop relies on it.
    qint32 count = 0;
    ar >> count;
    if (count < 0 || count > CZNTImageGroup::kMaxMembers)
        throw ArchiveError(ArchiveError::BadIndex);
    // An image groups drawings the schematic holds; the document owns them.
    std::unordered_set<const kal::platform::Object*> drawings;
    for (const auto& e : mC_Shapes)
        drawings.insert(e.value);
    for (const auto& e : mC_OleItems)
        drawings.insert(e.value);
    for (qint32 i = 0; i < count; ++i) {
        auto group = std::make_unique<CZNTImageGroup>();
        group->mf_SerializeReferences(ar);
        // A member that is not among the drawings just read stops the load. The group is still
        // held by the unique_ptr then and is freed as the exception passes.
        for (const CZNTDrawObj* member : group->mC_Members)
            if (!drawings.contains(member))
                throw ArchiveError(ArchiveError::BadIndex);
        // Groups are filed under fresh numbers from the program's counter, which is raised first:
        // with the counter at 4 the first group read becomes 5. From the release on, the map holds
        // the group and the destructor frees it.
        const int groupNo = ++mfr_ProgramData().mi_NextImageGroupId;
        group->mi_GroupNo = groupNo;
        mC_ImageGroups.SetAt(quint16(groupNo), group.release());
    }
}

void CHMIDoc::mf_Load(Archive& ar)
{
    // Stands in until the file's own writer version is known.
    setWriterVersion(*this, ar, kCurrentVersion);
    CFBDDoc* fbd = mfpC_GetFbd();
    if (!fbd)
        throw ArchiveError(ArchiveError::Generic);
    fbd->mf_SetPartnerDoc(this);
    ar.setDocument(this);
    qint32 version = 0;
    ar >> version;
    setFileVersion(*this, ar, version);
    if (version < 3)
        throw ArchiveError(ArchiveError::BadIndex);
    if (version >= 300) {
        // A newer format is refused without an exception: the user gets a message, mb_OpenRefused
        // is set and the load returns with none of the objects read. Callers have to look at that
        // flag, since a normal return does not mean the file was loaded.
        if (version > kCurrentVersion) {
            if (GetPathName().isEmpty())
                kal::platform::ShowMessage(13096, kal::platform::MessageIcon::Error);
            else
                kal::model::ShowFileError(13096, GetPathName());
            mb_OpenRefused = 1;
            return;
        }
        qint32 writer = 0;
        ar >> writer;
        setWriterVersion(*this, ar, writer);
        CZNTDoc::Serialize(ar);
    } else if (version >= 200) {
        // This mark and mb_LoadedV101 make a later mf_Store keep the old format, unless the
        // partner's series, save format or save version decides otherwise. Versions 3 to 199 all
        // count as 101.
        mb_LoadedV200 = 1;
        qint32 writer = 0;
        ar >> writer;
        setWriterVersion(*this, ar, writer);
        CZNTDoc::Serialize(ar);
    } else {
        mb_LoadedV101 = 1;
        setWriterVersion(*this, ar, 101);
        fbd->Serialize101(ar);
    }
    fbd->mf_SetPartnerDoc(this);
    mf_SetPartnerDoc(fbd);
    ar.setDocument(this);
    delete mp_BaseRect;
    // The read below can throw. Cleared here, the pointer cannot lead the destructor to delete the
    // old rectangle a second time.
    mp_BaseRect = nullptr;
    mp_BaseRect = ar.ReadOwnedObjectAs<CZNTHmiBaseRect>();
    if (!mp_BaseRect)
        throw ArchiveError(ArchiveError::BadIndex);
    mp_BaseRect->mf_SetDocument(this);
    mf_ReadOwnedMap(ar, mC_Shapes);
    mf_ReadOwnedMap(ar, mC_SignalItems);
    if (version >= 200) {
        mf_ReadOwnedMap(ar, mC_Comments);
        rebuild(mC_Comments);
    }
    // A highest id of 7 makes the next one 8. With no comments the counter simply moves on by one.
    const int highestComment = highestKey(mC_Comments);
    if (highestComment >= 0)
        mi_NextCommentId = highestComment + 1;
    else
        ++mi_NextCommentId;
    mf_ReadOwnedMap(ar, mC_OleItems);
    mf_UpdateIdsAfterLoad();
    // Embedded objects draw their ids from the shapes' counter: the next
    // one must not take the id of an object read here.
    const int highestShape = std::max(highestKey(mC_Shapes), highestKey(mC_OleItems));
    // The counter is only ever raised here: a highest id of 12 lifts it to 13, but a counter
    // already at 20 stays.
    if (highestShape + 1 > mi_NextShapeId)
        mi_NextShapeId = highestShape + 1;
    rebuild(mC_Shapes);
    rebuild(mC_OleItems);
    rebuild(mC_SignalItems);
    // The state of 2 stands for files below version 200, which do not store one; the zoom is read
    // in every version.
    qint32 l = 0, t = 0, r = 0, b = 0, sx = 0, sy = 0, state = 2, zoom = 2;
    ar >> l >> t >> r >> b >> sx >> sy;
    if (version >= 200)
        ar >> state;
    ar >> zoom;
    mR_FrameRect = DocRect(l, t, r, b);
    mi_ScrollX = sx;
    mi_ScrollY = sy;
    mi_FrameState = state;
    mi_ZoomIndex = zoom;
    if (version < 200) {
        fbd->mf_SerailizeRTCVariable(ar);
        try {
            // Takes one value for each RTC item, matching the zeros mf_Store writes. The values
            // are read past and not used.
            for (const auto& e : mC_SignalItems) {
                qint32 value = 0;
                if (e.value && e.value->IsA() == TypeCode::RTC)
                    ar >> value;
            }
        } catch (const ArchiveError& error) {
            // Files that end before the clock values keep the switches as they are.
            if (error.cause() != ArchiveError::EndOfFile)
                throw;
        }
        return;
    }
    // Comes after the schematic's own maps, as in mf_Store. The image groups go last because their
    // members are checked against the shapes and embedded objects read above.
    fbd->Serialize(ar);
    mf_SerializeImageLibrary(ar);
}
