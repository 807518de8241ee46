#include "online/phonecalldlg.h"

#include "model/droplistchoice.h"
#include "model/helpbutton.h"
#include "online/tapiline.h"
#include "platform/messageservice.h"
#include "platform/toolongmessage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

using kal::platform::MessageButtons;
using kal::platform::MessageIcon;
using kal::platform::ShowMessage;
namespace online = kal::online;

namespace {

QString trimEnd(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

QComboBox* makeCombo(const char* id, bool sorted, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(id));
    combo->setEditable(true);
    combo->setInsertPolicy(sorted ? QComboBox::InsertAlphabetically : QComboBox::NoInsert);
    return combo;
}

QPushButton* makeButton(const char* id, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(id));
    b->setAutoDefault(false);
    return b;
}

bool bookExists() { return QFile::exists(online::PhoneBookPath()); }

// Adds an entry to a phone book list without choosing it: a list without a
// selection stays without one, its edit showing what it showed.
void appendUnchosen(QComboBox* box, const QString& text)
{
    const bool chosen = box->currentIndex() >= 0;
    const QString shown = box->currentText();
    box->addItem(text);
    if (!chosen) {
        box->setCurrentIndex(-1);
        box->setEditText(shown);
    }
}

// Stops typing at `limit` characters. A longer text put in from outside (a
// preset, a phone book entry) stays whole, so OK can name the limit rather
// than dial a cut number; it can only be shortened by hand.
class PhoneCallTypingLimit : public QValidator {
public:
    PhoneCallTypingLimit(int limit, QObject* parent) : QValidator(parent), mi_Limit(limit) {}
    State validate(QString& input, int&) const override
    {
        return input.size() <= mi_Limit ? Acceptable : Invalid;
    }

private:
    int mi_Limit;
};

} // namespace

CZNTPhoneCallDlg::CZNTPhoneCallDlg(CZNTTapiLine& line, QWidget* parent) : QDialog(parent), mr_Line(line)
{
    setObjectName(QStringLiteral("IDD_1303"));
    setWindowTitle(QStringLiteral("Звонок по телефону"));
    mp_Name = makeCombo("IDC_8428", false, this);
    mp_Number = makeCombo("IDC_8429", false, this);
    mp_Modem = makeCombo("IDC_8230", true, this);
    mp_Speed = makeCombo("IDC_8234", false, this);
    kal::model::SelectOnlyWhenPicked(mp_Name);
    kal::model::SelectOnlyWhenPicked(mp_Number);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Имя соединения"), this), 0, 0);
    grid->addWidget(mp_Name, 1, 0);
    auto* numberLabel = new QLabel(QStringLiteral("Номер телефона"), this);
    numberLabel->setObjectName(QStringLiteral("IDC_1109"));
    grid->addWidget(numberLabel, 0, 1);
    grid->addWidget(mp_Number, 1, 1);
    auto* modemLabel = new QLabel(QStringLiteral("Имя модема "), this);
    modemLabel->setObjectName(QStringLiteral("IDC_1108"));
    grid->addWidget(modemLabel, 2, 0);
    grid->addWidget(mp_Modem, 3, 0);
    auto* speedLabel = new QLabel(QStringLiteral("Предельная скорость"), this);
    speedLabel->setObjectName(QStringLiteral("IDC_1110"));
    grid->addWidget(speedLabel, 2, 1);
    grid->addWidget(mp_Speed, 3, 1);
    auto* add = makeButton("IDC_8235", QStringLiteral("Добавить"), this);
    auto* remove = makeButton("IDC_8128", QStringLiteral("Удалить"), this);
    auto* properties = makeButton("IDC_8232", QStringLiteral("Свойство"), this);
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    mp_Ok = buttons->addButton(QDialogButtonBox::Ok);
    mp_Ok->setObjectName(QStringLiteral("IDOK"));
    mp_Ok->setDefault(true);
    buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("IDCANCEL"));
    kal::model::AddHelpButton(buttons, QStringLiteral("IDC_8231"), 0x20000 + 1303);
    buttons->addButton(add, QDialogButtonBox::ActionRole);
    buttons->addButton(remove, QDialogButtonBox::ActionRole);
    buttons->addButton(properties, QDialogButtonBox::ActionRole);
    grid->addWidget(buttons, 0, 2, 5, 1);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTPhoneCallDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &CZNTPhoneCallDlg::mf_OnAdd);
    connect(remove, &QPushButton::clicked, this, &CZNTPhoneCallDlg::mf_OnDelete);
    connect(properties, &QPushButton::clicked, this, &CZNTPhoneCallDlg::mf_OnProperties);

    connect(mp_Modem, &QComboBox::activated, this, &CZNTPhoneCallDlg::mf_OnModemChanged);
    connect(mp_Speed, &QComboBox::activated, this, [this] { mf_TakeValues(); });
    // Modem and speed are chosen from their lists only: typed text gives way
    // to the chosen item (the remembered value while none is chosen).
    const auto chooseOnly = [this](QComboBox* box, const QString* remembered) {
        connect(box, &QComboBox::editTextChanged, this, [box, remembered](const QString& text) {
            const QString chosen = box->currentIndex() >= 0 ? box->itemText(box->currentIndex()) : *remembered;
            if (text != chosen)
                box->setEditText(chosen);
        });
    };
    chooseOnly(mp_Modem, &mC_Modem);
    chooseOnly(mp_Speed, &mC_Speed);
    // The list the user changes first drives the other one, until the user
    // changes that one too.
    connect(mp_Name, &QComboBox::activated, this, [this](int index) {
        if (!mb_NumberFirst)
            mp_Number->setCurrentIndex(index);
        mb_NameFirst = true;
    });
    connect(mp_Number, &QComboBox::activated, this, [this](int index) {
        if (!mb_NameFirst)
            mp_Name->setCurrentIndex(index);
        mb_NumberFirst = true;
    });
}

QString CZNTPhoneCallDlg::mf_GetPhoneNumber() const { return trimEnd(mC_Number).left(kNumberMax); }
QString CZNTPhoneCallDlg::mf_GetConnectionName() const { return trimEnd(mC_Name).left(kNameMax); }
QString CZNTPhoneCallDlg::mf_GetMaxSpeed() const { return trimEnd(mC_Speed).left(9); }

int CZNTPhoneCallDlg::exec()
{
    if (!mfb_InitDialog())
        return result();
    return QDialog::exec();
}

// FALSE when the dialog ends before it is shown (result set).
bool CZNTPhoneCallDlg::mfb_InitDialog()
{
    if (!mr_Line.mfb_Initialize())
        return true;
    for (int i = 0; i < mr_Line.mfi_DeviceCount(); ++i)
        if (const QString name = mr_Line.mfC_GetLineName(i); !name.isEmpty())
            mp_Modem->addItem(name);
    mp_Modem->model()->sort(0);
    const QString presetSpeed = mC_Speed;
    if (mp_Modem->findText(mC_Modem, Qt::MatchExactly) < 0) {
        ShowMessage(32970);
        mr_Line.mfb_Shutdown();
        setResult(QDialog::Accepted);
        return false;
    }
    mp_Modem->setCurrentIndex(mp_Modem->findText(mC_Modem, Qt::MatchExactly));
    QString port;
    mr_Line.mfb_GetModemPort(mC_Modem, port);
    mC_Speed = presetSpeed;
    mf_FillSpeeds(presetSpeed.isEmpty());

    if (!bookExists())
        ShowMessage(61446);
    QFile book(online::PhoneBookPath());
    if (!book.open(QIODevice::ReadWrite)) {
        ShowMessage(61449);
        setResult(QDialog::Rejected);
        return false;
    }
    for (const ZNTPhoneEntry& e : online::ParsePhoneBook(book.readAll())) {
        appendUnchosen(mp_Name, e.name);
        appendUnchosen(mp_Number, e.number);
    }
    mp_Number->setValidator(new PhoneCallTypingLimit(kNumberMax, mp_Number));
    mp_Name->setValidator(new PhoneCallTypingLimit(kNameMax, mp_Name));
    mp_Number->setEditText(mC_Number);
    mp_Name->setEditText(mC_Name);
    return true;
}

// The speeds of the current modem, slowest at the top; the preset speed when
// it is one of them, else the one the modem suggests.
void CZNTPhoneCallDlg::mf_FillSpeeds(bool preselectOnly)
{
    QStringList speeds;
    QString preselected;
    mr_Line.mfb_GetSpeedList(speeds, preselected);
    const QSignalBlocker block(mp_Speed);
    mp_Speed->clear();
    for (const QString& s : speeds)
        mp_Speed->insertItem(0, s);
    int index = preselectOnly ? -1 : mp_Speed->findText(mC_Speed, Qt::MatchExactly);
    if (index < 0)
        index = mp_Speed->findText(preselected, Qt::MatchExactly);
    mp_Speed->setCurrentIndex(index);
    mC_Speed = index >= 0 ? mp_Speed->itemText(index) : QString();
    mp_Speed->setEditText(mC_Speed);
}

void CZNTPhoneCallDlg::mf_TakeValues()
{
    mC_Modem = mp_Modem->currentText();
    mC_Speed = mp_Speed->currentText();
    mC_Name = mp_Name->currentText();
    mC_Number = mp_Number->currentText();
}

void CZNTPhoneCallDlg::mf_OnModemChanged()
{
    const QString chosen = mp_Modem->currentText();
    if (chosen == mC_Modem)
        return;
    mC_Modem = chosen;
    QString port;
    if (mr_Line.mfb_GetModemPort(chosen, port) && mfn_StorePort)
        mfn_StorePort(port);
    mf_FillSpeeds(true);
    mf_TakeValues();
}

void CZNTPhoneCallDlg::mf_OnProperties()
{
    if (mr_Line.mfb_CheckLineUsable(mC_Modem) && mfn_DialingProperties)
        mfn_DialingProperties(this);
}

// The book's entries, read with the file created when missing. FALSE (after
// its message) when the file cannot be opened.
bool CZNTPhoneCallDlg::mfb_OpenPhoneBook(std::vector<ZNTPhoneEntry>& entries, bool& complete)
{
    if (!bookExists())
        ShowMessage(61446);
    QFile book(online::PhoneBookPath());
    if (!book.open(QIODevice::ReadWrite)) {
        ShowMessage(61449);
        return false;
    }
    entries = online::ParsePhoneBook(book.readAll(), &complete);
    return true;
}

// The new entry goes at the end of the book; every line already there stays
// as it is, the user's own included.
void CZNTPhoneCallDlg::mf_AddEntry(const ZNTPhoneEntry& entry)
{
    QFile book(online::PhoneBookPath());
    if (!book.open(QIODevice::ReadWrite)) {
        ShowMessage(61449);
        return;
    }
    QByteArray line = online::PhoneBookLine(mp_Number->count() + 1, entry);
    const QByteArray before = book.readAll();
    if (!before.isEmpty() && !before.endsWith('\n'))
        line.prepend('\n'); // a last line without its newline must not run into the new one
    if (!book.seek(book.size()) || book.write(line) != line.size()) {
        ShowMessage(61449);
        return;
    }
    appendUnchosen(mp_Name, entry.name);
    appendUnchosen(mp_Number, entry.number);
}

void CZNTPhoneCallDlg::mf_OnAdd()
{
    mf_TakeValues();
    const ZNTPhoneEntry entry{mC_Name, trimEnd(mC_Number)};
    std::vector<ZNTPhoneEntry> entries;
    bool complete = true;
    if (!mfb_OpenPhoneBook(entries, complete))
        return;
    if (online::FindPhoneEntry(entries, entry.name, entry.number) >= 0) {
        ShowMessage(61448);
        return;
    }
    if (complete) // an entry behind a damaged line could never be read
        mf_AddEntry(entry);
}

void CZNTPhoneCallDlg::mf_OnDelete()
{
    // Only an entry the user chose from a list goes. One index out of both
    // lists, so that entry i stays item i in each.
    const int index = mp_Name->currentIndex() >= 0 ? mp_Name->currentIndex() : mp_Number->currentIndex();
    if (index < 0 || index >= mp_Name->count() || index >= mp_Number->count())
        return;
    // Nothing is chosen once it has gone, and the edits keep showing it, so
    // that a second Delete takes nothing the user did not choose.
    kal::model::DropSelection(mp_Name);
    kal::model::DropSelection(mp_Number);
    mp_Name->removeItem(index);
    mp_Number->removeItem(index);
    std::vector<ZNTPhoneEntry> entries;
    for (int i = 0; i < mp_Number->count(); ++i)
        entries.push_back({mp_Name->itemText(i), mp_Number->itemText(i)});
    if (!bookExists())
        ShowMessage(61446);
    QFile book(online::PhoneBookPath());
    if (!book.open(QIODevice::WriteOnly | QIODevice::Truncate) || book.write(online::FormatPhoneBook(entries)) < 0)
        ShowMessage(61449);
}

void CZNTPhoneCallDlg::accept()
{
    mf_TakeValues();
    for (auto [text, limit] : {std::pair{mC_Number, kNumberMax}, std::pair{mC_Name, kNameMax}})
        if (text.size() > limit) {
            kal::platform::ShowTooLong(limit, MessageIcon::Error);
            return;
        }
    mC_Number = trimEnd(mC_Number);
    if (mC_Number.isEmpty()) {
        ShowMessage(32983, MessageIcon::Information);
        return;
    }
    if (!mr_Line.mfb_TranslateAddress(mC_Modem, mC_Number))
        return;
    mp_Ok->setEnabled(false);
    if (!mr_Line.mfb_Dial(mC_Modem, mC_Number, mC_Speed.toUInt()))
        mr_Line.mfb_HangUp();
    std::vector<ZNTPhoneEntry> entries;
    bool complete = true;
    if (!mfb_OpenPhoneBook(entries, complete)) {
        mp_Ok->setEnabled(true);
        return;
    }
    if (online::FindPhoneEntry(entries, mC_Name, mC_Number) >= 0) {
        QDialog::accept();
        return;
    }
    if (!complete)
        return; // the search stopped at a damaged line: nothing to offer; the call goes on
    switch (ShowMessage(61447, MessageIcon::Question, MessageButtons::YesNoCancel)) {
    case kal::platform::IdYes:
        mf_AddEntry({mC_Name, mC_Number});
        QDialog::accept();
        break;
    case kal::platform::IdNo:
        QDialog::accept();
        break;
    default:
        mp_Ok->setEnabled(true); // the dialog stays open while the call goes on
    }
}
