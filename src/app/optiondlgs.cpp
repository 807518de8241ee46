/*
 * Runs the dialogs for the display language, the menu key combination and the radio clock of the
 * open program. Each constructor fills its controls from the document, and accept() writes them
 * back through StoreSetting, which marks the document modified only on a real change. Without a
 * document the dialogs show defaults and store nothing. The radio clock dialog also checks its
 * offset before most actions, and it can send its settings straight to the controller, undoing
 * them in the document if that fails.
 */
#include "app/optiondlgs.h"

#include "blocks/logic/onlinechange.h"
#include "model/fbddoc.h"
#include "model/helpbutton.h"
#include "model/services.h"
#include "model/typinglimit.h"
#include "platform/controlname.h"
#include "platform/messageservice.h"
#include "platform/missingservice.h"
#include "platform/strings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

using kal::platform::controlName;

namespace {

QDialogButtonBox* standardButtons(QDialog* dlg, int helpContext)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отменить"));
    kal::model::AddHelpButton(buttons, controlName(8130), helpContext);
    // QDialog::accept is virtual, so the OK button reaches the accept() override of the dialog at
    // hand and its settings get stored.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return buttons;
}

// These settings travel with the program: a changed one marks it modified,
// so closing it asks before the change is lost.
template <class T>
void StoreSetting(CFBDDoc& doc, T& setting, T value)
{
    // Pressing OK without a change must not mark the program modified, or closing it would ask for
    // nothing.
    if (setting == value)
        return;
    setting = value;
    doc.SetModifiedFlag();
}

} // namespace

// ---------------------------------------------------------------- language

CZNTLanguageDlg::CZNTLanguageDlg(CFBDDoc* doc, QWidget* parent) : QDialog(parent), mp_Doc(doc)
{
    setObjectName(QStringLiteral("IDD_2095"));
    setWindowTitle(QStringLiteral("Язык"));
    const int stored = doc ? doc->mi_DisplayLanguage : 0;
    // Only 0 to 6 have a radio button. Any other stored number, such as 9, falls back to 0, since
    // looking up its button below would give null.
    mi_Language = stored >= 0 && stored <= 6 ? stored : 0;
    auto* box = new QGroupBox(QStringLiteral("Выберите язык индикации на системе управления:"), this);
    auto* column = new QVBoxLayout(box);
    mp_Group = new QButtonGroup(this);
    const std::pair<int, const char16_t*> languages[] = {{8587, u"Английский"}, {8589, u"Немецкий"}, {8590, u"Французский"},
                                                         {8591, u"Итальянский"}, {8592, u"Испанский"}, {8593, u"Шведский"},
                                                         {8594, u"Русский"}};
    // The position in the table is the number stored in the program: the first entry is 0, the
    // last is 6. Reordering the entries would change the meaning of programs already saved.
    int value = 0;
    for (auto [id, text] : languages) {
        auto* radio = new QRadioButton(QString::fromUtf16(text), box);
        radio->setObjectName(controlName(id));
        mp_Group->addButton(radio, value++);
        column->addWidget(radio);
    }
    mp_Group->button(mi_Language)->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(standardButtons(this, 133167));
}

void CZNTLanguageDlg::accept()
{
    mi_Language = mp_Group->checkedId();
    if (mp_Doc)
        StoreSetting(*mp_Doc, mp_Doc->mi_DisplayLanguage, mi_Language);
    QDialog::accept();
}

// ---------------------------------------------------------------- menu keys

CZNTMenuKeyDlg::CZNTMenuKeyDlg(CFBDDoc* doc, QWidget* parent) : QDialog(parent), mp_Doc(doc)
{
    setObjectName(QStringLiteral("IDD_2062"));
    setWindowTitle(QStringLiteral("Клавиши вызова меню"));
    auto* box = new QGroupBox(QStringLiteral("Комбинация клавиш для вызова главного меню системы управления"), this);
    mp_EscOk = new QCheckBox(QStringLiteral("Используйте клавиши ESC+OK"), box);
    mp_EscOk->setObjectName(controlName(8591));
    mp_EscOk->setChecked(doc && doc->mi_MenuKeys != 0);
    (new QVBoxLayout(box))->addWidget(mp_EscOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(standardButtons(this, 133134));
}

void CZNTMenuKeyDlg::accept()
{
    // The setting is written back as 1 or 0 only. A stored 2 shows as checked, so OK turns it into
    // 1 and marks the program modified.
    if (mp_Doc)
        StoreSetting(*mp_Doc, mp_Doc->mi_MenuKeys, mp_EscOk->isChecked() ? 1 : 0);
    QDialog::accept();
}

// ---------------------------------------------------------------- radio clock

CZNTRadioClockDlg::CZNTRadioClockDlg(CFBDDoc* doc, QWidget* parent) : QDialog(parent), mp_Doc(doc)
{
    setObjectName(QStringLiteral("IDD_2094"));
    setWindowTitle(QStringLiteral("Радио часы "));
    mp_Dcf77 = new QCheckBox(QStringLiteral("Использовать DCF77"), this);
    mp_Dcf77->setObjectName(controlName(8582));
    mp_Input = new QComboBox(this);
    mp_Input->setObjectName(controlName(8488));
    // The list index, 0 to 7, is what the document stores, one less than the number shown: index 3
    // reads I04.
    for (int n = 1; n <= 8; ++n)
        mp_Input->addItem(QStringLiteral("I%1").arg(n, 2, 10, QLatin1Char('0')));
    mp_Offset = new QLineEdit(this);
    mp_Offset->setObjectName(controlName(8011));
    // Five characters are just enough for the longest offset in the range, -23.5.
    kal::model::LimitTyping(mp_Offset, 5);
    mp_Spin = new CZNTSpinArrows(this);
    mp_Spin->setObjectName(controlName(8012));
    mp_Spin->setFixedWidth(18);
    mp_Spin->mfn_Step = [this](int steps) { OnSpin(steps); };
    auto* write = new QPushButton(QStringLiteral("Запись а еонтроллер"), this);
    write->setObjectName(controlName(8193));

    // With DCF77 off the stored input and offset are ignored, and the fields start at I01 and 0.0.
    const bool on = doc && doc->mb_UseDCF77 != 0;
    const double offset = on ? doc->md_RadioClockOffset : 0.0;
    mi_LastInput = on ? std::clamp(doc->mi_AntennaInput, 0, 7) : 0;
    mp_Dcf77->setChecked(on);
    mp_Input->setCurrentIndex(mi_LastInput);
    kal::model::SetWholeText(mp_Offset, QString::number(offset, 'f', 1));
    mf_EnableFields(on);

    auto* offsetRow = new QHBoxLayout;
    offsetRow->addWidget(mp_Offset);
    offsetRow->addWidget(mp_Spin);
    offsetRow->addWidget(new QLabel(QStringLiteral("(от -23.5 до 23.5)"), this));
    auto* form = new QFormLayout;
    form->addRow(mp_Dcf77);
    form->addRow(QStringLiteral("Вход для сигнала антенны"), mp_Input);
    form->addRow(QStringLiteral("Получасовое расхождение во времени "), offsetRow);
    form->addRow(write);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(standardButtons(this, 133166));

    // Connected only after the fields are filled; otherwise setting the initial values would
    // already run the handlers and their offset check.
    connect(mp_Dcf77, &QCheckBox::toggled, this, &CZNTRadioClockDlg::OnDcf77Toggled);
    connect(mp_Input, &QComboBox::currentIndexChanged, this, &CZNTRadioClockDlg::OnInputChanged);
    connect(write, &QPushButton::clicked, this, &CZNTRadioClockDlg::OnWriteToController);
}

// Accepts whole and half hours only. The first test rejects more than one decimal: 1.25 does not
// survive rounding to one place. The second wants the tenths divisible by 5: 1.5 gives 15 and
// passes, 1.3 gives 13 and fails. Negative values work alike, as -15 % 5 is 0 too.
bool CZNTRadioClockDlg::mfb_IsValidOffset(double offset)
{
    const double shown = QString::number(offset, 'f', 1).toDouble();
    return shown == offset && int(offset * 10) % 5 == 0;
}

// Reads the offset field and reports whether the caller may go on. Text that is not a number reads
// as 0. A value beyond the limit is replaced in the field by the limit with the same sign and
// reported as Clamped, without a message. Callers proceed on Valid alone, so the user sees the
// corrected value first and has to repeat the action.
CZNTRadioClockDlg::Check CZNTRadioClockDlg::mfe_CheckOffset(double& offset)
{
    offset = mp_Offset->text().trimmed().toDouble();
    if (std::fabs(offset) > kMaxOffset) {
        offset = std::copysign(kMaxOffset, offset);
        kal::model::SetWholeText(mp_Offset, QString::number(offset, 'f', 1));
        return Check::Clamped;
    }
    if (!mfb_IsValidOffset(offset)) {
        kal::platform::ShowMessage(61958);
        mp_Offset->setFocus();
        mp_Offset->selectAll();
        return Check::Invalid;
    }
    return Check::Valid;
}

void CZNTRadioClockDlg::mf_EnableFields(bool on)
{
    mp_Input->setEnabled(on);
    mp_Offset->setEnabled(on);
    mp_Spin->setEnabled(on);
}

void CZNTRadioClockDlg::OnSpin(int steps)
{
    double offset = 0;
    if (mfe_CheckOffset(offset) != Check::Valid || steps == 0)
        return;
    // Only the sign of steps counts, so each call moves by half an hour: 1.5 becomes 2.0 even for
    // three steps. At either limit the value stays put.
    offset = std::clamp(offset + (steps > 0 ? 0.5 : -0.5), -kMaxOffset, kMaxOffset);
    kal::model::SetWholeText(mp_Offset, QString::number(offset, 'f', 1));
}

void CZNTRadioClockDlg::OnDcf77Toggled(bool on)
{
    if (on) {
        mf_EnableFields(true);
        return;
    }
    // The fields may be switched off only with a valid offset in them. The box has already changed
    // when this runs, so a refusal checks it again, with its signals blocked to keep this handler
    // from being called a second time.
    double offset = 0;
    if (mfe_CheckOffset(offset) != Check::Valid) {
        const QSignalBlocker quiet(mp_Dcf77);
        mp_Dcf77->setChecked(true);
        return;
    }
    mf_EnableFields(false);
}

void CZNTRadioClockDlg::OnInputChanged(int index)
{
    double offset = 0;
    if (mfe_CheckOffset(offset) != Check::Valid) {
        const QSignalBlocker quiet(mp_Input);
        // The combo box has already moved on, so a refused change goes back to the last accepted
        // index. Blocking its signals keeps that from starting another check.
        mp_Input->setCurrentIndex(mi_LastInput);
        return;
    }
    mi_LastInput = index;
}

// With DCF77 off nothing of the clock is kept; otherwise the offset must be
// a valid one within the range.
bool CZNTRadioClockDlg::mfb_ReadyToStore(double& offset)
{
    // Offset text that would be refused does not matter here, as it is overwritten with 0.0. The
    // return to the first input is made with signals blocked so that OnInputChanged does not run.
    if (!mp_Dcf77->isChecked()) {
        offset = 0;
        mp_Offset->setText(QStringLiteral("0.0"));
        const QSignalBlocker quiet(mp_Input);
        mp_Input->setCurrentIndex(0);
        return true;
    }
    return mfe_CheckOffset(offset) == Check::Valid;
}

// Needs a document; both callers test mp_Doc first. After mfb_ReadyToStore with DCF77 off, this
// writes zero to all three settings.
void CZNTRadioClockDlg::mf_Store(double offset)
{
    StoreSetting(*mp_Doc, mp_Doc->mb_UseDCF77, mp_Dcf77->isChecked() ? 1 : 0);
    StoreSetting(*mp_Doc, mp_Doc->mi_AntennaInput, mp_Input->currentIndex());
    StoreSetting(*mp_Doc, mp_Doc->md_RadioClockOffset, offset);
}

void CZNTRadioClockDlg::accept()
{
    double offset = 0;
    // A refused or clamped offset keeps the dialog open for another try.
    if (!mfb_ReadyToStore(offset))
        return;
    if (mp_Doc)
        mf_Store(offset);
    QDialog::accept();
}

void CZNTRadioClockDlg::OnWriteToController()
{
    double offset = 0;
    if (!mfb_ReadyToStore(offset) || !mp_Doc)
        return;
    // The old settings and the modified state are taken before mf_Store changes them, so that a
    // failed transfer can be undone.
    const int savedUse = mp_Doc->mb_UseDCF77, savedInput = mp_Doc->mi_AntennaInput;
    const double savedOffset = mp_Doc->md_RadioClockOffset;
    const CZNTDoc::ModifiedState savedModified = mp_Doc->mfC_GetModifiedState();
    // The link is handed the document, not the fields, so the new settings have to be in it before
    // the transfer.
    mf_Store(offset);
    // The program's link writes the settings into the controller's program.
    CZNTOnlineLinkService* link = kal::platform::RequireService(mp_Doc->mfr_Services().mp_OnlineLink, "online link");
    if (link && link->mfb_WriteRadioClockToCntr(*mp_Doc)) {
        mp_Doc->mf_ShowTimedMessage(kal::platform::LoadString(13173));
        // Calls the base class directly, as the settings are already stored and this class's
        // accept() would check and store them again.
        QDialog::accept();
        return;
    }
    // Reached when the link is absent or the transfer fails. The values are assigned directly
    // because StoreSetting would set the modified flag; the saved state then also clears away what
    // mf_Store did to it, and the dialog closes as if cancelled.
    mp_Doc->mb_UseDCF77 = savedUse;
    mp_Doc->mi_AntennaInput = savedInput;
    mp_Doc->md_RadioClockOffset = savedOffset;
    mp_Doc->mf_RestoreModifiedState(savedModified);
    QDialog::reject();
}
