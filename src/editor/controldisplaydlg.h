#pragma once
// The control display dialog: one tab per control display of the program,
// and on each the four key/target entries and the comment of that screen.
// It edits working copies; OK writes every page back into the document's
// control displays, Cancel leaves them as they were. A page only gives way
// to another when its entries are valid, whether the other tab was clicked
// or chosen with the keyboard.
#include "model/paramset.h"

#include <array>
#include <memory>
#include <vector>

class CZNTControlDisplay;
class QComboBox;
class QLabel;
class QTabBar;

class CZNTControlDisplayDlg : public CZNTParamSet {
    Q_OBJECT
public:
    enum ControlId {
        IDC_TABS = 8249,
        IDC_PAGE_LABEL = 8484,
        IDC_KEY1 = 8474,    // .. 8477
        IDC_TARGET1 = 8478, // .. 8481
    };

    CZNTControlDisplayDlg(CZNTControlDisplay* host, int readOnly, QWidget* parent = nullptr);
    ~CZNTControlDisplayDlg() override;

    unsigned IsA() const override { return 908; }
    int mfi_GetCurrentSel() const { return mi_CurrentCDP; }
    int mfi_GetPageCount() const { return int(mC_Pages.size()); }

    // The checks of the shown page, each failing one with its message; TRUE
    // when none failed.
    bool mfb_ValidateFields();

    // Edits the entries of every screen of `host`'s document, opened on its
    // selected screen; read-only while a simulation or monitoring runs.
    // TRUE on OK.
    static bool mfb_Run(CZNTControlDisplay* host);

public Q_SLOTS:
    void accept() override;

private:
    void mf_BuildControls();
    void mfb_PrepareDispTabArray();
    void mf_InsertTabs();
    void mf_FillCDPCombos();
    // Shows page `index`: its label, its target lists and its fields.
    void mf_ShowPage(int index);
    // The shown fields into the current page's copy.
    void mf_UpdateListWithCurSel();
    // Every copy into the document's control display of the same number.
    void mf_UpdatePtrMapWithTabArr();
    void OnTabChanged(int index);
    QByteArray mfC_Text(const QComboBox* box) const;

    CZNTControlDisplay* mp_Host;
    int mb_ReadOnly;
    int mi_CurrentCDP = 0;
    int mi_CurrentPage = 0;
    std::vector<std::unique_ptr<CZNTControlDisplay>> mC_Pages;
    QTabBar* mp_Tabs = nullptr;
    QLabel* mp_PageLabel = nullptr;
    std::array<QComboBox*, 4> mp_Keys{};
    std::array<QComboBox*, 4> mp_Targets{};
};
