/*
 * Builds and checks two dialogs: the parameters of the SMS command block and the program's SMS
 * password. The parameter dialog fills its controls from m_Values, accept() checks the texts in
 * the controls, and mf_TakeValues reads them back into m_Values. The password takes another path:
 * its own dialog runs on top and puts the result into m_Values at once, so mf_TakeValues leaves it
 * alone. m_Start keeps the values from the opening, against which mfb_CodeFits measures how much
 * the command texts have grown. Command texts are shown through WinText and go back through
 * ControllerText.
 */
#include "blocks/display/smrdlg.h"

#include "appstate/zntapp.h"
#include "blocks/display/controllertext.h"
#include "blocks/display/displaydialogs.h"
#include "blocks/display/smsperiodbox.h"
#include "blocks/display/smsrules.h"
#include "blocks/logic/booldialog.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/timerkit.h"
#include "kinds/typecodes.h"
#include "model/charcodeconv.h"
#include "model/doc.h"
#include "model/messages.h"
#include "model/typinglimit.h"
#include "platform/codepage.h"
#include "platform/messageservice.h"
#include "platform/strings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

using kal::platform::MessageButtons;
using kal::platform::MessageIcon;
using kal::platform::ShowMessage;

namespace {

using kal::display::kCommandLimit;

// The object name is derived from the control number, so each edit can be found by its template
// number.
QLineEdit* edit(QWidget* parent, int id, const QString& text, int limit)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(CZNTParamSet::mfC_ControlName(id));
    kal::model::LimitTyping(e, limit);
    return e;
}

// Wide enough to show `sample` whole inside the edit's frame.
void fitText(QLineEdit* e, const QString& sample)
{
    QStyleOptionFrame option;
    option.initFrom(e);
    option.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e);
    const QMargins margins = e->textMargins();
    // The 4 extra pixels and the text margins belong to the content; sizeFromContents then adds
    // the frame for the current style. Only the minimum is set, so a layout may still make the
    // edit wider.
    const QSize text(e->fontMetrics().horizontalAdvance(sample) + 4 + margins.left() + margins.right(),
                     e->sizeHint().height());
    e->setMinimumWidth(e->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, e).width());
}

} // namespace

// ---------------------------------------------------------------- parameters

CZNTFuncSMRDlg::CZNTFuncSMRDlg(CZNTFnSMR* block, const ZNTSmrEdit& values, QWidget* parent)
    : CZNTParamSet(block, 1537, parent), m_Values(values), m_Start(values)
{
    setWindowTitle(QStringLiteral("Прием короткого сообщения"));
    // This template numbers the comment and its options apart from the base's.
    mp_CommentEdit->setObjectName(mfC_ControlName(8604));
    mp_ShowComment->setObjectName(mfC_ControlName(8605));
    mp_ShowSigNum->setObjectName(mfC_ControlName(8583));
    mp_ShowMonitor->setObjectName(mfC_ControlName(8584));
    auto* body = mfp_GetBodyLayout();
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Номер телефона"), this), 0, 0);
    // Latin-1 in both directions: mf_TakeValues turns the number back with toLatin1.
    mp_Phone = edit(this, IDC_PHONE, QString::fromLatin1(values.mC_Phone), 28);
    top->addWidget(mp_Phone, 0, 1, 1, 2);
    auto box = [this](int id, const char* text, int on) {
        auto* b = new QCheckBox(QString::fromUtf8(text), this);
        b->setObjectName(mfC_ControlName(id));
        b->setChecked(on != 0);
        return b;
    };
    mp_Acknowledge = box(IDC_ACKNOWLEDGE, "Подтверждение", values.mi_Acknowledge);
    mp_Retentive = box(IDC_RETENTIVE, "Сохранение", values.mi_Retentive);
    mp_Maintenance = box(IDC_MAINTENANCE, "Обслуживание", values.mi_Maintenance);
    top->addWidget(mp_Acknowledge, 1, 0);
    top->addWidget(mp_Retentive, 1, 1);
    top->addWidget(mp_Maintenance, 1, 2);
    body->addLayout(top);
    body->addWidget(mf_BuildPeriod());
    body->addWidget(mf_BuildCommands());

    auto* buttons = new QHBoxLayout;
    mp_Current = new QPushButton(QStringLiteral("Текущее выходное значение"), this);
    mp_Current->setObjectName(mfC_ControlName(IDC_CURRENT));
    mp_Password = new QPushButton(QStringLiteral("Пароль ПКС"), this);
    mp_Password->setObjectName(mfC_ControlName(IDC_PASSWORD));
    buttons->addWidget(mp_Current);
    buttons->addWidget(mp_Password);
    body->addLayout(buttons);
    kal::logic::AddHelpButton(mp_Buttons, IDC_HELP, 0x20000 + 1537);

    // This button works on the block itself, not on the copied values, so the dialog's Cancel has
    // no part in what it does.
    connect(mp_Current, &QPushButton::clicked, this, [block] { kal::display::RunSmrCurrentValue(block); });
    // An accepted password goes only into m_Values. It reaches the program when the block takes
    // the values after OK, so cancelling the parameter dialog drops it.
    connect(mp_Password, &QPushButton::clicked, this, [this] {
        CZNTSMRPasswordDlg dialog(m_Values.mC_Password, this);
        if (CZNTLogicParamDialogs::ms_Exec(dialog) == QDialog::Accepted)
            m_Values.mC_Password = dialog.mf_GetPassword();
    });
    // Parameters change only while the program rests in its diagram; the
    // current value only while it runs.
    const bool edit = mfb_IsEditMode();
    // In an HMI document the parameters can be looked at but not confirmed: OK and the password
    // button stay disabled even in edit mode.
    const bool schematic = block && block->mfpC_GetDocument() && block->mfpC_GetDocument()->IsA() == TypeCode::HmiDoc;
    mp_Buttons->button(QDialogButtonBox::Ok)->setEnabled(edit && !schematic);
    mp_Password->setEnabled(edit && !schematic);
    mp_Current->setEnabled(!edit);
    // Needed once by hand: the radio button was checked before its signal was connected, so no
    // toggle has set the enabled states yet.
    mf_EnableDisableControls();
}

QWidget* CZNTFuncSMRDlg::mf_BuildPeriod()
{
    auto* group = new QGroupBox(QStringLiteral("Срок хранения короткого сообщения"), this);
    auto* layout = new QVBoxLayout(group);
    // The four texts are captions for the period box, which holds the period itself until
    // mf_TakeValues asks for it.
    mp_Period = new CZNTSmsPeriodBox(m_Values.mC_Period, IDC_SLIDER,
                                     {QStringLiteral("5 минуты"), QStringLiteral("24 часы"), QStringLiteral("5 недель"),
                                      QStringLiteral("63 недели")},
                                     group);
    layout->addWidget(mp_Period);
    auto* zone = new QHBoxLayout;
    zone->addWidget(new QLabel(QStringLiteral("Часовой пояс по Гривнвичу"), group));
    mp_TimeZone = edit(group, IDC_TIME_ZONE, QString::number(m_Values.mi_TimeZone), 3);
    zone->addWidget(mp_TimeZone);
    // The zone counts quarter hours, so -48 to 48 spans 12 hours either way; 12 stands for 3
    // hours. accept() checks the same limits, because typing can go past the spin buttons.
    zone->addWidget(new kal::logic::CZNTSpinButtons(IDC_ZONE_SPIN, mp_TimeZone, -48, 48, group));
    zone->addWidget(new QLabel(QStringLiteral("x 15 минуты"), group));
    mp_ZoneText = new QLabel(group);
    mp_ZoneText->setObjectName(mfC_ControlName(IDC_ZONE_TEXT));
    zone->addWidget(mp_ZoneText);
    layout->addLayout(zone);
    // While the text is no number, for example a lone "-", toInt gives 0 and the label shows the
    // zone for 0. The check in accept() deals with such a text later.
    connect(mp_TimeZone, &QLineEdit::textChanged, this, [this](const QString& text) {
        mp_ZoneText->setText(kal::display::TimeZoneText(text.trimmed().toInt()));
    });
    // The edit got its text before the connection was made, so the first label has to be set here.
    mp_ZoneText->setText(kal::display::TimeZoneText(m_Values.mi_TimeZone));
    return group;
}

QWidget* CZNTFuncSMRDlg::mf_BuildCommands()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    // Both radio buttons have the page as parent, which makes them exclusive in Qt: checking one
    // unchecks the other. An output kind other than 1 selects the bit output.
    mp_BitOutput = new QRadioButton(QStringLiteral("Битовый выход"), page);
    mp_BitOutput->setObjectName(mfC_ControlName(IDC_BIT_OUTPUT));
    mp_WordOutput = new QRadioButton(QStringLiteral("Текстовый выход"), page);
    mp_WordOutput->setObjectName(mfC_ControlName(IDC_WORD_OUTPUT));
    (m_Values.mi_OutputKind == 1 ? mp_WordOutput : mp_BitOutput)->setChecked(true);
    grid->addWidget(mp_BitOutput, 0, 0);
    grid->addWidget(mp_WordOutput, 0, 2);
    // All three texts are filled whatever the output kind is, and mf_TakeValues reads all three.
    // Switching the kind therefore does not lose the texts of the other one.
    mp_BitOff = edit(page, IDC_BIT_OFF, kal::display::WinText(m_Values.mC_BitOff), kCommandLimit);
    mp_BitOn = edit(page, IDC_BIT_ON, kal::display::WinText(m_Values.mC_BitOn), kCommandLimit);
    mp_WordChange = edit(page, IDC_WORD_CHANGE, kal::display::WinText(m_Values.mC_WordChange), kCommandLimit);
    const auto caption = [page](int id, const QString& text) {
        auto* label = new QLabel(text, page);
        label->setObjectName(mfC_ControlName(id));
        return label;
    };
    mp_BitOffCaption = caption(IDC_BIT_OFF_CAPTION, QStringLiteral("Выключение битового выхода"));
    mp_BitOnCaption = caption(IDC_BIT_ON_CAPTION, QStringLiteral("Включение битового выхода"));
    mp_WordChangeCaption = caption(IDC_WORD_CHANGE_CAPTION, QStringLiteral("Изменение текстового выхода"));
    grid->addWidget(mp_BitOffCaption, 1, 0);
    grid->addWidget(mp_BitOff, 1, 1);
    grid->addWidget(mp_BitOnCaption, 2, 0);
    grid->addWidget(mp_BitOn, 2, 1);
    grid->addWidget(mp_WordChangeCaption, 1, 2);
    grid->addWidget(mp_WordChange, 1, 3);
    mp_Min = edit(page, IDC_MIN, QString::number(m_Values.mi_Min), 6);
    mp_Max = edit(page, IDC_MAX, QString::number(m_Values.mi_Max), 6);
    // The longest number allowed is the sample, so neither limit is cut off in the narrow grid
    // column.
    for (QLineEdit* e : {mp_Min, mp_Max})
        fitText(e, QStringLiteral("-32768"));
    grid->addWidget(new QLabel(QStringLiteral("Минимальное значение"), page), 2, 2);
    grid->addWidget(mp_Min, 2, 3);
    // The spins stop one short of the far end, as the template has them.
    grid->addWidget(new kal::logic::CZNTSpinButtons(IDC_MIN_SPIN, mp_Min, -32768, 32766, page), 2, 4);
    grid->addWidget(new QLabel(QStringLiteral("Максимальное значение"), page), 3, 2);
    grid->addWidget(mp_Max, 3, 3);
    grid->addWidget(new kal::logic::CZNTSpinButtons(IDC_MAX_SPIN, mp_Max, -32767, 32767, page), 3, 4);
    // One connection is enough, since mp_BitOutput toggles on each change between the two kinds.
    connect(mp_BitOutput, &QRadioButton::toggled, this, [this] { mf_EnableDisableControls(); });
    return page;
}

void CZNTFuncSMRDlg::mf_EnableDisableControls()
{
    // Minimum and maximum are left enabled in both kinds, matching accept(), which checks them in
    // both. Command texts are checked only for the chosen kind, so mfb_Fail never puts the focus
    // into a disabled edit.
    const bool bit = mp_BitOutput->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{mp_BitOffCaption, mp_BitOff, mp_BitOnCaption, mp_BitOn})
        w->setEnabled(bit);
    mp_WordChangeCaption->setEnabled(!bit);
    mp_WordChange->setEnabled(!bit);
}

bool CZNTFuncSMRDlg::mfb_Fail(QLineEdit* edit, unsigned message, const QString& text)
{
    // A ready text wins over the message number, which is then unused. The edit is focused with
    // its text selected so that typing replaces it, and the constant false lets a check return
    // this call directly.
    if (text.isEmpty())
        ShowMessage(message, MessageIcon::None, MessageButtons::Ok);
    else
        kal::platform::ShowMessageText(text, MessageIcon::None, MessageButtons::Ok);
    edit->setFocus();
    edit->selectAll();
    return false;
}

bool CZNTFuncSMRDlg::mfb_ValidateInteger(QLineEdit* edit, int low, int high)
{
    // Three outcomes: 0 accepts the text, a positive result is itself the number of the message to
    // show, and a negative one shows the allowed limits. For the time zone that last message ends
    // in "(-48 - 48)".
    const int result = kal::display::CheckIntegerText(edit->text(), low, high);
    if (result == 0)
        return true;
    if (result > 0)
        return mfb_Fail(edit, unsigned(result));
    return mfb_Fail(edit, 61989, QStringLiteral("%1 (%2 - %3)").arg(kal::platform::LoadString(61989)).arg(low).arg(high));
}

bool CZNTFuncSMRDlg::mfb_ValidateCommand(QLineEdit* edit)
{
    // A nonzero result is the message number; mfb_Fail shows it and makes the whole expression
    // false.
    const int fault = kal::display::CheckCommandText(edit->text());
    return fault == 0 || mfb_Fail(edit, unsigned(fault));
}

// The longer commands must still fit the controller's memory. The growth is
// counted for the output kind the dialog started with, whichever radio
// button is chosen now.
bool CZNTFuncSMRDlg::mfb_CodeFits()
{
    CZNTBlockItem* block = mfpC_GetBlock();
    CZNTDoc* doc = block ? block->mfpC_GetDocument() : nullptr;
    int capacity = 0, used = 0;
    // With no block, no document or no known capacity there is nothing to compare with, so the
    // texts are accepted.
    if (!doc || !doc->mfb_CodeCapacity(capacity, used))
        return true;
    // Sizes are taken after conversion, in controller bytes, because the starting texts are held
    // in that form too. If the bit texts had 5 and 3 bytes and now have 10 and 6, the growth is 8.
    const int growth = m_Start.mi_OutputKind == 0
        ? int(kal::display::ControllerText(mp_BitOff->text()).size() + kal::display::ControllerText(mp_BitOn->text()).size()
              - m_Start.mC_BitOff.size() - m_Start.mC_BitOn.size())
        : int(kal::display::ControllerText(mp_WordChange->text()).size() - m_Start.mC_WordChange.size());
    // Shorter texts count as growth 0 and win no space back. With 100 used and a growth of 8, a
    // capacity of 108 is just enough and 107 is refused.
    return used + std::max(0, growth) <= capacity;
}

void CZNTFuncSMRDlg::accept()
{
    // The checks run one at a time, and the first that fails shows its message and leaves the
    // dialog open with m_Values unchanged. The numeric comparison and the size check rely on the
    // earlier ones having passed.
    if (const int fault = kal::display::CheckPhoneNumber(mp_Phone->text()))
        return void(mfb_Fail(mp_Phone, unsigned(fault)));
    if (!mfb_ValidateInteger(mp_TimeZone, -48, 48) || !mfb_ValidateInteger(mp_Min, -32768, 32767)
        || !mfb_ValidateInteger(mp_Max, -32768, 32767))
        return;
    // Both texts have passed as integers, so toInt can be relied on here. Equal limits are refused
    // as well: 5 and 5 fails, 5 and 6 passes.
    if (mp_Min->text().trimmed().toInt() >= mp_Max->text().trimmed().toInt())
        return void(mfb_Fail(mp_Max, 61710));
    if (mp_BitOutput->isChecked()) {
        if (!mfb_ValidateCommand(mp_BitOff) || !mfb_ValidateCommand(mp_BitOn))
            return;
        // One of the two texts may stay empty, so a block can have just an "on" or just an "off"
        // command; only both empty is refused.
        if (mp_BitOff->text().isEmpty() && mp_BitOn->text().isEmpty())
            return void(mfb_Fail(mp_BitOff, 61987));
    } else {
        // Tested before the general check so that an empty command gets its own message.
        if (mp_WordChange->text().isEmpty())
            return void(mfb_Fail(mp_WordChange, 61992));
        if (!mfb_ValidateCommand(mp_WordChange))
            return;
    }
    // Comes last because it measures texts already accepted as commands.
    if (!mfb_CodeFits()) {
        ShowMessage(13325, MessageIcon::Error);
        return;
    }
    CZNTParamSet::accept();
}

void CZNTFuncSMRDlg::mf_TakeValues()
{
    // Reads the controls without checking them: a text that is no number would silently become 0.
    // It therefore has to follow the checks in accept(). The password is not read here, since its
    // button has already stored it in m_Values.
    CZNTParamSet::mf_TakeValues();
    m_Values.mC_Phone = mp_Phone->text().trimmed().toLatin1();
    m_Values.mi_Acknowledge = mp_Acknowledge->isChecked() ? 1 : 0;
    m_Values.mi_Retentive = mp_Retentive->isChecked() ? 1 : 0;
    m_Values.mi_Maintenance = mp_Maintenance->isChecked() ? 1 : 0;
    m_Values.mi_TimeZone = mp_TimeZone->text().trimmed().toInt();
    m_Values.mi_Min = mp_Min->text().trimmed().toInt();
    m_Values.mi_Max = mp_Max->text().trimmed().toInt();
    // Stored as 0 for bit and 1 for text output, the same coding that mf_BuildCommands and
    // mfb_CodeFits test.
    m_Values.mi_OutputKind = mp_BitOutput->isChecked() ? 0 : 1;
    m_Values.mC_Period = mp_Period->mfC_GetPeriod();
    m_Values.mC_BitOff = kal::display::ControllerText(mp_BitOff->text());
    m_Values.mC_BitOn = kal::display::ControllerText(mp_BitOn->text());
    m_Values.mC_WordChange = kal::display::ControllerText(mp_WordChange->text());
    m_Values.mC_Comment = mfC_GetComment();
    m_Values.mb_ShowComment = mfb_GetCmntDspFlag();
    m_Values.mb_ShowSigNum = mfb_GetSigNumDspFlag();
    m_Values.mb_ShowMonitor = mfb_GetMntrInfoDspFlag();
}

// ---------------------------------------------------------------- password

CZNTSMRPasswordDlg::CZNTSMRPasswordDlg(const QByteArray& password, QWidget* parent)
    : QDialog(parent), mC_Password(password)
{
    setObjectName(QStringLiteral("IDD_1538"));
    setWindowTitle(QStringLiteral("Пароль ПКС"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Ввод пароля ПКС для защиты всех ФБ ПКС."), this));
    mp_Edit = new QLineEdit(this);
    mp_Edit->setObjectName(CZNTParamSet::mfC_ControlName(IDC_PASSWORD));
    mp_Edit->setEchoMode(QLineEdit::Password);
    kal::model::LimitTyping(mp_Edit, 4);
    // Zero digits are allowed so that the field can be emptied while typing; accept() is what
    // refuses an empty password.
    mp_Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), mp_Edit));
    // Shown as its number: leading zeros go.
    if (!password.isEmpty())
        kal::model::SetWholeText(mp_Edit, QString::number(password.toInt()));
    layout->addWidget(mp_Edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    // The action role triggers neither accepted nor rejected, so this button needs its own handler
    // below. It is enabled only if there is a password to remove.
    auto* remove = buttons->addButton(QStringLiteral("Удалить"), QDialogButtonBox::ActionRole);
    remove->setObjectName(CZNTParamSet::mfC_ControlName(IDC_DELETE));
    remove->setEnabled(!password.isEmpty());
    kal::logic::AddHelpButton(buttons, IDC_HELP, 0x20000 + 1538);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTSMRPasswordDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Closes through QDialog::accept because this class's own accept() would refuse the emptied
    // field. The caller sees an accepted dialog with an empty password, which means none.
    connect(remove, &QPushButton::clicked, this, [this] {
        mC_Password.clear();
        mp_Edit->clear();
        QDialog::accept();
    });
}

void CZNTSMRPasswordDlg::accept()
{
    // OK with nothing typed is not taken as removal; the message appears and the dialog stays
    // open. Removing goes through the separate button.
    if (mp_Edit->text().isEmpty()) {
        ShowMessage(13235, MessageIcon::None, MessageButtons::Ok);
        mp_Edit->setFocus();
        mp_Edit->selectAll();
        return;
    }
    // The member changes only on OK or removal, so after Cancel it still holds the password passed
    // in. Leading zeros typed here are kept, as in "0042", until the block stores the password as
    // the number 42.
    mC_Password = mp_Edit->text().toLatin1();
    QDialog::accept();
}
