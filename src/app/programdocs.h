#pragma once
// What the application shell needs of an open program: its two linked
// documents, their windows' contents, the save question, saving and
// closing. The program model provides it; until a program opens there is
// none.
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class CChildFrame;
class CZNTDoc;
class QWidget;

class ZNTProgram {
public:
    virtual ~ZNTProgram() = default;
    virtual CZNTDoc* mfpC_SchematicDoc() const = 0;
    virtual CZNTDoc* mfpC_FbdDoc() const = 0;
    // The view widgets of the schematic picture and of FBD sheet `wndId`.
    virtual QWidget* mfpC_CreateSchematicView() = 0;
    virtual QWidget* mfpC_CreateFbdView(int wndId) = 0;
    // A window was made for the schematic (wndId -1) or a sheet: the
    // documents remember it.
    virtual void mf_FrameCreated(int wndId, CChildFrame* frame, QWidget* view) {}
    // Ids of the sub-sheets (1..100) of an opened program, in any order.
    virtual std::vector<int> mfC_SubSheetIds() const { return {}; }
    // The zoom step the documents keep (0..6).
    virtual int mfi_ZoomIndex() const { return 2; }
    // Number of FBD sheets (0: the shell counts the windows it made).
    virtual int mfi_GetNumFbdWnds() const { return 0; }
    // Saved show state of a window (0 max, 1 min, 2 normal, 3 hidden).
    virtual int mfi_SchematicShowState() const { return 2; }
    virtual int mfi_FbdShowState(int wndId) const { return wndId == 0 ? 2 : 3; }
    // Where the schematic view was scrolled to when the program was saved.
    virtual QPoint mfC_SchematicScroll() const { return {}; }
    // Where the window of the schematic (wndId -1) or of a sheet lay when
    // the program was saved, in the main window's client area; empty: none.
    virtual QRect mfC_SavedFramePlacement(int wndId) const { return {}; }
    // The save question; FALSE when the user cancelled.
    virtual bool mfb_SaveModified() = 0;
    virtual bool mfb_Write(const QString& path) = 0;
    virtual bool mfb_IsModified() const = 0;
};

class ZNTProgramFactory {
public:
    virtual ~ZNTProgramFactory() = default;
    // A new program for a controller type, its main sheet laid out.
    virtual std::unique_ptr<ZNTProgram> mfp_CreateNew(int controllerType) = 0;
    // Reads a program file; null when it cannot be read (the reader has
    // reported why).
    virtual std::unique_ptr<ZNTProgram> mfp_Open(const QString& path) = 0;
    // Whether the file reads as a program, without opening it; a file that
    // does not read reports why.
    virtual bool mfb_CanOpen(const QString& path) = 0;
    // Whether the file is a program file with nothing in it yet (it opens as
    // a new program that takes the file's name).
    virtual bool mfb_HoldsNoProgram(const QString& path) { return false; }
};
