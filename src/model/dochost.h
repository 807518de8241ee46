#pragma once
// What the documents ask of the main window, the frames and the controller
// operations. The main window implements it and a document reaches it
// through its program's services; without one the document acts headless
// (no window, saving refused). Tests use a scripted fake.
#include <QString>

class CZNTDoc;
struct CZNTPaletteRanges;

enum class ZNTPaletteBar { None, Output, Input, Function, UserFunction };

class CZNTDocHost {
public:
    virtual ~CZNTDocHost() = default;

    // Titles and menus.
    virtual void mf_SetFrameTitle(CZNTDoc* doc, const QString& title) = 0;
    virtual QString mfC_GetMainWindowTitle() const = 0;
    virtual void mf_SetMainWindowTitle(const QString& title) = 0;
    virtual void mf_EnableMenuEntry(int position, bool enabled) = 0;
    virtual void mf_EnableSchematicClose(bool enabled) = 0;
    virtual void mf_RedrawMenuBar() = 0;

    // Saving: the save-path question (file dialog and format choice) and the
    // writing of the whole program.
    virtual QString mfC_AskSavePath(CZNTDoc* doc, const QString& folder, const QString& name, int& format) = 0;
    virtual bool mfb_WriteProgram(CZNTDoc* doc, const QString& path) = 0;
    virtual void mf_ProgramSaved(const QString& path) = 0; // remembers the program folder

    // Main-frame settings the documents read.
    virtual int mfi_GetDateFormat() const = 0;
    virtual void mf_SetDateFormat(int format) = 0;
    virtual QString mfs_GetCommPort() const = 0;

    // Palette bars, and where their pages stand.
    virtual CZNTPaletteRanges& mfr_PaletteRanges() = 0;
    virtual ZNTPaletteBar mfe_GetVisibleBar() const = 0;
    virtual void mf_DestroyVisibleButtons(ZNTPaletteBar bar) = 0;
    virtual void mf_ShowPalettePage(ZNTPaletteBar bar) = 0;
    virtual void mf_SetScroller(int range, int position) = 0;
    virtual void mf_SetFuncButtonBitmap(int button, const QString& name) = 0;
    virtual void mf_SetUserFuncButtonBitmap(int button, const QString& name) = 0;
    // The name of entry `key` (1..) of the user-function palette; empty when none.
    virtual QByteArray mfC_GetUserFuncItemName(int key) const { Q_UNUSED(key); return {}; }
    // A user signal's button appended to the input (kind 0) or output bar.
    virtual void mf_AppendUserSigButton(int kind, quint16 commandId, const QString& name) = 0;

    // Controller operations: the run-mode toggles of either document of the
    // program; the document's window decides which window comes forward.
    virtual void mf_StartMonitoring(CZNTDoc* doc) = 0;
    virtual void mf_StopMonitoring(CZNTDoc* doc) = 0;
    virtual void mf_StartSimulation(CZNTDoc* doc) = 0;
    virtual void mf_StopSimulation(CZNTDoc* doc) = 0;
};
