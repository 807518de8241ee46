/*
 * Files groups of drawing objects under numbers in the schematic document's group map and carries
 * them to and from archive files. Export gathers the drawable part of the selection into a group,
 * writes it, and files it only if the user then says yes. Import reads a whole group first, files
 * it, and only then moves its members into place and adds them to the document. The map belongs to
 * the document and is shared here by reference, so each filing or removal changes the program's
 * own data.
 */
#include "editor/imagelibrary.h"

#include "editor/viewdialogs.h"
#include "appstate/zntapp.h"
#include "editor/hmiview.h"
#include "editor/undobuffer.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/imagegroup.h"
#include "model/ole.h"
#include "platform/messageservice.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>


using kal::platform::Archive;
using kal::platform::ArchiveError;


// `mC_Groups` is bound to the document's map once, so the view must already have its document
// here, and that document must outlive the library.
CZNTImageLibrary::CZNTImageLibrary(CHMIView* view) : mp_View(view), mC_Groups(view->mfpC_GetHmiDoc()->mC_ImageGroups)
{
}

CZNTImageLibrary::~CZNTImageLibrary() = default;

QString CZNTImageLibrary::mfs_ImageFolder()
{
    return theApp().baseDir() + QStringLiteral("/library/image");
}

void CZNTImageLibrary::mf_AddGroup(CZNTImageGroup* group)
{
    // The counter holds the last number given: at 4, the next group becomes 5. Removing a group
    // does not lower it. From here the map holds the raw pointer, which `mfb_RemoveGroup` later
    // deletes.
    group->mi_GroupNo = ++mp_View->mfpC_GetHmiDoc()->mfr_ProgramData().mi_NextImageGroupId;
    mC_Groups.SetAt(quint16(group->mi_GroupNo), group);
    for (CZNTDrawObj* m : group->mC_Members)
        m->mf_SetImageGroup(group->mi_GroupNo);
}

bool CZNTImageLibrary::mfb_RemoveGroup(int groupNo)
{
    CZNTImageGroup* group = mfpC_GetGroup(groupNo);
    if (!group)
        return false;
    // The key goes before the delete, so the map never holds a pointer to a freed group.
    mC_Groups.RemoveKey(quint16(groupNo));
    delete group;
    return true;
}

void CZNTImageLibrary::mf_RemoveGroupAndRepaint(int groupNo)
{
    if (mfb_RemoveGroup(groupNo) && mp_View)
        mp_View->mf_InvalidateAll();
}

CZNTImageGroup* CZNTImageLibrary::mfpC_GetGroup(int groupNo) const
{
    // The range is tested before the cast to 16 bits; otherwise 65537 would be cut to 1 and find
    // another group.
    return groupNo < 0 || groupNo > 0xFFFF ? nullptr : mC_Groups.Lookup(quint16(groupNo));
}

std::vector<CZNTImageGroup*> CZNTImageLibrary::mfC_GroupsOf(const CZNTDrawObj* obj) const
{
    std::vector<CZNTImageGroup*> out;
    for (const auto& e : mC_Groups)
        if (e.value && e.value->mfb_Holds(obj))
            out.push_back(e.value);
    return out;
}

void CZNTImageLibrary::mf_SelectGroupMembers()
{
    if (!mp_View)
        return;
    // Selecting members changes the selection, so the loop runs over a copy. Groups of the members
    // added here are not followed: with groups {1, 2} and {2, 3}, a selected 1 brings in 2 but not
    // 3.
    const std::vector<CZNTDrawObj*> selection = mp_View->mfC_Selection();
    for (CZNTDrawObj* obj : selection)
        for (CZNTImageGroup* group : mfC_GroupsOf(obj))
            for (CZNTDrawObj* m : group->mC_Members)
                if (!mp_View->IsSelected(m))
                    mp_View->mfi_SelectObj(m, true);
}

// ---------------------------------------------------------------- export

void CZNTImageLibrary::mf_SaveImage()
{
    using kal::platform::MessageButtons;
    using kal::platform::ShowMessage;
    const std::vector<CZNTDrawObj*> selection = mp_View->mfC_Selection();
    for (CZNTDrawObj* obj : selection)
        if (mfb_IsMember(obj)) {
            ShowMessage(61465);
            return;
        }
    auto group = std::make_unique<CZNTImageGroup>();
    // Objects that cannot be part of an image are left out without a message; only a selection
    // with none that can is refused.
    for (CZNTDrawObj* obj : selection)
        if (CZNTImageGroup::mfb_IsDrawable(obj))
            group->mC_Members.push_back(obj);
    if (group->mC_Members.empty()) {
        ShowMessage(61679);
        return;
    }
    const QString folder = mfs_ImageFolder();
    QDir().mkpath(folder);
    CZNTViewDialogs* dialogs = mp_View->mfp_Dialogs();
    QString path = dialogs ? dialogs->mfs_AskImageSavePath(mp_View, folder) : QString();
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String("img")))
        path += QStringLiteral(".img");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        kal::platform::ShowMessage(61719, kal::platform::MessageIcon::Error, MessageButtons::Ok, path);
        return;
    }
    {
        // The inner scope ends the archive before the file it writes through is closed.
        Archive ar(&file, Archive::Mode::Store);
        ar.setFormat(CZNTDoc::mfo_FormatOf(mp_View->mfpC_GetHmiDoc()));
        ar.setDocument(mp_View->mfpC_GetHmiDoc());
        group->Serialize(ar);
    }
    file.close();
    // The file is already written at this point; the answer only decides whether the objects also
    // become a group in this program.
    if (ShowMessage(61463, kal::platform::MessageIcon::Question, MessageButtons::YesNo) == kal::platform::IdYes) {
        mf_AddGroup(group.release());
        mp_View->mf_InvalidateAll();
        // The program keeps its groups: it is to be saved, and its undo
        // stores, which cannot take a filing back, are emptied.
        mp_View->mfpC_GetHmiDoc()->SetModifiedFlag();
        mp_View->mfpC_GetHmiDoc()->UpdateAllViews();
    } else {
        mp_View->mfi_SelectObj(nullptr, false);
    }
}

// ---------------------------------------------------------------- import

void CZNTImageLibrary::mf_InsertImage(bool atMenuPoint)
{
    CHMIDoc* hmi = mp_View->mfpC_GetHmiDoc();
    if (!hmi)
        return;
    // Cleared before the dialog, so a cancelled insert leaves no request behind; the choice
    // travels on in `atMenuPoint`.
    mp_View->mb_InsertAtMenuPoint = 0;
    const QString folder = mfs_ImageFolder();
    QDir().mkpath(folder);
    CZNTViewDialogs* dialogs = mp_View->mfp_Dialogs();
    const QString path = dialogs ? dialogs->mfs_AskImageOpenPath(mp_View, folder) : QString();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        kal::platform::ShowMessage(61712, kal::platform::MessageIcon::Error, kal::platform::MessageButtons::Ok, path);
        return;
    }
    auto group = std::make_unique<CZNTImageGroup>();
    try {
        Archive ar(&file, Archive::Mode::Load);
        ar.setFormat(hmi->mfr_ProgramData().mfo_Format());
        ar.setDocument(hmi);
        group->Serialize(ar);
    } catch (const ArchiveError&) {
        // The group freed what it read of the damaged file.
        kal::platform::ShowMessage(61716, kal::platform::MessageIcon::Error, kal::platform::MessageButtons::Ok, path);
        return;
    }
    CZNTImageGroup* filed = group.release();
    // Filing comes after the complete read, so a damaged file uses up no group number, and before
    // placing, so the members carry their group number when they join the document.
    mf_AddGroup(filed);
    if (CZNTDoc* fbd = hmi->mfpC_GetPartnerDoc())
        fbd->SetModifiedFlag();
    mf_PlaceImported(filed, atMenuPoint);
}

void CZNTImageLibrary::mf_PlaceImported(CZNTImageGroup* group, bool atMenuPoint)
{
    CHMIDoc* hmi = mp_View->mfpC_GetHmiDoc();
    const DocRect box = group->mfC_Bounds();
    QPoint offset;
    if (atMenuPoint) {
        // One offset serves all members, which keeps their arrangement: menu point (200, 120) and
        // box corner (50, 40) give (150, 80).
        offset = mp_View->mC_MenuPoint - box.TopLeft();
    } else {
        // The members are not in the document yet, so they do not count themselves. With a lowest
        // edge of 300 the image starts at (2, 310), on an empty schematic at (2, 10).
        int lowest = 0;
        auto lower = [&lowest](const CZNTDrawObj* obj) {
            if (obj)
                lowest = std::max(lowest, obj->mfC_GetRect().Normalized().bottom);
        };
        for (const auto& e : hmi->mC_OleItems)
            lower(dynamic_cast<CZNTDrawObj*>(e.value));
        for (const auto& e : hmi->mC_Shapes)
            lower(e.value);
        for (const auto& e : hmi->mC_SignalItems)
            lower(e.value);
        offset = QPoint(2, lowest + 10) - box.TopLeft();
    }
    mp_View->mf_StartUndoStep();
    mp_View->mfi_SelectObj(nullptr, false);
    DocRect base = hmi->mfpC_GetBaseRect()->mfC_GetRect();
    for (CZNTDrawObj* m : group->mC_Members) {
        DocRect r = m->mfC_GetRect();
        r.OffsetRect(offset);
        m->mf_SetRect(r);
        m->mf_SetDocument(hmi);
        m->mf_SetWndId(-1);
        // Each member gets a fresh id in this document, set before it is added because the id is
        // also its key there.
        const int id = hmi->mfi_CreateShapeId();
        m->mf_SetId(id);
        if (m->IsA() == TypeCode::Ole)
            hmi->mf_AddOleObj(id, m);
        else
            hmi->mf_AddShape(id, m);
        // Only an edge the member lies beyond moves, to 10 past the member.
        const DocRect n = r.Normalized();
        const DocRect before = base;
        // `base` carries over from member to member: with a bottom of 400, a member ending at 430
        // moves it to 440, and a next one ending at 438 changes nothing.
        if (n.bottom > base.bottom)
            base.bottom = n.bottom + 10;
        if (n.right > base.right)
            base.right = n.right + 10;
        if (base != before) {
            hmi->mfpC_GetBaseRect()->mf_SetRect(base);
            mp_View->mf_FitScrollToBase();
        }
        mp_View->mfpC_GetUndoBuffer()->mf_AddNewObject(m);
        mp_View->mfi_SelectObj(m, true);
        m->mf_ScrollIntoView(mp_View);
    }
    hmi->SetModifiedFlag();
    mp_View->mf_InvalidateAll();
    hmi->UpdateAllViews();
}
