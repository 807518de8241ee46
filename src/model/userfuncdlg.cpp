/*
 * Shows a modal form for a user function's comment, display flags and pin counts, and hands the
 * edited values back to the caller. The constructor fills the controls from a copy of the starting
 * values. Confirming checks the counts and only then writes the controls into that copy. The
 * caller's structure is overwritten after the dialog has closed as accepted, so a cancelled or
 * refused edit leaves it unchanged.
 */
#include "model/userfuncdlg.h"

#include "model/helpbutton.h"
#include "model/messages.h"
#include "model/spinrange.h"
#include "model/typinglimit.h"
#include "platform/codepage.h"
#include "platform/controlname.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using kal::platform::controlName;

namespace {

// The parent given here owns the box, so callers keep a plain pointer and don't delete it.
kal::model::CZNTNumberBox* countBox(int id, int low, int high, int value, QWidget* parent)
{
    auto* box = new kal::model::CZNTNumberBox(low, high, parent);
    box->setObjectName(controlName(id));
    box->mf_Show(value);
    return box;
}

} // namespace

CZNTUserFuncDlg::CZNTUserFuncDlg(const CZNTUserFunc::Properties& start, QWidget* parent)
    : QDialog(parent), m_Values(start)
{
    setObjectName(QStringLiteral("IDD_%1").arg(kDialogId));
    setWindowTitle(QStringLiteral("Функция пользователя"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    mp_Comment = new QLineEdit(this);
    mp_Comment->setObjectName(controlName(IDC_COMMENT));
    kal::model::LimitTyping(mp_Comment, 256);
    // The comment is held as CP1251 bytes but edited as Unicode; accept() converts it back.
    kal::model::SetWholeText(mp_Comment, kal::platform::fromCp1251(start.comment));
    form->addRow(QStringLiteral("Комментарий"), mp_Comment);
    // These ranges limit each box alone: 20 bit and 11 word inputs both fit, yet their sum of 31
    // is refused in accept().
    mp_BitInputs = countBox(IDC_BIT_INPUTS, 1, 30, start.bitInputs, this);
    mp_WordInputs = countBox(IDC_WORD_INPUTS, 0, 29, start.wordInputs, this);
    mp_BitOutputs = countBox(IDC_BIT_OUTPUTS, 1, 30, start.bitOutputs, this);
    mp_WordOutputs = countBox(IDC_WORD_OUTPUTS, 0, 29, start.wordOutputs, this);
    form->addRow(QStringLiteral("Цифровые входы"), mp_BitInputs);
    form->addRow(QStringLiteral("Входы типа слово"), mp_WordInputs);
    form->addRow(QStringLiteral("Цифровые выходы"), mp_BitOutputs);
    form->addRow(QStringLiteral("Выходы типа слово"), mp_WordOutputs);
    // The form was created without a parent; adding it here passes its ownership to the dialog's
    // layout.
    layout->addLayout(form);
    mp_ShowComment = new QCheckBox(QStringLiteral("Отобразить комментарий"), this);
    mp_ShowComment->setObjectName(controlName(IDC_SHOW_COMMENT));
    mp_ShowComment->setChecked(start.showComment != 0);
    mp_ShowSigNum = new QCheckBox(QStringLiteral("Отобразить номер сигнала"), this);
    mp_ShowSigNum->setObjectName(controlName(IDC_SHOW_SIGNUM));
    mp_ShowSigNum->setChecked(start.showSigNum != 0);
    layout->addWidget(mp_ShowComment);
    layout->addWidget(mp_ShowSigNum);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    buttons->button(QDialogButtonBox::Help)->setObjectName(controlName(IDC_HELP));
    kal::model::SetHelpButton(buttons->button(QDialogButtonBox::Help), 0x20000 + kDialogId);
    // OK goes through the checks in this class's accept(), while Cancel closes without them.
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTUserFuncDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CZNTUserFuncDlg::reject);
    layout->addWidget(buttons);
}

// Each early return skips QDialog::accept(), so the dialog stays open with the user's entries and
// m_Values still holds the starting values.
void CZNTUserFuncDlg::accept()
{
    // At most 30 pins a side; the first side over it is named and focused.
    if (mp_BitInputs->value() + mp_WordInputs->value() >= 31) {
        kal::model::ShowError(61461);
        mp_BitInputs->setFocus();
        return;
    }
    if (mp_BitOutputs->value() + mp_WordOutputs->value() >= 31) {
        kal::model::ShowError(61462);
        mp_BitOutputs->setFocus();
        return;
    }
    for (kal::model::CZNTNumberBox* box : {mp_BitInputs, mp_BitOutputs, mp_WordInputs, mp_WordOutputs})
        if (!kal::model::CheckSpinRange(box))
            return;
    // Copying starts only after every check has passed, so m_Values never mixes old and new
    // counts.
    m_Values.bitInputs = mp_BitInputs->value();
    m_Values.wordInputs = mp_WordInputs->value();
    m_Values.bitOutputs = mp_BitOutputs->value();
    m_Values.wordOutputs = mp_WordOutputs->value();
    m_Values.comment = kal::platform::toCp1251(mp_Comment->text());
    // Any nonzero flag ticks its box on opening, so a 2 passed in comes back as 1.
    m_Values.showComment = mp_ShowComment->isChecked() ? 1 : 0;
    m_Values.showSigNum = mp_ShowSigNum->isChecked() ? 1 : 0;
    QDialog::accept();
}

bool CZNTUserFuncDialogUi::mfb_EditProperties(CZNTUserFunc::Properties& values)
{
    CZNTUserFuncDlg dialog(values);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    values = dialog.mfC_GetProperties();
    return true;
}
