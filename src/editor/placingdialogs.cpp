/*
 * Builds two forms in code out of Qt widgets: one takes a link number, the other the choice of an
 * analog input. Each constructor first calls the shared mf_AddNoteControls, then adds its own row
 * and ends with the same button row from addButtons. The note getters read widgets that exist only
 * after that first call. The link form tests its number when OK is pressed and stays open if the
 * test fails, while the sensor form keeps its number in step with the combo box and needs no test.
 */
#include "editor/placingdialogs.h"

#include "model/doc.h"
#include "model/helpbutton.h"
#include "model/messages.h"
#include "model/spinrange.h"
#include "platform/codepage.h"
#include "platform/controlname.h"
#include "platform/strings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using kal::platform::controlName;

namespace {

// The signal dialogs' help context.
constexpr int kHelpContext = 133079;

void addButtons(QDialog* dialog, QVBoxLayout* layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отменить"));
    QPushButton* help = buttons->button(QDialogButtonBox::Help);
    help->setObjectName(controlName(8436));
    kal::model::SetHelpButton(help, kHelpContext);
    // QDialog::accept is virtual, so OK reaches CZNTLinkIODlg::accept and its checks even though
    // the base method is named here. The Help button has the help role and triggers neither of
    // these two signals, so it does not close the dialog.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace

// Must run before any of the three getters, which use the pointers set here without a null test.
// The widgets belong to the group box and go away with the dialog, so nothing here deletes them.
void CZNTSignalNoteBox::mf_AddNoteControls(QDialog* dialog, QVBoxLayout* layout)
{
    auto* group = new QGroupBox(QStringLiteral("Комментарий"), dialog);
    auto* inner = new QVBoxLayout(group);
    mp_Comment = new QLineEdit(group);
    mp_Comment->setObjectName(controlName(8025));
    mp_Comment->setMaxLength(256);
    mp_ShowComment = new QCheckBox(QStringLiteral("Отобразить комментарий"), group);
    mp_ShowComment->setObjectName(controlName(8026));
    mp_ShowComment->setChecked(true);
    mp_ShowSigNum = new QCheckBox(QStringLiteral("Отобразить номер сигнала"), group);
    mp_ShowSigNum->setObjectName(controlName(8028));
    mp_ShowSigNum->setChecked(true);
    inner->addWidget(mp_Comment);
    inner->addWidget(mp_ShowComment);
    inner->addWidget(mp_ShowSigNum);
    layout->addWidget(group);
}

// The text leaves as code page 1251 bytes, not as a QString. That page has one byte per character,
// so 256 Cyrillic letters give 256 bytes.
QByteArray CZNTSignalNoteBox::mfC_GetComment() const
{
    return kal::platform::toCp1251(mp_Comment->text());
}

int CZNTSignalNoteBox::mfb_ShowComment() const
{
    return mp_ShowComment->isChecked() ? 1 : 0;
}

int CZNTSignalNoteBox::mfb_ShowSigNum() const
{
    return mp_ShowSigNum->isChecked() ? 1 : 0;
}

// ---------------------------------------------------------------- link number

CZNTLinkIODlg::CZNTLinkIODlg(int kind, int number, CZNTDoc* doc, QWidget* parent)
    : QDialog(parent), mi_Kind(kind), mp_Doc(doc)
{
    setObjectName(QStringLiteral("IDD_1377"));
    setWindowTitle(kal::platform::LoadString(kind == 1 ? 33058 : 33057));
    auto* layout = new QVBoxLayout(this);
    mf_AddNoteControls(this, layout);
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Номер"), this);
    caption->setObjectName(controlName(8434));
    auto* letter = new QLabel(kind == 1 ? QStringLiteral("A") : QStringLiteral("E"), this);
    letter->setObjectName(controlName(8435));
    mp_Number = new kal::model::CZNTNumberBox(1, 4, this);
    mp_Number->setObjectName(controlName(8430));
    mp_Number->mf_Show(number);
    mp_Number->setAlignment(Qt::AlignRight);
    row->addWidget(caption);
    row->addWidget(letter);
    row->addWidget(mp_Number);
    layout->addLayout(row);
    addButtons(this, layout);
}

int CZNTLinkIODlg::mfi_GetNumber() const
{
    return mp_Number->value();
}

// Each failed test returns before QDialog::accept, which keeps the dialog open with the input
// intact. The range test comes first so that only a valid number is looked up.
void CZNTLinkIODlg::accept()
{
    if (!kal::model::CheckSpinRange(mp_Number))
        return;
    const unsigned letter = mi_Kind == 1 ? 'A' : 'E';
    const unsigned n = unsigned(mp_Number->value());
    CZNTDoc* partner = mp_Doc ? mp_Doc->mfpC_GetPartnerDoc() : nullptr;
    // The number must be free in both this document and its partner: kind 1 with number 3 looks
    // for 'A' 3 in each. Without a document or a partner, that half of the test is skipped.
    if ((mp_Doc && mp_Doc->mfb_IsDeviceUsed(letter, n)) || (partner && partner->mfb_IsDeviceUsed(letter, n))) {
        kal::model::ShowError(33056);
        mp_Number->setFocus();
        return;
    }
    QDialog::accept();
}

// ---------------------------------------------------------------- sensor error

CZNTSensorErrorDlg::CZNTSensorErrorDlg(CZNTDoc*, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_2092"));
    setWindowTitle(kal::platform::LoadString(61973));
    auto* layout = new QVBoxLayout(this);
    mf_AddNoteControls(this, layout);
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Введите Номер"), this);
    caption->setObjectName(controlName(8434));
    mp_Input = new QComboBox(this);
    mp_Input->setObjectName(controlName(8433));
    for (int i = 1; i <= 8; ++i)
        mp_Input->addItem(QStringLiteral("I0%1").arg(i));
    mp_Name = new QLineEdit(QStringLiteral("M17"), this);
    mp_Name->setObjectName(controlName(8430));
    mp_Name->setReadOnly(true);
    mp_Name->setAlignment(Qt::AlignCenter);
    row->addWidget(caption);
    row->addWidget(mp_Input);
    row->addWidget(mp_Name);
    layout->addLayout(row);
    addButtons(this, layout);
    // Connected only after the items are in, because adding the first item already changes the
    // index. The initial M17 and mi_Number 17 match that first entry, I01.
    connect(mp_Input, &QComboBox::currentIndexChanged, this, [this](int index) { OnSelchangeInput(index); });
}

// Keeps the number and the shown name together: the third entry, I03, has index 2 and gives 19 and
// M19.
void CZNTSensorErrorDlg::OnSelchangeInput(int index)
{
    mi_Number = index + 17;
    mp_Name->setText(QStringLiteral("M%1").arg(mi_Number));
}
