#pragma once
// The display block's dialog of the second series (4 rows of 12 characters).
// All display blocks of one screen are edited together, one tab each, over a
// preview of the whole screen; the selected block shows either its text page
// (a text, the date or the time) or its value page (the value of the block
// or signal at its word input). The dialog edits copies; OK checks that the
// program still fits the controller and writes every copy back.
//
// Sheet mode: a display block on a sheet and the blocks sharing its trigger.
// Control-display mode: the items of one control display of the display
// manager, opened for a row and a cell of the document's display-manager table.
#include "blocks/display/displaytabs.h"
#include "model/comninput.h"
#include "model/paramset.h"

#include <map>
#include <memory>
#include <vector>

class CFBDDoc;
class CZNTFuncDisplay;
class CZNTLcdGrid;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QWidget;
struct ZNTScreenEntry;

class CZNTFuncDisplayExtDlg : public CZNTParamSet {
    Q_OBJECT
public:
    enum ControlId {
        IDC_TABS = 8249, IDC_X = 8502, IDC_Y = 8503, IDC_L = 8496, IDC_L_OFF = 8504, IDC_STRING = 8247,
        IDC_DATE = 8076, IDC_TIME = 8077, IDC_TEXT = 8250, IDC_SPECIAL_KEY = 8530, IDC_PASSWORD = 8531,
        IDC_LEVEL = 8533, IDC_FIXED = 8468, IDC_FLICKER = 8469, IDC_SCROLL = 8470, IDC_FLICKER_VAL = 8498,
        IDC_SCROLL_VAL = 8500, IDC_VALUE_KEY = 8191, IDC_VALUE_PASSWORD = 8485, IDC_VALUE_LEVEL = 8505,
        IDC_BAR = 8489, IDC_GMIN = 8491, IDC_GMAX = 8492, IDC_LG = 8493, IDC_RATIO1 = 8197, IDC_RATIO10 = 8073,
        IDC_RATIO100 = 8074, IDC_RATIO1000 = 8075, IDC_PICTURE = 8198, IDC_COMBO = 8193, IDC_SET_TIME_LABEL = 8508,
        IDC_SET_TIME = 8510, IDC_GRID = 8488, IDC_WARNING = 8544, IDC_HELP = 8130, IDC_TEXT_PAGE = 8535,
        IDC_VALUE_PAGE = 8534
    };

    // Sheet mode, for a display block on a sheet.
    explicit CZNTFuncDisplayExtDlg(CZNTFuncDisplay* block, QWidget* parent = nullptr);
    // Control-display mode: `row` and `cell` (1..11) of the display manager's
    // table; `name` the control display's device name.
    CZNTFuncDisplayExtDlg(CFBDDoc* doc, int row, int cell, const QString& name, QWidget* parent = nullptr);
    ~CZNTFuncDisplayExtDlg() override;
    unsigned IsA() const override { return 830; }

    int mfi_GetMode() const { return mi_Mode; }
    // The blocks of the screen, as object ids, in tab order.
    std::vector<int> mfC_GetGroupIds() const;
    CZNTLcdGrid* mfpC_GetGrid() const { return mp_Grid; }

    // Finds the display item shown in `cell` of `row` (NULL: none).
    static CZNTFuncDisplay* mfpC_ItemOfCell(CFBDDoc* doc, int row, int cell);

public Q_SLOTS:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tab;
    void mf_Build();
    QWidget* mf_BuildTextPage();
    QWidget* mf_BuildValuePage();
    void mf_Connect();
    void mf_PrepareGroup(CZNTFuncDisplay* selected);
    bool mfb_IsCopyInCDPRow(const CZNTFuncDisplay* item) const;
    void mf_UnbindEmptyTimeSwitches();
    void mf_AddTab(CZNTFuncDisplay* real);
    void mf_CheckPinInfo(Tab& tab);
    // `opening`: the edited block as the dialog opens.
    void mf_LoadTab(int index, bool opening = false);
    void mf_StoreTab();
    void mf_FillControls();
    void mf_DisplayControls();
    void mf_EnableTextPage();
    void mf_EnableValuePage();
    void mf_LoadCombo();
    // Redraws the preview; `clear` empties every cell to the cleared colour first.
    void mf_ShowScreen(bool clear = false);
    bool mfb_DrawsEditedOnTop(const Tab& tab) const;
    ZNTScreenEntry mf_EntryOf(Tab& tab, bool edited);
    // The set time of a time-switch row, "hh:mm"; " " without rows.
    static QByteArray mfC_TimeOfRow(const CZNTBlockItem* timeSwitch, unsigned row);
    int mfi_RowsOfSource(const Tab& tab) const;
    CZNTBlockItem* mfpC_SourceOf(const Tab& tab) const;
    // The value names and patterns of the tab's source.
    CZNTComnInput mfC_ValueNamesOf(const Tab& tab) const;

    // handlers
    void OnOptionChosen(int option);
    void OnPropertyChosen(int property);
    void OnPositionEdited(QLineEdit* edit);
    void OnLengthEdited();
    void OnTextEdited();
    void OnNumberEdited(QLineEdit* edit, unsigned& member, int low, int high);
    void OnSpecialKey(bool value);
    void OnValueChosen();
    void OnRatioChosen(int index);
    void OnBarGraph();
    void OnBarLengthEdited();
    void OnSetTimeEdited();
    void OnPassword(bool value);
    void OnHelp();

    QByteArray mfC_ValuePattern() const;
    void mf_FitValueX();
    bool mfb_SizeFits();
    // The entries as OK takes them, in the order they are checked; FALSE
    // (after the message) at the first one that is no number in its range.
    bool mfb_ExchangeEntries();
    // Up-down buttons beside a number edit, stepping it within low..high;
    // the edit's arrow keys step it too.
    QWidget* mf_AddSpin(int id, QLineEdit* buddy, int low, int high);
    void mf_StepSpin(QLineEdit* buddy, int delta);
    void mf_MirrorSpin(QLineEdit* buddy);

    int mi_Mode = 0;
    CFBDDoc* mp_Doc = nullptr;
    int mi_Row = -1;
    int mi_Cell = 0;
    unsigned mui_CDP = 0;
    bool mb_Loading = false;
    bool mb_ScreenCleared = false; // once cleared, the preview's empty cells stay green
    CZNTDisplayTabs<Tab> mC_Tabs;

    // the current tab's values
    unsigned mui_X = 1, mui_Y = 1, mui_L = 1, mui_PrevL = 1, mui_Flicker = 10, mui_Scroll = 10;
    unsigned mui_Option = 0, mui_Property = 0, mui_TextLevel = 0, mui_ValueLevel = 0;
    unsigned mui_LG = 1, mui_SetTime = 1;
    int mi_Gmin = 1, mi_Gmax = 1, mi_Ratio = 0;
    bool mb_TextKey = true, mb_ValueKey = true, mb_Bar = false;
    QByteArray mC_DisplayText; // controller codes

    QTabBar* mp_Tabs = nullptr;
    CZNTLcdGrid* mp_Grid = nullptr;
    QLabel* mp_Warning = nullptr;
    QLineEdit *mp_X = nullptr, *mp_Y = nullptr, *mp_L = nullptr, *mp_LOff = nullptr;
    QLabel* mp_LLabel = nullptr;
    QWidget *mp_TextPage = nullptr, *mp_ValuePage = nullptr;
    QButtonGroup *mp_Options = nullptr, *mp_Properties = nullptr, *mp_Ratios = nullptr;
    QLineEdit *mp_Text = nullptr, *mp_FlickerVal = nullptr, *mp_ScrollVal = nullptr, *mp_TextLevel = nullptr;
    QCheckBox* mp_TextKey = nullptr;
    QPushButton* mp_TextPassword = nullptr;
    QCheckBox *mp_ValueKey = nullptr, *mp_Bar = nullptr;
    QPushButton* mp_ValuePassword = nullptr;
    QLineEdit *mp_ValueLevel = nullptr, *mp_Gmin = nullptr, *mp_Gmax = nullptr, *mp_LG = nullptr, *mp_SetTime = nullptr;
    QLabel *mp_SetTimeLabel = nullptr, *mp_Picture = nullptr;
    QComboBox* mp_Combo = nullptr;
    std::map<QLineEdit*, QWidget*> mC_Spins; // buddy -> its up-down buttons
};
