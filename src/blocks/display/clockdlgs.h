#pragma once
// The controller clock dialog (the date from a calendar, the time in three
// spin boxes; Enter writes it to the controller) and the date-format dialog
// (OK keeps the choice, "OK and write" also sends it to the controller).
#include <QDialog>

#include <functional>

class CZNTDoc;
class QLineEdit;
class QRadioButton;
namespace kal::model {
class CZNTNumberBox;
}

class CZNTCurTimeDlg : public QDialog {
    Q_OBJECT
public:
    // `write` sends the clock (year, month, day, hour, minute, second); TRUE
    // on success, told by `program`'s notice.
    using Writer = std::function<bool(int, int, int, int, int, int)>;
    CZNTCurTimeDlg(QWidget* parent, const CZNTDoc& program, Writer write);

    int mi_Year = 0, mi_Month = 1, mi_Day = 1;
    int mi_Hour = 0, mi_Minute = 0, mi_Second = 0;

    void accept() override; // Enter writes: there is no plain OK

private:
    void OnBtnCalendar();
    void OnWriteToPlc();
    void mf_ShowDate();

    const CZNTDoc& mr_Program;
    Writer mfn_Write;
    QLineEdit* mp_Date = nullptr;
    kal::model::CZNTNumberBox* mp_Hour = nullptr;
    kal::model::CZNTNumberBox* mp_Minute = nullptr;
    kal::model::CZNTNumberBox* mp_Second = nullptr;
};

class CZNTDateFormatDlg : public QDialog {
    Q_OBJECT
public:
    // `write` sends the format to the controller; TRUE on success, told by
    // `program`'s notice.
    CZNTDateFormatDlg(QWidget* parent, const CZNTDoc& program, int format, std::function<bool(int)> write);

    // 0 "yyyy/mm/dd", 1 "dd/mm/yyyy", 2 "mm/dd/yyyy".
    int mi_DateFormat = 0;

private:
    void OnOKAndWrite();

    const CZNTDoc& mr_Program;
    std::function<bool(int)> mfn_Write;
    QRadioButton* mp_Formats[3] = {};
};
