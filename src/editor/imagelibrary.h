#pragma once
// The images of one schematic: groups of shapes and embedded objects filed
// under program-wide group numbers, saved to and inserted from image files
// (".img") in the image folder. The schematic document keeps the groups
// and stores them with the program.
#include "platform/archive.h"
#include "platform/objectmap.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CHMIView;
class CHMIDoc;
class CZNTDrawObj;
class CZNTImageGroup;
class QWidget;

class CZNTImageLibrary {
public:
    explicit CZNTImageLibrary(CHMIView* view);
    ~CZNTImageLibrary();
    CZNTImageLibrary(const CZNTImageLibrary&) = delete;
    CZNTImageLibrary& operator=(const CZNTImageLibrary&) = delete;

    // Files `group` under the next group number and marks its members.
    void mf_AddGroup(CZNTImageGroup* group);
    bool mfb_RemoveGroup(int groupNo);
    void mf_RemoveGroupAndRepaint(int groupNo);
    // Every member of every group holding a selected object joins the
    // selection.
    void mf_SelectGroupMembers();
    // The groups holding a member with the id and type code of `obj`.
    std::vector<CZNTImageGroup*> mfC_GroupsOf(const CZNTDrawObj* obj) const;
    bool mfb_IsMember(const CZNTDrawObj* obj) const { return !mfC_GroupsOf(obj).empty(); }
    int mfi_GetGroupCount() const { return mC_Groups.GetCount(); }
    CZNTImageGroup* mfpC_GetGroup(int groupNo) const;

    // Export: the selected shapes and embedded objects into an image file,
    // then asked whether they become one image.
    void mf_SaveImage();
    // Import: an image file's objects land at the menu point, or below
    // everything on the schematic, as a new image.
    void mf_InsertImage(bool atMenuPoint);

    static QString mfs_ImageFolder();

private:
    void mf_PlaceImported(CZNTImageGroup* group, bool atMenuPoint);

    CHMIView* mp_View = nullptr;
    // The schematic document's groups.
    kal::platform::WordObjectMap<CZNTImageGroup>& mC_Groups;
};
