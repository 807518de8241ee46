/*
 * Runs the dialogs for the title text, the title details and a comment. The launchers copy the
 * caller's values into a dialog and copy them back once it is accepted, so cancelling leaves them
 * untouched. The title dialog holds the details meanwhile and opens the details dialog on a copy
 * of them; that one checks the lengths, takes over its edits and reports whether the user wants to
 * return to the title. Texts are code page 1251 with CR LF outside the dialogs and Unicode with LF
 * in the edits.
 */
#include "model/titledialogs.h"

#include "model/helpbutton.h"
#include "model/typinglimit.h"
#include "platform/codepage.h"
#include "platform/controlname.h"
#include "platform/messageservice.h"
#include "platform/toolongmessage.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QVBoxLayout>

using kal::platform::fromCp1251;
using kal::platform::toCp1251;

using kal::platform::controlName;

namespace {

// CR LF in the stored text, LF in the edit.
QString toEdit(const QByteArray& text) { return fromCp1251(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
QByteArray fromEdit(const QString& text)
{
    // Line ends are brought to LF first, so that a CR LF already in the text does not become CR CR
    // LF in the second step.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return toCp1251(t);
}

QDialogButtonBox* standardButtons(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отменить"));
    // Only Cancel is wired here. Each dialog connects OK itself, because the details dialog must
    // check its fields before it may close.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// ---- details

struct DetailField {
    // One row of the details form: control id, label, typing limit, and the getter and setter
    // through which the row reaches its text in CZNTTitleInfo.
    int id;
    const char16_t* label;
    int limit;
    QByteArray (CZNTTitleInfo::*get)() const;
    void (CZNTTitleInfo::*set)(const QByteArray&);
};

// The index of a row here is also its index in mp_Edits, and the order is the order on the form. A
// row added or removed changes the size of both arrays and the 8 in the loops of the constructor,
// mfb_FieldsFit and mf_TakeOver.
static const DetailField kDetailFields[8] = {
    {CZNTTitleDetailsDlg::IDC_PROJECT_NAME, u"Название проекта", CZNTTitleInfo::kMaxText, &CZNTTitleInfo::mfC_GetProjectName, &CZNTTitleInfo::mf_SetProjectName},
    {CZNTTitleDetailsDlg::IDC_CONTACT_NO, u"Контактный номер ", CZNTTitleInfo::kMaxNumber, &CZNTTitleInfo::mfC_GetContactNo, &CZNTTitleInfo::mf_SetContactNo},
    {CZNTTitleDetailsDlg::IDC_CUSTOMER_ADDRESS, u"Адрес заказчика", CZNTTitleInfo::kMaxText, &CZNTTitleInfo::mfC_GetCustomerAddress, &CZNTTitleInfo::mf_SetCustomerAddress},
    {CZNTTitleDetailsDlg::IDC_PROJECT_ADDRESS, u"Адрес проекта", CZNTTitleInfo::kMaxText, &CZNTTitleInfo::mfC_GetProjectAddress, &CZNTTitleInfo::mf_SetProjectAddress},
    {CZNTTitleDetailsDlg::IDC_PHONE_NO, u"Номер телефона", CZNTTitleInfo::kMaxNumber, &CZNTTitleInfo::mfC_GetPhoneNo, &CZNTTitleInfo::mf_SetPhoneNo},
    {CZNTTitleDetailsDlg::IDC_INTERMEDIARY, u"Посредник", CZNTTitleInfo::kMaxText, &CZNTTitleInfo::mfC_GetIntermediary, &CZNTTitleInfo::mf_SetIntermediary},
    {CZNTTitleDetailsDlg::IDC_START_DATE, u"Начальная дата", CZNTTitleInfo::kMaxDate, &CZNTTitleInfo::mfC_GetStartDate, &CZNTTitleInfo::mf_SetStartDate},
    {CZNTTitleDetailsDlg::IDC_END_DATE, u"Дата окончания", CZNTTitleInfo::kMaxDate, &CZNTTitleInfo::mfC_GetEndDate, &CZNTTitleInfo::mf_SetEndDate},
};

CZNTTitleDetailsDlg::CZNTTitleDetailsDlg(const CZNTTitleInfo& info, QWidget* parent) : QDialog(parent), mC_Info(info)
{
    setObjectName(QStringLiteral("IDD_%1").arg(IDD));
    setWindowTitle(QStringLiteral("Подробности заголовка FBD"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (int i = 0; i < 8; ++i) {
        const DetailField& f = kDetailFields[i];
        auto* edit = new QLineEdit(toEdit((mC_Info.*f.get)()), this);
        edit->setObjectName(controlName(f.id));
        // A longer text from a file is shown whole; typing stops at the limit.
        kal::model::LimitTyping(edit, f.limit);
        form->addRow(QString::fromUtf16(f.label), edit);
        mp_Edits[i] = edit;
    }
    layout->addLayout(form);
    auto* buttons = standardButtons(this);
    kal::model::AddHelpButton(buttons, controlName(IDC_HELP), 0x20000 + IDD);
    auto* toTitle = buttons->addButton(QStringLiteral("Заголовок FBD"), QDialogButtonBox::ActionRole);
    toTitle->setObjectName(controlName(IDC_TO_TITLE));
    // OK is not tied straight to accept(): an overlong field keeps the dialog open, and the texts
    // must be in mC_Info before the caller reads it.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (mfb_FieldsFit()) {
            mf_TakeOver();
            accept();
        }
    });
    // Leaves the dialog as accepted too, so the details are kept; mb_BackToTitle tells
    // CZNTTitleTextDlg::OnDetails to stay open instead of closing with it.
    connect(toTitle, &QPushButton::clicked, this, [this] {
        if (!mfb_FieldsFit())
            return;
        mb_BackToTitle = true;
        mf_TakeOver();
        accept();
    });
    layout->addWidget(buttons);
}

// A text read from a file may be longer than its field: it is shown whole,
// and the dialog stays open until it is shortened.
bool CZNTTitleDetailsDlg::mfb_FieldsFit()
{
    // Stops at the first field that is too long, reports its limit and selects its text. A date of
    // 11 characters fails (limit 10), one of 10 passes.
    for (int i = 0; i < 8; ++i)
        if (mp_Edits[i]->text().size() > kDetailFields[i].limit) {
            kal::platform::ShowTooLong(kDetailFields[i].limit);
            mp_Edits[i]->setFocus();
            mp_Edits[i]->selectAll();
            return false;
        }
    return true;
}

void CZNTTitleDetailsDlg::mf_TakeOver()
{
    // Goes through the setters, so the modified flag is raised by a text that differs and not by
    // merely pressing OK. It runs after mfb_FieldsFit, which is what keeps the lengths within
    // bounds.
    for (int i = 0; i < 8; ++i) {
        const DetailField& f = kDetailFields[i];
        const QByteArray text = fromEdit(mp_Edits[i]->text());
        (mC_Info.*f.set)(text);
    }
}

// ---- title text

CZNTTitleTextDlg::CZNTTitleTextDlg(bool detailsLocked, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_%1").arg(IDD));
    setWindowTitle(QStringLiteral("Введите текст заголовка FBD"));
    auto* layout = new QVBoxLayout(this);
    mp_Text = new QPlainTextEdit(this);
    mp_Text->setObjectName(controlName(IDC_TEXT));
    layout->addWidget(mp_Text);
    auto* buttons = standardButtons(this);
    kal::model::AddHelpButton(buttons, controlName(IDC_HELP), 0x20000 + IDD);
    mp_Details = buttons->addButton(QStringLiteral("Подробности"), QDialogButtonBox::ActionRole);
    mp_Details->setObjectName(controlName(IDC_DETAILS));
    // With the details locked the title text can still be edited; the details then pass through
    // the dialog unchanged.
    mp_Details->setEnabled(!detailsLocked);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(mp_Details, &QPushButton::clicked, this, &CZNTTitleTextDlg::OnDetails);
    layout->addWidget(buttons);
}

void CZNTTitleTextDlg::mf_SetText(const QByteArray& text) { mp_Text->setPlainText(toEdit(text)); }

QByteArray CZNTTitleTextDlg::mfC_GetText() const { return fromEdit(mp_Text->toPlainText()); }

// Cancel in the details returns to the title dialog with the old details. OK takes the new ones
// and closes both dialogs; the button back to the title takes them and leaves this dialog open. In
// that last case they are still provisional: cancelling the title dialog afterwards drops them as
// well.
void CZNTTitleTextDlg::OnDetails()
{
    CZNTTitleDetailsDlg details(mC_Info, nullptr);
    if (ms_RunDetails(details) != QDialog::Accepted)
        return;
    mC_Info = details.mfC_GetTitleInfo();
    if (!details.mfb_BackToTitle())
        accept();
}

// ---- comment

CZNTCommentDlg::CZNTCommentDlg(QWidget* parent) : CZNTCommentDlg(QByteArray(), parent) {}

CZNTCommentDlg::CZNTCommentDlg(const QByteArray& text, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_%1").arg(IDD));
    setWindowTitle(QStringLiteral("Введите комментарий"));
    auto* layout = new QVBoxLayout(this);
    mp_Text = new QPlainTextEdit(toEdit(text), this);
    mp_Text->setObjectName(controlName(IDC_TEXT));
    // Scroll bars appear when the text needs them and stay.
    mp_Text->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mp_Text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A range maximum above 0 means the text no longer fits the view. The policy is then switched
    // to always on and not switched back, so the bar remains after the text is shortened.
    connect(mp_Text->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        if (max > 0)
            mp_Text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    });
    connect(mp_Text->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        if (max > 0)
            mp_Text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    });
    layout->addWidget(mp_Text);
    auto* buttons = standardButtons(this);
    kal::model::AddHelpButton(buttons, controlName(IDC_HELP), 0x20000 + IDD);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    mp_Text->setFocus();
}

QByteArray CZNTCommentDlg::mfC_GetText() const { return fromEdit(mp_Text->toPlainText()); }

// ---- launchers

bool CZNTTitleDialogsUi::mfb_EditTitle(bool detailsLocked, QByteArray& text, CZNTTitleInfo& info)
{
    // The dialog works on copies of text and info. Both are written back together after an
    // accepted close, so the caller never gets a new text with old details from a cancelled edit.
    CZNTTitleTextDlg dialog(detailsLocked);
    dialog.mf_SetText(text);
    dialog.mf_SetTitleInfo(info);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.mfC_GetText();
    info = dialog.mfC_GetTitleInfo();
    return true;
}

bool CZNTCommentDialogUi::mfb_EditComment(QByteArray& text)
{
    CZNTCommentDlg dialog(text, nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Reached on OK even if nothing was changed, so TRUE means accepted, not altered.
    text = dialog.mfC_GetText();
    return true;
}
