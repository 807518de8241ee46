#pragma once
// The time switch's parameter dialog: its rows in a grid of fifty lines,
// edited through the weekly and the date row dialogs, deleted in the grid,
// written to and read from CSV files; the summer-time rule and the
// controller clock are reached from here too. The dialog works on its own
// copies; the block takes them after OK.
#include "blocks/display/rtc.h"
#include "blocks/display/rtctexts.h"
#include "model/paramset.h"

#include <QFileDialog>
#include <QPalette>

#include <functional>

class CZNTWindowCommands;
class QCheckBox;
class QPushButton;
class QTableWidget;

// The file dialog of the CSV exchange: its accept button reads "Импорт"
// (open) or "Экспорт".
class CZNTImpExpSelectDlg : public QFileDialog {
    Q_OBJECT
public:
    CZNTImpExpSelectDlg(bool open, QWidget* parent = nullptr);
    bool mfb_IsOpen() const { return mb_Open; }

private:
    bool mb_Open;
};

class CZNTFuncRTCDlg : public CZNTParamSet {
    Q_OBJECT
public:
    static constexpr int kGridLines = 50;
    enum ControlId {
        IDC_GRID = 1001, IDC_DELETE = 1101, IDC_SUMMER_TIME = 1102, IDC_CUR_TIME = 1103, IDC_OK = 8004,
        IDC_HELP = 8130, IDC_OPEN_NEW = 8181, IDC_MAINTE = 8437, IDC_EXPORT = 8478, IDC_IMPORT = 8586
    };

    explicit CZNTFuncRTCDlg(CZNTFuncRTC* block, QWidget* parent = nullptr);
    // The wizard's dialog: rows, no block; `series` is the controller series
    // of the program the wizard works for.
    CZNTFuncRTCDlg(const ZNTRtcRows& rows, int series, const QByteArray& comment, int showComment, int showSigNum,
                   int showMonitor, QWidget* parent = nullptr);

    ZNTRtcRows& mfpC_GetRowArray() { return m_RowArray; }
    int mfb_GetMainteCheck() const { return m_bMainte; }
    const std::vector<int>& mfC_GetDeletedRows() const { return m_Deleted; }
    bool mfb_IsEveryWeekChecked() const { return m_pCurRow && kal::display::RtcIsEveryWeek(*m_pCurRow); }
    bool mfb_IsEveryDayChecked() const { return m_pCurRow && kal::display::RtcIsEveryDay(*m_pCurRow); }
    void mf_RefreshRowInfo();

    // The grid line now current and the texts of one of its cells.
    int mfi_CurrentLine() const;
    void mf_SelectLine(int line);
    QString mfC_CellText(int line, int column) const;

    // What the row dialogs read and fill.
    CZNTrtcRowInfo* m_pCurRow = nullptr;
    std::unique_ptr<CZNTrtcRowInfo> m_NewRow;
    QString m_strOnOff, m_strTime, m_strDate, m_strWeek;

    // How a single date is written (the program window's setting when the
    // dialog opened).
    int mfi_GetDateFormat() const { return mi_DateFormat; }

    // The program's controller clock command; without one its button stays
    // disabled.
    CZNTWindowCommands* mfp_WindowCommands() const;

    void OnOpenNew() { mf_CallWeekTimeDlgs(); }
    void OnButDelete();
    void OnButExport();
    void OnButImport();
    void OnButton_OK();
    void OnButSummerTime();
    void OnChangeRtcCurTime();
    bool mfb_ExporttoCSVFile(const QString& path);
    bool mfb_ImportfromCSVFile(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Lists the rows from `first` on; the wizard lists them its own way.
    virtual void mf_DisplayRowInfoList(int first);
    void mf_WriteLine(int line, const kal::display::ZNTRtcRowTexts& texts);
    void mf_ClearLine(int line);

    int mi_DateFormat = 1;

private:
    void mf_Build();
    void mf_CallWeekTimeDlgs();
    void mf_SetHighlight(bool on);
    void mf_FollowHighlight(QObject* watched, QEvent* event);
    bool mfb_IsBlockDialog() const { return mfpC_GetBlock() != nullptr; }

    // The program's controller series: the second has the maintenance check
    // and a capacity to keep.
    int mi_Series = 0;
    ZNTRtcRows m_RowArray;
    std::vector<int> m_Deleted;
    int m_bMainte = 0;
    int mi_RowsAtOpen = 0;
    QTableWidget* mp_Grid = nullptr;
    QCheckBox* mp_Mainte = nullptr;
    QPalette mC_LitPalette;
    int mi_MouseDownY = 0;
};

namespace kal::display {

// Installs the time switch's dialog among the block dialogs.
void RegisterTimeSwitchDialog();

} // namespace kal::display
