/*
 * Simulates a block's Boolean expression in a dialog: the user switches up to four inputs on or
 * off and reads the output beneath. The constructor builds the controls and starts connected
 * inputs as on. mfb_Open has to run before the dialog is shown, because it fills in the labels,
 * checks the radio buttons and does the first evaluation. A click goes through
 * mf_FollowSameSource, which reads the buttons back into mi_States, carries the state over to
 * inputs with the same source and evaluates again.
 */
#include "blocks/logic/boolsimdialog.h"

#include "blocks/logic/timerkit.h"
#include "platform/strings.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using kal::logic::ControlName;
using kal::logic::SetTabOrderByLayout;

namespace {

const int kLabelIds[4] = {8037, 8038, 8042, 8043};
const int kRadioIds[4][2] = {{8082, 8086}, {8090, 8093}, {8097, 8100}, {8104, 8107}};

// Pads with zeros to two digits: 5 becomes "05", while 123 stays "123".
QString TwoDigits(unsigned number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

CZNTBoolSimDlg::CZNTBoolSimDlg(const QString& displayFormula, const QByteArray& formula,
                               const kal::logic::ZNTBoolPins& pins, int controllerType, QWidget* parent)
    : QDialog(parent), mC_Display(displayFormula), mC_Formula(formula), m_Pins(pins), mi_ControllerType(controllerType)
{
    setObjectName(QStringLiteral("IDD_2009"));
    setWindowTitle(QStringLiteral("Моделирование булево выражения"));
    auto* layout = new QVBoxLayout(this);
    mp_FormulaField = new QLineEdit(this);
    mp_FormulaField->setObjectName(ControlName(8180));
    mp_FormulaField->setReadOnly(true);
    layout->addWidget(mp_FormulaField);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        mi_States[i] = pins[size_t(i)].connected ? 1 : 0;
        mp_Labels[i] = new QLabel(this);
        mp_Labels[i]->setObjectName(ControlName(kLabelIds[i]));
        grid->addWidget(mp_Labels[i], i, 0);
        // The radio buttons share the dialog as parent, so without a group for each input Qt would
        // make them exclusive across the inputs. The button ids 0 and 1 double as the states.
        mp_Groups[i] = new QButtonGroup(this);
        for (int state = 0; state < 2; ++state) {
            auto* radio = new QRadioButton(state ? QStringLiteral("On") : QStringLiteral("Off"), this);
            radio->setObjectName(ControlName(kRadioIds[i][state]));
            mp_Groups[i]->addButton(radio, state);
            grid->addWidget(radio, i, 1 + state);
            // The label's "&0" is its access key: it underlines the digit
            // and takes the focus to the input's first choice.
            if (state == 0)
                mp_Labels[i]->setBuddy(radio);
        }
        // idClicked is emitted for user clicks and not for setChecked, so the buttons that
        // mf_FollowSameSource switches do not call it again.
        connect(mp_Groups[i], &QButtonGroup::idClicked, this, [this, i](int) { mf_FollowSameSource(i); });
    }
    layout->addLayout(grid);
    mp_Result = new QLabel(this);
    mp_Result->setObjectName(ControlName(8111));
    layout->addWidget(mp_Result);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("IDOK"));
    close->setDefault(true);
    kal::logic::AddHelpButton(buttons, 8130, 0x20000 + 2009);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    SetTabOrderByLayout(this);
}

// A non-zero high byte in `letter` means a two-letter device: 0x4142 with number 5 gives "AB05". J
// and P become EI and EO; another single letter is used as it is, such as "I05".
QString CZNTBoolSimDlg::mfC_InputLabel(int i, unsigned letter, unsigned number, int controllerType)
{
    QString device;
    QString lead;
    if ((letter >> 8) & 0xFF) {
        device = QString(QChar(char((letter >> 8) & 0xFF))) + QChar(char(letter & 0xFF))
            + (number >= 10 ? QString::number(number) : TwoDigits(number));
    } else if (letter == 'J' || letter == 'P') {
        const bool fourFive = controllerType == 4 || controllerType == 5;
        const bool sevenEight = controllerType == 7 || controllerType == 8;
        // Expansion numbers count from a base set by the controller type. J with number 9 on type
        // 4 gives abs(8 - 9) = 1, so "EI01"; number 16 on type 7 gives abs(15 - 16) = 1, the same
        // text. On other types the base is 0 and the number is kept.
        const int base = letter == 'J' ? (fourFive ? 8 : sevenEight ? 15 : 0) : (fourFive ? 6 : sevenEight ? 9 : 0);
        device = (letter == 'J' ? QStringLiteral("EI") : QStringLiteral("EO")) + QStringLiteral("0")
            + QString::number(std::abs(base - int(number)));
        if (letter == 'J')
            lead = QStringLiteral(" ");
    } else {
        device = QString(QChar(char(letter))) + (number >= 10 ? QString::number(number) : TwoDigits(number));
    }
    // arg applies to this literal alone, so a percent sign in the loaded text or the device is
    // left untouched.
    return kal::platform::LoadString(61922) + lead + QStringLiteral("&%1 : ").arg(i) + device;
}

bool CZNTBoolSimDlg::mfb_Open()
{
    // An input without a wire gets an empty label and disabled buttons; it keeps the state 0 from
    // the constructor and enters the evaluation as off.
    for (int i = 0; i < 4; ++i) {
        const kal::logic::ZNTBoolPin& pin = m_Pins[size_t(i)];
        mp_Labels[i]->setText(pin.connected ? mfC_InputLabel(i, pin.letter, pin.number, mi_ControllerType) : QString());
        mp_Labels[i]->setEnabled(pin.connected);
        for (QAbstractButton* radio : mp_Groups[i]->buttons())
            radio->setEnabled(pin.connected);
        mp_Groups[i]->button(mi_States[i])->setChecked(true);
    }
    return mfb_Evaluate();
}

bool CZNTBoolSimDlg::mfb_Evaluate()
{
    int result = 0;
    // On failure both texts stay as they were, and mfb_Open hands the FALSE to its caller.
    if (!EvaluateBoolFormula(mC_Parser, mC_Formula, mi_States, result))
        return false;
    mp_FormulaField->setText(mC_Display);
    // Without an equals sign indexOf gives -1, and left(-1) returns the whole text.
    const QString output = mC_Display.left(mC_Display.indexOf(QLatin1Char('=')));
    mp_Result->setText(QStringLiteral("%1= %2").arg(output, result ? QStringLiteral("On") : QStringLiteral("Off")));
    return true;
}

void CZNTBoolSimDlg::mf_FollowSameSource(int input)
{
    // checkedId is -1 when no button of the group is checked; that counts as off.
    for (int i = 0; i < 4; ++i)
        mi_States[i] = mp_Groups[i]->checkedId() == 1 ? 1 : 0;
    const kal::logic::ZNTBoolPin& pin = m_Pins[size_t(input)];
    for (int i = 0; i < 4; ++i) {
        const kal::logic::ZNTBoolPin& other = m_Pins[size_t(i)];
        // Equal letter and number mean the same device. With inputs 0 and 2 both on I01, switching
        // input 0 off sets mi_States[2] to 0 and checks its Off button.
        if (i != input && other.connected && other.letter == pin.letter && other.number == pin.number) {
            mi_States[i] = mi_States[input];
            mp_Groups[i]->button(mi_States[i])->setChecked(true);
        }
    }
    mfb_Evaluate();
}
