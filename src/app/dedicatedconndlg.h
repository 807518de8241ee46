#pragma once
// CZNTDedicatedConnDlg: "Выделенное соединение", the dedicated connection of
// a second-series controller with others: its station number, how much link
// memory it reserves (0, 50 or 100 bit and word link devices) and which block
// output feeds which bit link device and which block value which word link
// device. The dialog works on its own copy of the bindings; OK writes them
// into the program's link-device table.
#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class CFBDDoc;
class CZNTBlockItem;
class CZNTFullRowListCtrl;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;
namespace kal::model {
class CZNTNumberBox;
}

class CZNTDedicatedConnDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDevicesPerStep = 50;
    // Code bytes a program may use with link memory setting 1 and 2.
    static constexpr int kCodeLimit[3] = {5000, 4700, 4400};

    // `codeSize` gives the bytes the program's code uses now.
    CZNTDedicatedConnDlg(CFBDDoc& doc, std::function<int()> codeSize, QWidget* parent = nullptr);

    void accept() override;

    int mfi_Setting() const { return mi_Setting; }
    void mf_ChangeSetting(int setting);
    void mf_SetTab(int tab);
    void OnSet();
    void OnRelease();

protected:
    // Keys in a list lock Set and Release until the user's next step: a
    // click, a tab change, Set, Release or a setting change.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A bindable value: the block's number and the value's index (-1: the output bit).
    struct Source {
        int block;
        int value;
    };
    std::vector<Source>& mfr_Sources() { return mi_Tab == 0 ? mC_BitSources : mC_WordSources; }
    std::vector<std::optional<Source>>& mfr_Links() { return mi_Tab == 0 ? mC_BitLinks : mC_WordLinks; }
    CZNTFullRowListCtrl* mfp_Left() const { return mi_Tab == 0 ? mp_BitSources : mp_WordSources; }
    CZNTFullRowListCtrl* mfp_Right() const { return mi_Tab == 0 ? mp_BitLinks : mp_WordLinks; }

    static bool mfb_FocusKey(const QKeyEvent* key);
    void mf_Build();
    void mf_LoadTable();
    void mf_SortSources();
    void mf_ReleaseRow(std::vector<std::optional<Source>>& links, std::vector<Source>& sources, int row);
    void mf_Refill();
    void mf_UpdateButtons();
    QString mfs_TypeName(int block) const;
    QString mfs_ValueName(const Source& s) const;
    QString mfs_Comment(int block) const;
    CZNTBlockItem* mfp_Block(int number) const;

    CFBDDoc& mr_Doc;
    std::function<int()> mfn_CodeSize;
    int mi_Setting = 0;
    int mi_Tab = 0;
    bool mb_KeyLock = false;
    std::vector<Source> mC_BitSources, mC_WordSources;
    std::vector<std::optional<Source>> mC_BitLinks, mC_WordLinks;

    kal::model::CZNTNumberBox* mp_Station = nullptr;
    QTabBar* mp_Tabs = nullptr;
    QLabel* mp_LeftLabel = nullptr;
    QLabel* mp_RightLabel = nullptr;
    CZNTFullRowListCtrl* mp_BitSources = nullptr;
    CZNTFullRowListCtrl* mp_BitLinks = nullptr;
    CZNTFullRowListCtrl* mp_WordSources = nullptr;
    CZNTFullRowListCtrl* mp_WordLinks = nullptr;
    QPushButton* mp_Set = nullptr;
    QPushButton* mp_Release = nullptr;
    QRadioButton* mp_Radio[3] = {};
};
