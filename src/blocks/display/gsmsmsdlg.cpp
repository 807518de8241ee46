/*
 * Runs two modal dialogs that each edit a copy of their data. The block dialog keeps its copy in
 * m_Values and hands it out through mfC_GetValues; its OnSettings opens the settings dialog on the
 * settings part and takes the result over only after OK. The settings dialog writes to its own
 * copy once the numbers have passed the check. In the block dialog mi_CheckedRow ties things
 * together: it is a row of the list of filled-in numbers, -1 for none, and both the tick and the
 * e-mail field follow from it. The list therefore has to be rebuilt before the field is enabled or
 * disabled.
 */
#include "blocks/display/gsmsmsdlg.h"

#include "blocks/display/smsperiodbox.h"
#include "blocks/display/smsrules.h"
#include "blocks/logic/booldialog.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/onlinechange.h"
#include "blocks/logic/timerkit.h"
#include "kinds/typecodes.h"
#include "model/doc.h"
#include "model/typinglimit.h"
#include "platform/codepage.h"
#include "platform/messageservice.h"
#include "platform/strings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using kal::display::ZNTSmsPeriod;
using kal::platform::MessageButtons;
using kal::platform::MessageIcon;
using kal::platform::ShowMessage;

namespace {

// The box in the first column of a destination: empty, or ticked for the
// destination the block sends to.
QIcon stateImage(bool checked)
{
    QPixmap pixmap(16, 16);
    // A new pixmap starts with undefined pixels, so without this fill the margin around the box
    // could show garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(2, 2, 11, 11);
    if (checked) {
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 4)}));
    }
    return QIcon(pixmap);
}

// Rebuilds the slider box's period from the stored settings. The units are kept there as texts, so
// PeriodUnits turns them back into the weeks and days flags; the settings dialog's accept() does
// the reverse with HourWeekText and MinDayText.
ZNTSmsPeriod periodOf(const ZNTSmsSettings& s)
{
    bool weeks = false, days = false;
    kal::display::PeriodUnits(s.mC_HourWeek, s.mC_MinDay, weeks, days);
    return {s.mi_HourWeekValue, weeks, s.mi_MinDayValue, days, s.mi_SliderPos};
}

// Settings without a period text get a string from the resources instead, so that the field is not
// left blank.
QString validityText(const ZNTSmsSettings& s)
{
    return s.mC_ValidPeriod.isEmpty() ? kal::platform::LoadString(61815) : kal::platform::fromCp1251(s.mC_ValidPeriod);
}

// Creates a field that can be found by its control number: the object name is derived from the id
// in the same way as for the other controls here.
QLineEdit* lineEdit(QWidget* parent, int id, const QString& text)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(CZNTParamSet::mfC_ControlName(id));
    return e;
}

} // namespace

// ---------------------------------------------------------------- block dialog

CZNTFuncGSMSMSDlg::CZNTFuncGSMSMSDlg(CZNTFuncGSMSMS* block, const ZNTSmsEdit& values, QWidget* parent)
    : CZNTParamSet(block, 2085, parent), m_Values(values), mp_Sms(block)
{
    setWindowTitle(QStringLiteral("GSM SMS (Служба коротких сообщений)"));
    mf_HideOption(IDC_SHOW_MONITOR);
    mp_ShowSigNum->setObjectName(mfC_ControlName(8057));
    auto* body = mfp_GetBodyLayout();
    auto* centre = new QGroupBox(QStringLiteral("Центр обслуживания SMS"), this);
    auto* grid = new QGridLayout(centre);
    mp_Mobile = lineEdit(centre, IDC_MOBILE, QString());
    mp_Gateway = lineEdit(centre, IDC_GATEWAY, QString());
    mp_Validity = lineEdit(centre, IDC_VALIDITY, QString());
    grid->addWidget(new QLabel(QStringLiteral("Для мобильного телефона"), centre), 0, 0);
    grid->addWidget(mp_Mobile, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Для электронной почты"), centre), 1, 0);
    grid->addWidget(mp_Gateway, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Действующий период"), centre), 2, 0);
    grid->addWidget(mp_Validity, 2, 1);
    // These three only mirror m_Values.mC_Settings. mf_ShowSettings rewrites their text, and
    // nothing reads them back, so an edit made here would be lost.
    for (QLineEdit* e : {mp_Mobile, mp_Gateway, mp_Validity})
        e->setEnabled(false);
    mp_Settings = new QPushButton(QStringLiteral("Установка"), centre);
    mp_Settings->setObjectName(mfC_ControlName(IDC_SETTINGS));
    grid->addWidget(mp_Settings, 3, 1, Qt::AlignRight);
    body->addWidget(centre);

    body->addWidget(new QLabel(QStringLiteral("Адресат"), this));
    mp_List = new QTreeWidget(this);
    mp_List->setObjectName(mfC_ControlName(IDC_DESTINATIONS));
    mp_List->setRootIsDecorated(false);
    mp_List->setHeaderLabels({kal::platform::LoadString(61935), kal::platform::LoadString(61936),
                              kal::platform::LoadString(61937)});
    mp_List->header()->resizeSection(0, 70);
    mp_List->header()->resizeSection(1, 100);
    mp_List->header()->resizeSection(2, 300);
    body->addWidget(mp_List);
    body->addWidget(new QLabel(QStringLiteral("Электронная почта"), this));
    mp_EMail = lineEdit(this, IDC_EMAIL, kal::platform::fromCp1251(values.mC_EMail));
    kal::model::LimitTyping(mp_EMail, CZNTFuncGSMSMS::kEMailLimit);
    body->addWidget(mp_EMail);
    kal::logic::AddHelpButton(mp_Buttons, IDC_HELP, 0x20000 + 2085);

    // The length is counted in bytes of the stored code page, not in characters of the field.
    // accept() converts the typed text the same way before it compares the two.
    mi_EMailLengthAtOpening = int(values.mC_EMail.size());
    // Outside edit mode neither the settings nor OK is available. In an HmiDoc document the
    // settings stay off even in edit mode, while OK still works. A null block counts as not being
    // in such a document.
    const bool editMode = mfb_IsEditMode();
    const bool schematic = block && block->mfpC_GetDocument() && block->mfpC_GetDocument()->IsA() == TypeCode::HmiDoc;
    mp_Settings->setEnabled(editMode && !schematic);
    mp_Buttons->button(QDialogButtonBox::Ok)->setEnabled(editMode);
    connect(mp_Settings, &QPushButton::clicked, this, [this] { OnSettings(); });
    // A click on a row's box checks it; Space checks the row the keys are on.
    connect(mp_List, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0)
            mf_CheckItem(mp_List->indexOfTopLevelItem(item));
    });
    // The tree would handle key presses itself, so eventFilter has to see them first.
    mp_List->installEventFilter(this);
    // The row must be set before mf_ShowSettings, which brings it into range, draws the tick and
    // decides the e-mail field. That call comes last because it needs the list and all the fields
    // to exist.
    mi_CheckedRow = values.mi_CheckedItem;
    mf_ShowSettings();
}

// Redraws everything that depends on the settings, both at opening and after OnSettings. The list
// comes before the e-mail field, because mf_EnableEMail reads the number from the checked row.
void CZNTFuncGSMSMSDlg::mf_ShowSettings()
{
    const ZNTSmsSettings& s = m_Values.mC_Settings;
    mp_Mobile->setText(QString::fromLatin1(s.mC_MobileNo.trimmed()));
    mp_Gateway->setText(QString::fromLatin1(s.mC_Gateway.trimmed()));
    mp_Validity->setText(validityText(s));
    mf_GSMSMSDestination();
    mf_EnableEMail();
}

// Rebuilds the list from the three destinations, leaving out those with a blank number. A row is
// therefore not a destination number: with only destinations 1 and 3 filled in, row 1 is
// destination 3.
void CZNTFuncGSMSMSDlg::mf_GSMSMSDestination()
{
    mp_List->clear();
    for (const ZNTSmsDestination& d : m_Values.mC_Settings.mC_Dest) {
        if (d.mC_Phone.trimmed().isEmpty())
            continue;
        auto* item = new QTreeWidgetItem(mp_List);
        item->setIcon(0, stateImage(false));
        item->setText(1, kal::platform::fromCp1251(d.mC_Name));
        item->setText(2, QString::fromLatin1(d.mC_Phone.trimmed()));
    }
    // A checked row past the end falls back to the first one, or to -1 when the list is empty.
    // With two rows left, a checked row 2 becomes 0.
    if (mi_CheckedRow >= mp_List->topLevelItemCount())
        mi_CheckedRow = mp_List->topLevelItemCount() > 0 ? 0 : -1;
    if (mi_CheckedRow >= 0)
        mp_List->topLevelItem(mi_CheckedRow)->setIcon(0, stateImage(true));
}

// Takes Space and Select away from the tree and turns them into a check of the current row.
// Returning true keeps the tree from acting on the key as well; every other event goes on to the
// base class.
bool CZNTFuncGSMSMSDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mp_List && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Select) {
            // Without a current item the index is -1, which mf_CheckItem ignores.
            mf_CheckItem(mp_List->indexOfTopLevelItem(mp_List->currentItem()));
            return true;
        }
    }
    return CZNTParamSet::eventFilter(watched, event);
}

// Moves the single tick to another row. Choosing the row that is already checked does nothing, so
// a tick can be moved but not taken away. The old row is cleared before mi_CheckedRow changes,
// since that is the only record of where the tick was.
void CZNTFuncGSMSMSDlg::mf_CheckItem(int row)
{
    if (row < 0 || row >= mp_List->topLevelItemCount() || row == mi_CheckedRow)
        return;
    if (mi_CheckedRow >= 0 && mi_CheckedRow < mp_List->topLevelItemCount())
        mp_List->topLevelItem(mi_CheckedRow)->setIcon(0, stateImage(false));
    mp_List->topLevelItem(row)->setIcon(0, stateImage(true));
    mi_CheckedRow = row;
    mf_EnableEMail();
}

// An e-mail address only means something for a destination behind the
// gateway; that alone decides the field, also while the program runs (OK is
// off then, so nothing typed is taken).
void CZNTFuncGSMSMSDlg::mf_EnableEMail()
{
    bool gateway = false;
    if (mi_CheckedRow >= 0 && mi_CheckedRow < mp_List->topLevelItemCount()) {
        // A row does not store which destination it came from, so its number is read back from
        // column 2 and compared with the trimmed numbers of the settings, the same form in which
        // the list shows them.
        const QByteArray shown = mp_List->topLevelItem(mi_CheckedRow)->text(2).toLatin1();
        // Any destination behind the gateway with that number will do.
        for (const ZNTSmsDestination& d : m_Values.mC_Settings.mC_Dest)
            if (d.mC_Phone.trimmed() == shown && d.mi_Gateway == 1)
                gateway = true;
    }
    mp_EMail->setEnabled(gateway);
}

// Edits the program's settings and then finds the checked destination again. Cancelling leaves
// m_Values and the tick as they were.
void CZNTFuncGSMSMSDlg::OnSettings()
{
    // The chosen number has to be remembered before the settings are replaced, because afterwards
    // the old row may point to a different number.
    const QList<QByteArray> before = kal::display::DestinationList(m_Values.mC_Settings);
    const QByteArray chosen = mi_CheckedRow >= 0 && mi_CheckedRow < before.size() ? before[mi_CheckedRow] : QByteArray();
    CZNTSMSSettingDlg dialog(m_Values.mC_Settings, this);
    dialog.setObjectName(QStringLiteral("IDD_2084"));
    if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
        return;
    m_Values.mC_Settings = dialog.mfC_GetSettings();
    // The check stays with the number it was on; without it, on the first row.
    const QList<QByteArray> after = kal::display::DestinationList(m_Values.mC_Settings);
    // If B is checked in the list A, B, C and A is then emptied, B is found at 0 and the tick
    // moves from row 1 to row 0. If B itself is gone, indexOf gives -1 and max makes it row 0. For
    // a number entered twice the first place wins.
    const int position = chosen.isEmpty() ? -1 : int(after.indexOf(chosen));
    mi_CheckedRow = after.isEmpty() ? -1 : std::max(0, position);
    // The block follows the checked number at once; cancelling this dialog
    // later does not take it back.
    if (mp_Sms)
        mp_Sms->mf_SetDestPhone(mi_CheckedRow >= 0 ? after[mi_CheckedRow] : QByteArray());
    mf_ShowSettings();
}

// Closes the dialog only if the block may be written and the address fits. Each refusal returns
// before the base class is called, so the dialog stays open with the typed text.
void CZNTFuncGSMSMSDlg::accept()
{
    if (kal::logic::RefusedForWriteProtection(mfpC_GetBlock()))
        return;
    // A longer address must still fit the controller's memory.
    CZNTDoc* doc = mfpC_GetBlock() ? mfpC_GetBlock()->mfpC_GetDocument() : nullptr;
    int capacity = 0, used = 0;
    // Only the change in length is added to the memory in use. An address that grew from 10 to 25
    // bytes adds 15, so 990 used of 1000 is refused, while 985 still fits. A shorter address gives
    // a negative growth.
    const int growth = int(kal::platform::toCp1251(mp_EMail->text()).size()) - mi_EMailLengthAtOpening;
    // The order matters: doc is tested before it is used, and mfb_CodeCapacity fills capacity and
    // used before they are compared. With no gateway number, a disabled e-mail field or no
    // capacity figures, the check is skipped.
    if (!m_Values.mC_Settings.mC_Gateway.trimmed().isEmpty() && mp_EMail->isEnabled() && doc
        && doc->mfb_CodeCapacity(capacity, used)
        && used + growth > capacity) {
        ShowMessage(13325, MessageIcon::Error);
        return;
    }
    CZNTParamSet::accept();
}

// Copies the controls into m_Values for mfC_GetValues. The e-mail text is taken even when its
// field is disabled.
void CZNTFuncGSMSMSDlg::mf_TakeValues()
{
    CZNTParamSet::mf_TakeValues();
    m_Values.mC_EMail = kal::platform::toCp1251(mp_EMail->text());
    // No checked row is stored as 0, so an empty list and a tick on the first row give the same
    // value.
    m_Values.mi_CheckedItem = std::max(0, mi_CheckedRow);
    m_Values.mC_Comment = mfC_GetComment();
    m_Values.mb_ShowComment = mfb_GetCmntDspFlag();
    m_Values.mb_ShowSigNum = mfb_GetSigNumDspFlag();
}

// ---------------------------------------------------------------- settings

CZNTSMSSettingDlg::CZNTSMSSettingDlg(const ZNTSmsSettings& settings, QWidget* parent)
    : QDialog(parent), m_Settings(settings)
{
    setWindowTitle(QStringLiteral("Установка SMS"));
    auto* layout = new QVBoxLayout(this);
    auto* centre = new QGroupBox(QStringLiteral("Центр обслуживания SMS"), this);
    auto* centreGrid = new QGridLayout(centre);
    mp_Mobile = lineEdit(centre, IDC_MOBILE, QString::fromLatin1(settings.mC_MobileNo));
    mp_Gateway = lineEdit(centre, IDC_GATEWAY, QString::fromLatin1(settings.mC_Gateway));
    centreGrid->addWidget(new QLabel(QStringLiteral("Мобильный"), centre), 0, 0);
    centreGrid->addWidget(mp_Mobile, 0, 1);
    centreGrid->addWidget(new QLabel(QStringLiteral("Шлюз"), centre), 1, 0);
    centreGrid->addWidget(mp_Gateway, 1, 1);
    auto* period = new QGroupBox(QStringLiteral("Действующий период"), centre);
    auto* periodLayout = new QVBoxLayout(period);
    mp_Period = new CZNTSmsPeriodBox(periodOf(settings), IDC_SLIDER,
                                     {QStringLiteral("5 минут"), QStringLiteral("24 часа"), QStringLiteral("5 недель"),
                                      QStringLiteral("63 недели")},
                                     period);
    periodLayout->addWidget(mp_Period);
    centreGrid->addWidget(period, 2, 0, 1, 2);
    layout->addWidget(centre);

    auto* dest = new QGroupBox(QStringLiteral("Адресат"), this);
    auto* destGrid = new QGridLayout(dest);
    // Each destination takes two grid rows, 2 * i for name and number and 2 * i + 1 for the kind;
    // the third one uses rows 4 and 5.
    for (int i = 0; i < 3; ++i) {
        const ZNTSmsDestination& d = settings.mC_Dest[size_t(i)];
        // All six radio buttons share one parent and would otherwise exclude each other. A group
        // for each destination lets every one keep its own choice.
        mp_Kinds[size_t(i)] = new QButtonGroup(this);
        auto* mobile = new QRadioButton(i == 0 ? QStringLiteral("Мобильный телефон") : QStringLiteral("Номер телефона 1"), dest);
        mobile->setObjectName(CZNTParamSet::mfC_ControlName(kMobileIds[size_t(i)]));
        auto* gateway = new QRadioButton(QStringLiteral("Шлюз"), dest);
        gateway->setObjectName(CZNTParamSet::mfC_ControlName(kGatewayIds[size_t(i)]));
        // The ids 0 and 1 are the values of mi_Gateway, which accept() reads back through
        // checkedId().
        mp_Kinds[size_t(i)]->addButton(mobile, 0);
        mp_Kinds[size_t(i)]->addButton(gateway, 1);
        (d.mi_Gateway == 1 ? gateway : mobile)->setChecked(true);
        mp_Names[size_t(i)] = lineEdit(dest, kNameIds[size_t(i)], kal::platform::fromCp1251(d.mC_Name));
        mp_Numbers[size_t(i)] = lineEdit(dest, kNumberIds[size_t(i)], QString::fromLatin1(d.mC_Phone));
        destGrid->addWidget(new QLabel(QStringLiteral("%1 Имя ").arg(i + 1), dest), 2 * i, 0);
        destGrid->addWidget(mp_Names[size_t(i)], 2 * i, 1);
        destGrid->addWidget(new QLabel(QStringLiteral("Номер телефона %1").arg(i + 1), dest), 2 * i, 2);
        destGrid->addWidget(mp_Numbers[size_t(i)], 2 * i, 3);
        destGrid->addWidget(mobile, 2 * i + 1, 1);
        destGrid->addWidget(gateway, 2 * i + 1, 3);
    }
    layout->addWidget(dest);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    kal::logic::AddHelpButton(buttons, IDC_HELP, 0x20000 + 2084);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTSMSSettingDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Checks all five numbers first and only then writes to m_Settings, so a refused entry changes
// nothing and the dialog stays open on the field at fault.
void CZNTSMSSettingDlg::accept()
{
    // Gateway, mobile and the three destinations, in this order.
    const std::array<QLineEdit*, 5> fields{mp_Gateway, mp_Mobile, mp_Numbers[0], mp_Numbers[1], mp_Numbers[2]};
    auto fail = [](QLineEdit* field, int message) {
        ShowMessage(unsigned(message), MessageIcon::None, MessageButtons::Ok);
        field->setFocus();
        field->selectAll();
    };
    std::array<QString, 5> numbers;
    for (size_t i = 0; i < fields.size(); ++i)
        numbers[i] = fields[i]->text();
    int failed = 0;
    // CheckSmsNumbers returns 0 when all is well, otherwise the message to show, and sets failed
    // to the position in the array. Position 2 is the first destination's number, so fields and
    // numbers must keep the same order.
    if (const int message = kal::display::CheckSmsNumbers(numbers, &failed))
        return fail(fields[size_t(failed)], message);

    m_Settings.mC_Gateway = mp_Gateway->text().trimmed().toLatin1();
    m_Settings.mC_MobileNo = mp_Mobile->text().trimmed().toLatin1();
    for (size_t i = 0; i < 3; ++i) {
        ZNTSmsDestination& d = m_Settings.mC_Dest[i];
        d.mC_Name = kal::platform::toCp1251(mp_Names[i]->text());
        d.mC_Phone = mp_Numbers[i]->text().trimmed().toLatin1();
        d.mi_Gateway = mp_Kinds[i]->checkedId() == 1 ? 1 : 0;
    }
    // The values, unit texts, period text and validity code all come from this one period. They
    // have to be written together, or the shown text and the code could disagree.
    const ZNTSmsPeriod p = mp_Period->mfC_GetPeriod();
    m_Settings.mi_HourWeekValue = p.a;
    m_Settings.mi_MinDayValue = p.b;
    m_Settings.mi_SliderPos = p.slider;
    m_Settings.mC_HourWeek = kal::display::HourWeekText(p.weeks);
    m_Settings.mC_MinDay = kal::display::MinDayText(p.days);
    m_Settings.mC_ValidPeriod = kal::display::PeriodText(p);
    m_Settings.mui_ValidVal = unsigned(kal::display::ValidityCode(p));
    QDialog::accept();
}
