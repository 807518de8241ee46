// The analog value dialog of a gain block: a new current output value,
// -32768..32767, written to the running controller by the caller.
#include "blocks/analog/analogdialog.h"

#include "blocks/analog/gain.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/timerkit.h"
#include "platform/strings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using kal::logic::ControlName;

CZNTAnalogValueDlg::CZNTAnalogValueDlg(int value, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_2026"));
    setWindowTitle(kal::platform::LoadString(33006));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("Введите значение коэффициента усиления аналогового сигнала"), this);
    prompt->setObjectName(ControlName(8217));
    layout->addWidget(prompt);
    auto* grid = new QGridLayout;
    mp_Value = new kal::logic::CZNTCountEntry({0, 8140, 0, 32767, -32768, true, 6}, this);
    mp_Value->mf_SetCheckWhileTyping(false);
    mp_Value->mf_AddTo(grid, 0, QString());
    mp_Value->mf_SetValue(value);
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отменить"));
    kal::logic::AddHelpButton(buttons, 8130, 0x20000 + 2026);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    mp_Value->mfp_Edit()->setFocus();
    mp_Value->mfp_Edit()->selectAll();
}

void CZNTAnalogValueDlg::accept()
{
    if (!mp_Value->mfb_Validate())
        return;
    mi_Value = *mp_Value->mfo_Value();
    QDialog::accept();
}

namespace kal::analog {

void RegisterAnalogValueDialog()
{
    CZNTFuncGain::ms_AskValue() = [](CZNTFuncGain*, int& value) {
        CZNTAnalogValueDlg dialog(value);
        if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
            return false;
        value = dialog.mfi_GetValue();
        return true;
    };
}

} // namespace kal::analog
