#pragma once
// The controls every timer dialog is made of: a count entry (edit, up-down
// buttons and a slider that shows the first hundred counts), the time-unit
// radio buttons in either of the two unit codings, and the range check with
// its message. Controls are named by their control id.
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QToolButton;

namespace kal::logic {

// "IDC_<id>", the name of every control of the block dialogs.
QString ControlName(int id);

// Sets the dialog's tab order to the order its controls are laid out in:
// row by row from the top, left to right within a row.
void SetTabOrderByLayout(QWidget* dialog);

// Adds the greyed "Справка" button with its help topic (model/helpbutton.h)
// and names Cancel "Отменить".
void AddHelpButton(QDialogButtonBox* buttons, int id, int context);

// The range message: "0" .. "32767" in the text, the entry focused with its
// text selected. Used wherever a typed count is out of range or not a number.
void ShowRangeMessage(QLineEdit* edit, int minimum, int maximum);

// Up and down buttons working on the number in their buddy edit.
class CZNTSpinButtons : public QWidget {
    Q_OBJECT
public:
    CZNTSpinButtons(int id, QLineEdit* buddy, int minimum, int maximum, QWidget* parent);
    void mf_Step(int delta);
    // The buttons step only within this range (the edit's own check may
    // allow more).
    void mf_SetRange(int minimum, int maximum)
    {
        mi_Min = minimum;
        mi_Max = maximum;
    }

private:
    QLineEdit* mp_Buddy;
    int mi_Min;
    int mi_Max;
};

struct ZNTCountEntrySpec {
    int sliderId = 0; // 0: no slider
    int editId = 0;
    int spinId = 0;
    int maximum = 32767;
    int minimum = 0;
    bool limitLength = true; // at most maxLength characters
    int maxLength = 5;
};

// A count with its edit, up-down buttons and slider (0..100, line size 1;
// a count above 100 leaves the thumb at the end). Typing moves the slider,
// an emptied edit moves it to 0, moving the slider writes its position.
class CZNTCountEntry : public QObject {
    Q_OBJECT
public:
    CZNTCountEntry(const ZNTCountEntrySpec& spec, QWidget* parent);

    // Adds edit, buttons and range text to row `row` of the grid and the
    // slider to the row below.
    void mf_AddTo(QGridLayout* grid, int row, const QString& label, const QString& unitText = QString());

    void mf_SetValue(qint64 value);
    // The count typed, when it is a number within the range.
    std::optional<int> mfo_Value() const;
    // The check of OK and of the write buttons: FALSE after the range message.
    bool mfb_Validate() const;
    // Checks the text while it is typed: the range message at once for a
    // number outside the range (an empty edit is left for OK to refuse).
    void mf_SetCheckWhileTyping(bool check) { mb_CheckTyping = check; }
    // An emptied edit leaves the slider at the last count instead of 0.
    void mf_SetEmptyKeepsSlider(bool keep) { mb_EmptyKeepsSlider = keep; }

    QLineEdit* mfp_Edit() const { return mp_Edit; }
    QSlider* mfp_Slider() const { return mp_Slider; }
    CZNTSpinButtons* mfp_Spin() const { return mp_Spin; }
    QLabel* mfp_UnitLabel() const { return mp_Unit; }
    QLabel* mfp_RangeLabel() const { return mp_Range; }
    void mf_SetEnabled(bool enabled);

Q_SIGNALS:
    void valueTyped();

private:
    void mf_OnTextChanged(const QString& text);
    void mf_OnSliderAction();

    ZNTCountEntrySpec m_Spec;
    QLineEdit* mp_Edit = nullptr;
    CZNTSpinButtons* mp_Spin = nullptr;
    QSlider* mp_Slider = nullptr;
    QLabel* mp_Unit = nullptr;
    QLabel* mp_Range = nullptr;
    bool mb_CheckTyping = true;
    bool mb_EmptyKeepsSlider = false;
};

// The three time-unit radio buttons "10ms", "100ms", "1s". `base` is the
// code of "10ms": 1 for the delay, one-shot and flicker timers, 0 for the
// others.
class CZNTUnitRadios : public QObject {
    Q_OBJECT
public:
    CZNTUnitRadios(const int ids[3], int base, QWidget* parent);
    QWidget* mfp_Group() const { return mp_Box; }
    // Checks the radio of `code`; a code outside the three checks "1s" when
    // `elseLast`, else nothing.
    void mf_SetCode(int code, bool elseLast = true);
    int mfi_Code() const;
    void mf_SetEnabled(bool enabled);
    QRadioButton* mfp_Radio(int index) const { return mp_Radios[index]; }

Q_SIGNALS:
    void clicked(int code);

private:
    QWidget* mp_Box = nullptr;
    QButtonGroup* mp_Group = nullptr;
    QRadioButton* mp_Radios[3] = {};
    int mi_Base;
};

// The unit text of the current-value dialogs: " x 10ms", " x 100ms", " x 1s"
// for the codes 1, 2, 3 (an empty text for any other code).
QString CurrentValueUnitText(int codeOf123);

} // namespace kal::logic
