#pragma once
// The main window: menus and toolbars by command id, the zoom box, the
// status panes, the settings it keeps (port, date format, dial-up), the left
// column with the block palettes, and the MDI area that holds the program's
// windows. It is the documents' host and the editors' host.
#include "app/paletteentry.h"
#include "editor/editorhost.h"
#include "model/dochost.h"
#include "model/paletteranges.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CZNTDoc;
class CZNTEditState;
class CZNTView;
class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QSlider;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace kal::platform {
class RecentFileList;
}

// A bar of the palette column (its window id is its template number).
class CZNTDialogBar : public QWidget {
    Q_OBJECT
public:
    CZNTDialogBar(int templateId, QSize size, QWidget* parent);
    int mi_TemplateId;
};

class CMainFrame : public QMainWindow, public CZNTDocHost, public CZNTEditorHost {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // ---- commands: every menu item, toolbar button and palette button
    // arrives here by id; what the frame does not handle goes to the
    // application's handler and then to the active view.
    void mf_OnCommand(int id);
    // Every view but `except` finishes or gives up the gesture it has in
    // flight (a wire following the pointer, a drag, a rubber band, a
    // placing press, a shape being drawn).
    void mf_EndGestures(const CZNTView* except = nullptr);
    QAction* mfpC_Action(int id) const;
    void mf_UpdateCommandStates();
    // Handlers of the application (File New, Open, Close, ...), installed by
    // the start-up; they return TRUE when they took the command.
    std::function<bool(int)> mfn_AppCommand;
    std::function<bool(int)> mfn_ViewCommand;
    std::function<bool(int, bool&, bool&)> mfn_CommandState; // enabled, checked
    // The active view's answer for the commands it handles (installed by
    // the application; FALSE when no view is active).
    std::function<bool(int, bool&, bool&)> mfn_ViewCommandState;
    // File Open's second half and the closing of the window's program.
    std::function<void(const QString&)> mfn_OpenDocumentFile;
    std::function<bool()> mfn_CanClose;

    // ---- settings
    const char* mfpc_GetCommPort() const { return mC_PortName.constData(); }
    void mf_SetCommPort(const QByteArray& port) { mC_PortName = port.left(7); }
    int mfi_GetDateFormat() const override { return mi_DateFormat; }
    void mf_SetDateFormat(int format) override { mi_DateFormat = (format >= 0 && format <= 2) ? format : 2; }
    int mfi_GetBaudRate() const { return mC_MaxSpeed.toInt(); }
    // The dial-up settings: modem (empty: a direct serial connection), the
    // number last dialled, its phone-book name and the highest speed.
    const QByteArray& mfC_GetModemName() const { return mC_ModemName; }
    void mf_SetModemName(const QByteArray& name) { mC_ModemName = name.left(99); }
    const QByteArray& mfC_GetPhoneNumber() const { return mC_PhoneNumber; }
    void mf_SetPhoneNumber(const QByteArray& number) { mC_PhoneNumber = number.left(30); }
    const QByteArray& mfC_GetConnectionName() const { return mC_ConnectionName; }
    void mf_SetConnectionName(const QByteArray& name) { mC_ConnectionName = name.left(20); }
    const QByteArray& mfC_GetMaxSpeed() const { return mC_MaxSpeed; }
    void mf_SetMaxSpeed(const QByteArray& speed) { mC_MaxSpeed = speed.left(11); }
    bool mfb_ConnectPhoneLine(); // TRUE at once without a modem or with the line up
    bool mfb_IsProgramOpen() const { return mb_ProgramOpen; }
    void mf_SetMemoryPaneText(const QString& text);
    void mf_WriteSettings() const;

    // ---- toolbars and the zoom box
    void mf_ShowToolBars();
    void mf_HideToolBars();
    void mf_HideAllToolBars();
    void mf_ShowAllToolBars();
    void mf_HideWireBar();
    void mf_HideUserFuncBar();
    QComboBox* mfpC_ZoomBox() const { return mp_ZoomBox; }
    QToolBar* mfpC_ToolBar(int resourceId);
    QMdiArea* mfpC_MdiArea() const { return mp_MdiArea; }
    void mf_SetProgramMenus(bool programOpen);
    void mf_UpdateRecentFiles(const kal::platform::RecentFileList& list);
    void mf_UpdateSeriesPane();

    // ---- palettes
    void mf_CreateSignalPalettes();
    void mf_CreateFuncPaletteButtons();
    void mf_CreateLogicPaletteButtons();
    void mf_InitPaletteBars();
    void mf_ShowPaletteBars();
    void mf_HidePaletteBars();
    void mf_EnablePaletteBars(bool enable) override;
    void mf_NewSubFbdWnd(int n, int bitInputs, int wordInputs, int bitOutputs, int wordOutputs) override
    {
        if (mfn_NewSubFbdWnd)
            mfn_NewSubFbdWnd(n, bitInputs, wordInputs, bitOutputs, wordOutputs);
    }
    void mf_RunCommand(int id) override { mf_OnCommand(id); }
    void mf_ReleasePaletteButtons() override
    {
        mf_ShowInputPalette();
    }
    void mf_RefreshCommandStates() override { mf_UpdateCommandStates(); }
    // The shell makes a new user function's sheet and opens its window.
    std::function<void(int, int, int, int, int)> mfn_NewSubFbdWnd;
    void mf_ShowInputPalette();
    void mf_ShowOutputPalette();
    void mf_ShowFuncPalette();
    void mf_ShowLogicPalette();
    void mf_ShowUserFuncPalette();
    void mf_UpdatePaletteBitmaps() override;
    // All palettes again for the current series; the pressed selector stays.
    void mf_RefreshPalettes();
    void mf_LoadUserFuncButtons();
    void mf_LoadSeries1UserFuncButtons();
    // Refills the function popups of the Edit menu for the current series.
    bool mfb_RefreshFunctionMenus();
    void mf_SetUserFuncScroll();
    // Trackbar of the scroller: page up / down or a thumb position.
    void mf_OnTrackbar(int action, int position);
    // The page that the scroller's buttons and the trackbar page.
    ZNTPaletteBar mfe_PressedBar() const;
    // Buttons of a palette page in position order (tests look at them).
    std::vector<QToolButton*> mfC_PageButtons(ZNTPaletteBar bar) const;
    std::vector<QToolButton*> mfC_LogicButtons()
    {
        mfr_Palette();
        return mC_LogicButtons;
    }
    QSlider* mfpC_Trackbar() { return mfr_Palette().mp_Trackbar; }
    // Context help of a point of a palette-column bar (bar coordinates);
    // -1 when the point has none.
    int mfi_GetPaletteHelpId(const CZNTDialogBar* bar, QPoint point) const;
    // A bar of the palette column by template number, a selector button by id.
    CZNTDialogBar* mfpC_Bar(int templateId);
    QToolButton* mfpC_SelectorButton(int id);
    const std::map<int, CZNTPaletteEntry>& mfC_InputItems() const { return mC_InputItems; }
    const std::map<int, CZNTPaletteEntry>& mfC_OutputItems() const { return mC_OutputItems; }
    const std::map<int, CZNTPaletteEntry>& mfC_UserFuncItems() const { return mC_UserFuncItems; }
    int mb_UserPaletteLoaded = 0;
    int mb_UserPaletteActive = 0;
    int mb_ScrollToEnd = 0;
    // The document whose pictures and paging the palettes use (the open
    // program's FBD document), or none.
    void mf_SetPaletteDocument(CZNTDoc* doc) { mp_PaletteDoc = doc; }
    CZNTDoc* mfpC_PaletteDocument() const { return mp_PaletteDoc; }
    // The controller series the palettes show: that of the palette
    // document's program, or without a program the series chosen last.
    int mfi_PaletteSeries() const;
    // The controller type of the program in front, or without a program the
    // type chosen last: what a controller command without a program speaks to.
    int mfi_FrontControllerType() const;
    // The controller chosen last (at start-up, File New, or the program that
    // was in front when it closed), which holds while no program is open.
    void mf_HoldControllerType(int type, int series);
    // The tool and the gestures the open program's views share (its
    // services hold them); null while no program is open.
    CZNTEditState* mfp_EditState() const;
    // Showing a palette page puts the tool down: the select tool again.
    void mf_PutDownTool();

    // ---- CZNTDocHost
    void mf_SetFrameTitle(CZNTDoc* doc, const QString& title) override;
    QString mfC_GetMainWindowTitle() const override { return windowTitle(); }
    void mf_SetMainWindowTitle(const QString& title) override { setWindowTitle(title); }
    void mf_EnableMenuEntry(int position, bool enabled) override;
    void mf_EnableSchematicClose(bool enabled) override;
    void mf_RedrawMenuBar() override {}
    QString mfC_AskSavePath(CZNTDoc* doc, const QString& folder, const QString& name, int& format) override;
    bool mfb_WriteProgram(CZNTDoc* doc, const QString& path) override;
    void mf_ProgramSaved(const QString& path) override;
    QString mfs_GetCommPort() const override { return QString::fromLatin1(mC_PortName); }
    CZNTPaletteRanges& mfr_PaletteRanges() override { return mC_PaletteRanges; }
    ZNTPaletteBar mfe_GetVisibleBar() const override;
    void mf_DestroyVisibleButtons(ZNTPaletteBar bar) override;
    void mf_ShowPalettePage(ZNTPaletteBar bar) override;
    void mf_SetScroller(int range, int position) override;
    void mf_SetFuncButtonBitmap(int button, const QString& name) override;
    void mf_SetUserFuncButtonBitmap(int button, const QString& name) override;
    QByteArray mfC_GetUserFuncItemName(int key) const override;
    void mf_AppendUserSigButton(int kind, quint16 commandId, const QString& name) override;
    // The run modes, carried out by the controller commands the application
    // installs; a change of the running mode changes what may be done.
    void mf_StartMonitoring(CZNTDoc* doc) override { mf_RunModeRequest(mfn_StartMonitoring, doc); }
    void mf_StopMonitoring(CZNTDoc* doc) override { mf_RunModeRequest(mfn_StopMonitoring, doc); }
    void mf_StartSimulation(CZNTDoc* doc) override { mf_RunModeRequest(mfn_StartSimulation, doc); }
    void mf_StopSimulation(CZNTDoc* doc) override { mf_RunModeRequest(mfn_StopSimulation, doc); }
    std::function<void(CZNTDoc*)> mfn_StartMonitoring, mfn_StopMonitoring, mfn_StartSimulation, mfn_StopSimulation;
    // Saving writes the whole program through this (installed by the
    // application once the program's documents exist).
    std::function<bool(CZNTDoc*, const QString&)> mfn_WriteProgram;

    // ---- CZNTEditorHost
    void mf_SelectZoomBox(int index) override;
    int mfi_GetZoomBoxSelection() const override;
    void mf_SetMainWindowText(const QString& text) override { setWindowTitle(text); }

    // The open-program dialog; empty when cancelled.
    QString mfC_AskProgramFile(const QString& initialName);
    // Replaced by tests: the file dialogs.
    std::function<QString(const QString& folder)> mfn_AskOpenPath;
    std::function<QString(const QString& folder, const QString& name)> mfn_AskSavePath;
    // The file type chosen with mfn_AskSavePath (1 current format, 2
    // "Version V1.**", 3 "Version V1.50", 4 all files); the current format
    // when unset.
    std::function<int()> mfn_AskSaveType;

    // The window's menu of its bars and column.
    QMenu* createPopupMenu() override;

protected:
    void mf_RunModeRequest(const std::function<void(CZNTDoc*)>& request, CZNTDoc* doc)
    {
        if (request)
            request(doc);
        mf_UpdateCommandStates();
    }

    void closeEvent(QCloseEvent* event) override;
    // Program files dropped on the window are opened.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void mf_CreateMenus();
    // The Edit menu's insert-function, change-function, insert-logic and
    // change-logic popups (editinsertmenus.cpp).
    void mf_AddInsertFunctionMenus(QMenu* edit);
    void mf_SetAccelerators();
    QMenu* mf_AddMenu(const QString& title, std::initializer_list<int> ids);
    QMenu* mf_AddSubMenu(QMenu* parent, const QString& title, const std::vector<int>& ids);
    // The menus shown only while a program is open: their commands are made
    // at once, the menus with their items, in the menu bar before `before`,
    // when first needed (mf_MakeProgramMenus).
    void mf_AddProgramMenu(const QString& title, std::initializer_list<int> ids, QMenu* before);
    // What the program menu declared last gets once it is made.
    void mf_AddToProgramMenu(std::function<void(QMenu*)> add);
    void mf_AddProgramSubMenu(const QString& title, std::initializer_list<int> ids);
    void mf_MakeProgramMenus();
    // Opening the Tools menu: the wizard item for the current series.
    void mf_FitToolsMenu(QMenu* tools);
    // The first Options item: the sub-sheet's pin command or the controller type.
    bool mfb_IsSubSheetInFront() const;
    void mf_ShowFirstOption(bool subSheet);
    void mf_AddItems(QMenu* menu, const std::vector<int>& ids);
    QAction* mf_MakeAction(int id, const QString& fallbackText = QString());
    // The commands of a menu's or bar's items (0 is a separator), made now
    // for items that come later.
    void mf_MakeActions(const std::vector<int>& ids);
    void mf_CreateToolBars();
    void mf_AddBarButtons(QToolBar& bar, const std::vector<int>& ids);
    // A bar hidden at start: its commands now, its buttons when first shown.
    QToolBar* mf_MakeLazyBar(int resourceId, const QString& title, const std::vector<int>& ids, QWidget* parent);
    static constexpr int kWireBarId = 1007;
    // The controller and drawing bars, hidden until a program opens, are
    // made and placed when first needed; the image bar, on a line of its
    // own, from the start.
    QToolBar* mf_MakeTopBar(int index);
    void mf_MakeTopBars();
    void mf_HideTopBars();
    void mf_CreateStatusBar();
    void mf_CreatePaletteColumn();
    void mf_ReadSettings();
    void mf_ToggleBar(QWidget* bar);
    void mf_HideColumnBars();
    void mf_DispatchCommand(int id);
    // The commands the frame carries out itself, whatever is open.
    static bool mfb_IsFrameCommand(int id);
    void mf_UpdateFrameCommandStates();

    QToolButton* mf_MakePaletteButton(QWidget* bar, kal::app::ZNTPaletteShape shape, int position, int id, const QPixmap& picture);
    void mf_DestroyButtons(std::vector<QToolButton*>& buttons);
    void mf_FillSignalPage(ZNTPaletteBar bar);
    void mf_FillFuncPage();
    void mf_FillUserFuncPage();
    void mf_ShowPaletteOnly(CZNTDialogBar* palette, int selectorId);
    // The input, output and function palettes: the palette with its
    // scroller, no user-function page, the select tool.
    void mf_ShowDevicePalette(CZNTDialogBar* palette, int selectorId, ZNTPaletteBar bar);
    void mf_PressSelector(int id);
    void mf_SetScrollerFor(ZNTPaletteBar bar);
    QPixmap mfC_Picture(const QByteArray& name, int state = 0) const;
    void mf_LoadUserFuncs(int series);
    // A function button's picture: its user icon's OFF picture, else the default.
    QPixmap mf_UserFuncPicture(const QByteArray& name);
public:
    // After a library change: the palette loads again at its next showing,
    // ending on its last page; with `now` it loads and shows at once.
    void mf_ReloadUserFuncPalette(bool now);
    void mf_SetUserFuncBarButton(int id, bool pressed) override;
    void mf_ShowInputPaletteForUserFunc() override;
    bool mfb_IsUserFuncPaletteShown() const override;
private:

    QMdiArea* mp_MdiArea = nullptr;
    bool mb_ProgramOpen = false;
    std::map<int, QAction*> mC_Actions;
    std::vector<QMenu*> mC_ProgramMenus; // shown only while a program is open
    std::vector<std::function<void()>> mC_ProgramMenuFills; // making them, in order, until first needed
    QMenu* mp_FileMenu = nullptr;
    QAction* mp_RecentSeparator = nullptr;
    std::vector<QAction*> mC_RecentActions;
    QToolBar* mp_StandardBar = nullptr;
    QToolBar* mp_ControllerBar = nullptr;
    QToolBar* mp_DrawingBar = nullptr;
    QToolBar* mp_ImageBar = nullptr;
    QComboBox* mp_ZoomBox = nullptr;
    QLabel* mp_SeriesPane = nullptr;
    QLabel* mp_MemoryPane = nullptr;

    // The column on the left stays empty until a program opens; its bars
    // are made the first time anything needs them (mfr_Palette).
    struct ZNTPaletteColumn {
        CZNTDialogBar* mp_Selector = nullptr;
        CZNTDialogBar* mp_InputBar = nullptr;
        CZNTDialogBar* mp_OutputBar = nullptr;
        CZNTDialogBar* mp_FuncBar = nullptr;
        CZNTDialogBar* mp_LogicBar = nullptr;
        CZNTDialogBar* mp_UserFuncPalette = nullptr;
        CZNTDialogBar* mp_Scroller = nullptr;
        QToolBar* mp_WireBar = nullptr;
        CZNTDialogBar* mp_UserFuncBar = nullptr;
        QSlider* mp_Trackbar = nullptr;
        std::map<int, QToolButton*> mC_SelectorButtons;
    };
    // The column's bars, made when first asked for.
    ZNTPaletteColumn& mfr_Palette();
    void mf_MakePaletteBars(ZNTPaletteColumn& column);

    QDockWidget* mp_PaletteDock = nullptr;
    QVBoxLayout* mp_ColumnLayout = nullptr;
    std::unique_ptr<ZNTPaletteColumn> mp_Palette;
    bool mb_SettingTrackbar = false;
    std::vector<QToolButton*> mC_InputButtons, mC_OutputButtons, mC_FuncButtons, mC_UserFuncButtons;
    std::vector<QToolButton*> mC_LogicButtons;
    std::map<int, CZNTPaletteEntry> mC_InputItems, mC_OutputItems, mC_UserFuncItems;
    CZNTPaletteRanges mC_PaletteRanges;
    CZNTDoc* mp_PaletteDoc = nullptr;
    // The controller chosen last: see mf_HoldControllerType.
    int mi_TargetPLCType = 0;
    int mi_ControllerSeries = 0;

    QByteArray mC_PortName = "COM1";
    int mi_DateFormat = 1;
    QByteArray mC_ModemName, mC_PhoneNumber, mC_ConnectionName, mC_MaxSpeed;
};
