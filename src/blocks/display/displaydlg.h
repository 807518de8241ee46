#pragma once
// The display block's dialog of the first series: all display blocks with
// the same trigger share one screen, so the dialog edits them together, one
// tab each, over a preview of the whole screen. It works on copies; only OK
// writes them, into every block of the group.
#include "blocks/display/displaytabs.h"
#include "model/paramset.h"

#include <vector>

class CZNTFuncDisplay;
class CZNTLcdGrid;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabBar;

class CZNTFuncDisplayDlg : public CZNTParamSet {
    Q_OBJECT
public:
    enum ControlId { IDC_TABS = 8249, IDC_GRID = 8196, IDC_WARNING = 8264, IDC_X = 8190, IDC_Y = 8080,
                     IDC_TEXT = 8250, IDC_SPECIAL_KEY = 8191, IDC_COMBO = 8193, IDC_STRING = 8247,
                     IDC_DATE = 8076, IDC_TIME = 8077, IDC_RATIO1 = 8197, IDC_RATIO10 = 8073,
                     IDC_RATIO100 = 8074, IDC_RATIO1000 = 8075, IDC_PICTURE = 8198, IDC_HELP = 8130 };

    explicit CZNTFuncDisplayDlg(CZNTFuncDisplay* block, QWidget* parent = nullptr);
    ~CZNTFuncDisplayDlg() override;
    unsigned IsA() const override { return 815; }

    // The blocks of the screen's group, as their object ids, in tab order.
    std::vector<int> mfC_GetGroupIds() const;
    CZNTLcdGrid* mfpC_GetGrid() const { return mp_Grid; }

public Q_SLOTS:
    void accept() override;

private:
    using Tab = ZNTDisplayTab;
    void mf_PrepareGroup(CZNTFuncDisplay* block);
    // `opening`: the dialog opens on this tab, and an overflowing text is cut.
    void mf_LoadTab(int index, bool opening = false);
    void mf_ShowSourcePicture();
    void mf_StoreTab();
    // The number in a position edit, or `kept` when it holds none from 1 to `highest`.
    static unsigned mfui_EnteredPosition(const QLineEdit* edit, unsigned highest, unsigned kept);
    void mf_EnableControls();
    void mf_ShowScreen();
    void mf_TextEdited();
    void mf_PositionEdited(bool isX);
    void mf_ModeChosen(int mode);
    void mf_ValueChosen();

    CZNTDisplayTabs<Tab> mC_Tabs;
    bool mb_Loading = false;
    QTabBar* mp_Tabs = nullptr;
    CZNTLcdGrid* mp_Grid = nullptr;
    QLabel* mp_Warning = nullptr;
    QLineEdit* mp_X = nullptr;
    QLineEdit* mp_Y = nullptr;
    QLineEdit* mp_Text = nullptr;
    QCheckBox* mp_SpecialKey = nullptr;
    QComboBox* mp_Combo = nullptr;
    QLabel* mp_Picture = nullptr;
    QButtonGroup* mp_Modes = nullptr;
    QButtonGroup* mp_Ratios = nullptr;
};
