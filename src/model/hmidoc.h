#pragma once
// The schematic document: the picture of the controller with signal icons,
// shapes, embedded objects, comments and the LCD panel. It is also the
// document a program file belongs to: its record is the top level of the
// file, which nests the FBD document's part.
#include "model/doc.h"
#include "platform/compoundfile.h"

#include <functional>
#include <vector>

class CFBDDoc;
class CZNTComment;
class CZNTDrawObj;
class CZNTHmiBaseRect;
class CZNTImageGroup;
class CZNTSpecLCDImg;

// The window showing the schematic as the document sees it; the schematic
// view's child frame implements it.
class CZNTSchematicFrame {
public:
    virtual ~CZNTSchematicFrame() = default;
    // 0 maximised, 1 minimised, 2 normal, 3 hidden.
    virtual int mfi_GetShowState() const = 0;
    // Where the window lies when shown normal, in the main window's client
    // coordinates; also while it is maximised, minimised or hidden.
    virtual DocRect mfC_GetPlacement() const = 0;
    virtual QPoint mfC_GetScrollPos() const = 0;
};

class CHMIDoc : public CZNTDoc {
    KAL_DECLARE_SERIAL(CHMIDoc)
public:
    static constexpr int kCurrentVersion = 350;

    CHMIDoc();
    ~CHMIDoc() override;

    unsigned IsA() const override { return 102; }
    // A new program's schematic: title and base rectangle.
    bool OnNewDocument();
    // The program file's top level (or, in block-map mode, the relocation block map).
    void Serialize(kal::platform::Archive& ar) override;

    // ---- item maps
    bool mf_AddBlockItem(int id, CZNTBlockItem* item) override;
    void mf_RemoveBlockItem(int id) override;
    CZNTBlockItem* mfpC_GetBlockItem(int id) const override;
    CZNTBlockItem* mfpC_GetBlockItem(unsigned letter, unsigned number) const override;
    CZNTBlockMap* mf_GetBlockItemsMap() const override { return const_cast<CZNTBlockMap*>(&mC_SignalItems); }
    unsigned mfui_GetBaseColor() const override;
    void mf_AddShape(int id, CZNTDrawObj* shape);
    void mf_RemoveShape(int id);
    CZNTDrawObj* mfpC_GetShape(int id) const;
    void mf_AddOleObj(int id, kal::platform::Object* item);
    void mf_RemoveOleObj(int id);
    kal::platform::Object* mfpC_GetOleObj(int id) const;
    void mf_AddComment(int id, CZNTComment* comment);
    void mf_RemoveComment(int id);
    CZNTComment* mfpC_GetComment(int id) const;
    // Every object of the schematic picture, bottom first: embedded objects,
    // comments, shapes, then signals and blocks.
    std::vector<CZNTDrawObj*> mfC_DrawingOrder() const;
    kal::platform::WordObjectMap<CZNTComment>& mf_GetCommentMap() { return mC_Comments; }
    const kal::platform::WordObjectMap<CZNTComment>& mf_GetCommentMap() const { return mC_Comments; }
    int mfi_CreateShapeId() { return mi_NextShapeId++; }
    int mfi_CreateCommentId() { return mi_NextCommentId++; }
    CZNTHmiBaseRect* mfpC_GetBaseRect() const { return mp_BaseRect; }
    // Every object of the schematic lies on its one base rectangle.
    DocRect mfC_GetBaseRect(int wndId) const override;
    // The first object meeting the 7 x 7 square around `point`: signal
    // items, then shapes, comments and embedded objects.
    CZNTDrawObj* mfpC_HitTest(QPoint point) const;
    void mf_SetBaseRectColor(unsigned color);
    // ---- the LCD panel picture (at most one)
    CZNTSpecLCDImg* mfpC_GetSpecLCDImg() const;
    // Makes the picture at the grid spacing point (10, 10 without grid);
    // nothing when there is one.
    CZNTSpecLCDImg* mf_InsertSpecLCDImg();
    // At the start of a run: a program with a display block is offered the
    // picture, unless the user asked not to be asked again.
    void mf_OfferSpecLCDImg();
    // After monitoring: the picture shows its LCD area with no text.
    void mf_ResetSpecLCDImg();
    // The panel key last pressed on the picture during monitoring (0 none),
    // shown pressed until the controller reports it.
    int mi_PendingLCDKey = 0;
    void mf_EnlargeBaseRect(int x, int y);

    // ---- old-format flags for the save-path question
    bool mfb_GetLoadedV101() const { return mb_LoadedV101 != 0; }
    bool mfb_GetLoadedV200() const { return mb_LoadedV200 != 0; }
    void mf_SetLoadedV101(bool on) { mb_LoadedV101 = on ? 1 : 0; }
    void mf_SetLoadedV200(bool on) { mb_LoadedV200 = on ? 1 : 0; }
    void mf_SetOpenedFlag() { mb_OpenedFromFile = 1; }

    // ---- saving and opening through the compound file
    // Saves the program to `path`; FALSE (after the message) when the path
    // does not name a program file or the file cannot be written.
    bool OnSaveDocument(const QString& path);
    // The relocation copy: the whole program into a new file, the document's
    // own file and path left alone.
    bool mf_SaveCopyAsFile(const QString& path);
    // The relocation block map into a file of its own.
    bool mf_SaveBlockMap(const QString& path);
    // The storage the program was opened from (other streams are kept).
    kal::platform::CompoundFile& mf_GetStorage() { return mC_Storage; }

    CFBDDoc* mfpC_GetFbd() const;
    // The program's file keeps where the schematic's window lies, how it
    // shows and where its view is scrolled to, as they are when it is
    // written (a save, or the copy a write keeps); null while the program
    // has no windows.
    void mf_SetFrame(CZNTSchematicFrame* frame) { mp_Frame = frame; }

    // The schematic's images, filed under program-wide group numbers; stored
    // after the FBD part. The schematic view's image library edits them.
    kal::platform::WordObjectMap<CZNTImageGroup> mC_ImageGroups;
    // TRUE when one of the images holds `obj`. An object keeps its image
    // number after its image is dissolved, so the number alone does not say.
    bool mfb_IsImageMember(const CZNTDrawObj* obj) const;

    // ---- members
    int mb_OpenRefused = 0;
    CZNTBlockMap mC_SignalItems;
    kal::platform::WordObjectMap<CZNTDrawObj> mC_Shapes;
    kal::platform::WordObjectMap<kal::platform::Object> mC_OleItems;
    kal::platform::WordObjectMap<CZNTComment> mC_Comments;
    int mi_NextCommentId = 0;
    int mi_NextShapeId = 0;
    CZNTHmiBaseRect* mp_BaseRect = nullptr;
    int mb_LCDAskDone = 0;
    int mb_InsertLCDImage = 1;
    int mb_SavedToRemovable = 0;
    int mb_OpenedFromFile = 0;
    int mb_LoadedV101 = 0;
    int mb_LoadedV200 = 0;
    // Set while the block map beside a relocation copy is written, read or
    // freed: its user functions then leave the program's sheets alone.
    int mb_BlockMapMode = 0;
    DocRect mR_FrameRect{0, 0, 0, 0};
    int mi_ScrollX = 0;
    int mi_ScrollY = 0;
    int mi_FrameState = 2;

private:
    void mf_NoteFrame();
    void mf_Store(kal::platform::Archive& ar);
    void mf_Load(kal::platform::Archive& ar);
    void mf_WriteBlockMap(kal::platform::Archive& ar);
    void mf_SerializeImageLibrary(kal::platform::Archive& ar);

    kal::platform::CompoundFile mC_Storage;
    CZNTSchematicFrame* mp_Frame = nullptr;
};
