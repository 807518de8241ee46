#pragma once
// What the connected controller reports about itself: firmware, I/O, error
// and run state, clock, memory and block use, and on the second series the
// scan times, the GSM modem's state with its lamps, the dedicated
// connection, the cassette copy protection and the stored program's name.
// The dialog only shows; everything comes from one diagnosis read.
#include <QDialog>
#include <QPixmap>

#include <array>

class CPLCDiagnosis;
class QLabel;

class CZNTControllerDiagDlg : public QDialog {
    Q_OBJECT
public:
    // Laid out for a controller of `series`.
    CZNTControllerDiagDlg(const CPLCDiagnosis& diagnosis, int gsmStatus, int series, QWidget* parent = nullptr);

    // Whether lamp `lamp` (0..10) is lit for a GSM status word: the first
    // lamp says the modem answers (its bit clear), the others show set bits.
    static bool mfb_LampLit(int gsmStatus, int lamp);
    // The check mark of a lit lamp (14 x 11).
    static QPixmap mfC_CheckPicture();

    int mb_ShowBlocks = 0;
    int mi_GSMStatus = 0;

private:
    void mf_BuildTexts(const CPLCDiagnosis& d);
    void mf_BuildRows(class QGridLayout* grid);
    QWidget* mf_BuildGSMGroup();
    void mf_ApplySeriesLayout(int series);

    // The value texts by control, each beginning with a space.
    std::array<QString, 20> mC_Values;
    std::array<QLabel*, 20> mp_Values{};
    std::array<QLabel*, 20> mp_Labels{};
    std::array<QLabel*, 11> mp_Lamps{};
    QWidget* mp_GSMGroup = nullptr;
};
