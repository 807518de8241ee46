/*
 * Lets the user choose what is attached to the controller's serial port and edit the settings of
 * that choice. Each kind has a step method that enables its fields and loads them from the
 * document; the model names and their initialisation commands come from two model files, one for
 * dial-up and one for GSM modems. Models, commands and formats go into the document as they are
 * chosen, while the kind itself is stored only by accept. mfb_Run therefore copies the document's
 * settings right after the dialog is built, so that a cancelled run can return them.
 */
#include "online/gsmserialcomdlg.h"

#include "model/fbddoc.h"
#include "model/filemessages.h"
#include "model/helpbutton.h"
#include "online/gsmformat.h"
#include "online/modeminitdlgs.h"
#include "platform/codepage.h"
#include "platform/messageservice.h"
#include "platform/strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <functional>

using kal::online::CZNTModelFile;
using kal::platform::LoadString;
using kal::platform::MessageIcon;
using kal::platform::ShowMessage;

namespace {

// The document stores positions in these lists, so their order matters: 9600 is index 0 for GSM
// and 5 for another device. ComFormatWord looks the texts up in lists of its own, which have to
// match these.
const QStringList kGSMRates{"9600", "19200"};
const QStringList kOtherRates{"300", "600", "1200", "2400", "4800", "9600", "19200"};
constexpr int kPinMin = 4, kPinMax = 8;

QComboBox* makeList(const char* id, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(id));
    return list;
}

// A model list: its file is read again whenever its drop-down opens, so a
// model added to the file meanwhile can be chosen.
class ZNTReloadingModelList : public QComboBox {
public:
    ZNTReloadingModelList(const char* id, QWidget* parent, std::function<void()> reload)
        : QComboBox(parent), mfn_Reload(std::move(reload))
    {
        setObjectName(QLatin1String(id));
    }
    void showPopup() override
    {
        // The file is read before the popup opens, so the popup already shows the new names.
        mfn_Reload();
        QComboBox::showPopup();
    }

private:
    std::function<void()> mfn_Reload;
};

// A negative index means that nothing has been chosen yet.
int orDefault(int index, int fallback) { return index < 0 ? fallback : index; }

} // namespace

CZNTGSMSerialComDlg::CZNTGSMSerialComDlg(CFBDDoc& doc, QWidget* parent) : QDialog(parent), mr_Doc(doc)
{
    mf_Build();
    // The lists start with the built-in models; the files replace them.
    mp_ModemList->addItems(CZNTModelFile::mfC_DefaultNames(kal::online::ModelFileKind::Modem));
    mp_GSMList->addItems(CZNTModelFile::mfC_DefaultNames(kal::online::ModelFileKind::GSM));
    mp_DataBits->addItems({"7", "8"});
    mp_Parity->addItems({LoadString(61898), LoadString(61923), LoadString(61924)});
    mp_StopBits->addItems({"1", "2"});
    // A combo box selects its first item when items are added to an empty list, so the selection
    // is taken back here. The rates are filled in later by mf_SelectFormat.
    for (QComboBox* list : {mp_DataBits, mp_Parity, mp_StopBits, mp_Baud})
        list->setCurrentIndex(-1);

    const bool firstSeries = mr_Doc.mfi_Series() == 0;
    // The first series goes to the modem step whatever selection the document holds. A selection
    // outside the known kinds is treated as not used.
    switch (firstSeries ? int(Modem) : mr_Doc.mf_GetSelection()) {
    case Modem: mf_ModemStep(); break;
    case GSM: mf_GSMStep(); break;
    case Other: mf_OtherStep(); break;
    default: mf_NotUsedStep(); break;
    }
    if (firstSeries) // only a dial-up modem fits the first series
        for (QWidget* w : std::initializer_list<QWidget*>{mp_Radio[NotUsed], mp_Radio[GSM], mp_Radio[Other]})
            w->setEnabled(false);
}

void CZNTGSMSerialComDlg::mf_Build()
{
    setObjectName(QStringLiteral("IDD_2044"));
    setWindowTitle(QStringLiteral("GSM Последовательная передача данных"));
    static constexpr const char* kRadioIds[] = {"IDC_8459", "IDC_8460", "IDC_8461", "IDC_8466"};
    const QString radioTexts[] = {QStringLiteral("Не использовать"), QStringLiteral("Модем"), QStringLiteral("GSM"),
                                  QStringLiteral("Другой")};
    auto* modemBox = new QGroupBox(QStringLiteral("Модем"), this);
    modemBox->setObjectName(QStringLiteral("IDC_8480"));
    auto* modemGrid = new QGridLayout(modemBox);
    for (int i = 0; i < 4; ++i) {
        // Radio button i stands for kind i; mf_SetKind relies on that when it checks the button
        // whose index equals the kind.
        mp_Radio[i] = new QRadioButton(radioTexts[i], modemBox);
        mp_Radio[i]->setObjectName(QLatin1String(kRadioIds[i]));
        modemGrid->addWidget(mp_Radio[i], i, 0);
    }
    // The lambda captures the dialog and reads mp_ModemList only when the popup opens, by which
    // time the member has been assigned.
    mp_ModemList = new ZNTReloadingModelList("IDC_8462", modemBox, [this] { mfi_LoadList(mC_ModemFile, mp_ModemList); });
    mp_GSMList = new ZNTReloadingModelList("IDC_8463", modemBox, [this] { mfi_LoadList(mC_GSMFile, mp_GSMList); });
    modemGrid->addWidget(mp_ModemList, 1, 1);
    modemGrid->addWidget(mp_GSMList, 2, 1);
    mp_Init = new QPushButton(QStringLiteral("Инициализировать модем..."), modemBox);
    mp_Init->setObjectName(QStringLiteral("IDC_8465"));
    // Keeps Enter in another field from pressing this button.
    mp_Init->setAutoDefault(false);
    modemGrid->addWidget(mp_Init, 3, 1);
    auto* pinLabel = new QLabel(QStringLiteral("Пин код"), modemBox);
    pinLabel->setObjectName(QStringLiteral("IDC_8474"));
    mp_Pin = new QLineEdit(modemBox);
    mp_Pin->setObjectName(QStringLiteral("IDC_8473"));
    mp_Pin->setEchoMode(QLineEdit::Password); // a SIM PIN is not shown
    // The pattern admits digits only and also an empty text; the length is checked apart from it,
    // in mfb_PinLengthOk.
    mp_Pin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), mp_Pin));
    // Leaving the edit reaches eventFilter this way, which starts the length check.
    mp_Pin->installEventFilter(this);
    mp_Remote = new QCheckBox(QStringLiteral("Удаленный доступ"), modemBox);
    mp_Remote->setObjectName(QStringLiteral("IDC_8472"));
    mp_PinInQuotes = new QCheckBox(QStringLiteral("Пин код в кавычках"), modemBox);
    mp_PinInQuotes->setObjectName(QStringLiteral("IDC_8481"));
    modemGrid->addWidget(pinLabel, 4, 0);
    modemGrid->addWidget(mp_Pin, 4, 1);
    modemGrid->addWidget(mp_Remote, 5, 0);
    modemGrid->addWidget(mp_PinInQuotes, 5, 1);

    auto* formatBox = new QGroupBox(QStringLiteral("Формат даты"), this);
    formatBox->setObjectName(QStringLiteral("IDC_8475"));
    auto* formatGrid = new QGridLayout(formatBox);
    mp_DataBits = makeList("IDC_8467", formatBox);
    mp_Parity = makeList("IDC_8468", formatBox);
    mp_StopBits = makeList("IDC_8469", formatBox);
    mp_Baud = makeList("IDC_8470", formatBox);
    const std::pair<const char*, QString> labels[] = {{"IDC_8476", QStringLiteral("Информационный разряд")},
                                                      {"IDC_8477", QStringLiteral("Четность")},
                                                      {"IDC_8478", QStringLiteral("Стоповый бит")},
                                                      {"IDC_8479", QStringLiteral("Скорость в бодах")}};
    QComboBox* lists[] = {mp_DataBits, mp_Parity, mp_StopBits, mp_Baud};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(labels[i].second, formatBox);
        label->setObjectName(QLatin1String(labels[i].first));
        formatGrid->addWidget(label, 0, i);
        formatGrid->addWidget(lists[i], 1, i);
        // activated comes only from a choice by the user, not from setCurrentIndex, so the steps
        // can set the lists without running mf_OnFormat. The list pointer is copied into the
        // lambda because `lists` is a local array.
        connect(lists[i], &QComboBox::activated, this, [this, list = lists[i]] { mf_OnFormat(list); });
    }

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("IDCANCEL"));
    kal::model::AddHelpButton(buttons, QStringLiteral("IDC_8130"), 0x20000 + 2044);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTGSMSerialComDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QGridLayout(this);
    layout->addWidget(modemBox, 0, 0);
    layout->addWidget(formatBox, 1, 0);
    layout->addWidget(buttons, 2, 0);

    // clicked is not emitted by setChecked, so mf_SetKind can check a button without starting its
    // step again.
    connect(mp_Radio[NotUsed], &QRadioButton::clicked, this, &CZNTGSMSerialComDlg::mf_NotUsedStep);
    connect(mp_Radio[Modem], &QRadioButton::clicked, this, &CZNTGSMSerialComDlg::mf_ModemStep);
    connect(mp_Radio[GSM], &QRadioButton::clicked, this, &CZNTGSMSerialComDlg::mf_GSMStep);
    connect(mp_Radio[Other], &QRadioButton::clicked, this, &CZNTGSMSerialComDlg::mf_OtherStep);
    connect(mp_ModemList, &QComboBox::activated, this, &CZNTGSMSerialComDlg::mf_OnModemModel);
    connect(mp_GSMList, &QComboBox::activated, this, &CZNTGSMSerialComDlg::mf_OnGSMModel);
    connect(mp_Init, &QPushButton::clicked, this, &CZNTGSMSerialComDlg::mf_OnInitialise);
    // The warning leaves the PIN empty; whatever is typed after it is a new
    // PIN, checked again when the edit is left.
    connect(mp_Pin, &QLineEdit::textChanged, this, [this] { mb_PinWarned = false; });
    connect(mp_Remote, &QCheckBox::clicked, this, [this](bool on) { mr_Doc.mb_RemoteAccess = on ? 1 : 0; });
    connect(mp_PinInQuotes, &QCheckBox::clicked, this, [this](bool on) { mr_Doc.mb_PinInQuotes = on ? 1 : 0; });
}

void CZNTGSMSerialComDlg::mf_SetKind(int kind)
{
    mi_Kind = kind;
    for (int i = 0; i < 4; ++i)
        mp_Radio[i]->setChecked(i == kind);
}

void CZNTGSMSerialComDlg::mf_Enable(bool modemList, bool gsmList, bool init, bool gsmFields)
{
    mp_ModemList->setEnabled(modemList);
    mp_GSMList->setEnabled(gsmList);
    mp_Init->setEnabled(init);
    // The PIN, its two check boxes and the four format lists are switched together by the last
    // flag.
    for (QWidget* w : std::initializer_list<QWidget*>{mp_Pin, mp_Remote, mp_PinInQuotes, mp_DataBits, mp_Parity, mp_StopBits, mp_Baud})
        w->setEnabled(gsmFields);
}

// Empties the fields without writing to the document, so returning to another kind in the same
// dialog finds its settings again.
void CZNTGSMSerialComDlg::mf_NotUsedStep()
{
    mf_SetKind(NotUsed);
    mf_Enable(false, false, false, false);
    for (QComboBox* list : {mp_ModemList, mp_GSMList, mp_DataBits, mp_Parity, mp_StopBits, mp_Baud})
        list->setCurrentIndex(-1);
    mp_Pin->clear();
    mp_Remote->setChecked(false);
    mp_PinInQuotes->setChecked(false);
}

void CZNTGSMSerialComDlg::mf_ModemStep()
{
    mf_SetKind(Modem);
    mf_Enable(true, false, true, false);
    const int model = orDefault(mr_Doc.mi_ModemModel, 0);
    mi_ModemDelay = mr_Doc.mfi_GetModemDelay();
    for (QComboBox* list : {mp_DataBits, mp_Parity, mp_StopBits, mp_Baud, mp_GSMList})
        list->setCurrentIndex(-1);
    mp_Pin->clear();
    mp_Remote->setChecked(false);
    mp_PinInQuotes->setChecked(false);
    // Set before the reading so that mfi_LoadList sees the model as the selected one, and again
    // after it. If the list has three built-in names and the document says model 5, this call
    // selects nothing, but the second finds the model once the file has supplied six names or
    // more. A model beyond the file's list becomes 0.
    mp_ModemList->setCurrentIndex(model);
    mfi_LoadList(mC_ModemFile, mp_ModemList);
    mp_ModemList->setCurrentIndex(model < mp_ModemList->count() ? model : 0);
    // A command that came with the program, not from the file, goes into
    // the chosen model's line.
    if (mr_Doc.mb_CustomModemStr) {
        // Cleared as the command is moved, so that running this step again does not write it over
        // the model's line a second time.
        mr_Doc.mb_CustomModemStr = 0;
        mC_ModemCommand = mr_Doc.mfC_GetModemInitStr();
        mf_SaveModelLine(mC_ModemFile, mp_ModemList, mC_ModemCommand);
    }
    // Ends as if the user had picked the model: its command is taken from the file into the
    // document and its index is stored.
    mf_OnModemModel();
}

// Loads the four format lists, replacing unset values by 8 data bits (index 1), 1 stop bit and the
// first parity entry. A rate index outside `rates` leaves the rate unselected. The stop bits come
// before the parity in the parameters, and both are plain ints, so the compiler does not notice a
// swap.
void CZNTGSMSerialComDlg::mf_SelectFormat(int dataBits, int stopBits, int parity, int baud, const QStringList& rates)
{
    // The rates are filled in anew because GSM offers two and another device seven.
    mp_Baud->clear();
    mp_Baud->addItems(rates);
    mp_DataBits->setCurrentIndex(orDefault(dataBits, 1));
    mp_StopBits->setCurrentIndex(orDefault(stopBits, 0));
    mp_Parity->setCurrentIndex(orDefault(parity, 0));
    mp_Baud->setCurrentIndex(baud >= 0 && baud < rates.size() ? baud : -1);
}

void CZNTGSMSerialComDlg::mf_GSMStep()
{
    mf_SetKind(GSM);
    mf_Enable(false, true, true, true);
    mp_ModemList->setCurrentIndex(-1);
    // Blanks around the stored PIN are dropped, since they would count towards its length.
    mp_Pin->setText(kal::platform::fromCp1251(mr_Doc.mC_PinCode.trimmed()));
    mi_GSMDelay = mr_Doc.mfi_GetGSMDelay();
    mp_Remote->setChecked(mr_Doc.mfb_RemoteAccess());
    mp_PinInQuotes->setChecked(mr_Doc.mb_PinInQuotes != 0);
    const int model = orDefault(mr_Doc.mi_GSMModel, 0);
    // An unset GSM rate becomes index 0, which is 9600.
    mf_SelectFormat(mr_Doc.mi_DataBits, mr_Doc.mi_StopBits, mr_Doc.mi_Parity, orDefault(mr_Doc.mi_ModemBaud, 0), kGSMRates);
    mp_GSMList->setCurrentIndex(model);
    mfi_LoadList(mC_GSMFile, mp_GSMList);
    mp_GSMList->setCurrentIndex(model < mp_GSMList->count() ? model : 0);
    if (mr_Doc.mb_CustomGSMStr) {
        mr_Doc.mb_CustomGSMStr = 0;
        mC_GSMCommand = mr_Doc.mfC_GetGSMInitStr();
        mf_SaveModelLine(mC_GSMFile, mp_GSMList, mC_GSMCommand);
    }
    // Besides taking the model's command this passes the four format lists through mf_OnFormat,
    // which stores the defaults chosen above in the document.
    mf_OnGSMModel();
}

void CZNTGSMSerialComDlg::mf_OtherStep()
{
    mf_SetKind(Other);
    mf_Enable(false, false, false, false);
    mp_ModemList->setCurrentIndex(-1);
    mp_Pin->clear();
    // An unset rate becomes index 5 of kOtherRates, which is 9600.
    mf_SelectFormat(mr_Doc.mi_DataBits, mr_Doc.mi_StopBits, mr_Doc.mi_Parity, orDefault(mr_Doc.mi_OtherBaud, 5), kOtherRates);
    mp_Remote->setChecked(false);
    mp_PinInQuotes->setChecked(false);
}

// Reads the model file into the list; 0 when it cannot be used and the
// user keeps it.
int CZNTGSMSerialComDlg::mfi_LoadList(CZNTModelFile& file, QComboBox* list)
{
    // Remembered now, because clear() below loses the selection.
    const int selected = list->currentIndex();
    CZNTModelFile::ReadResult read = CZNTModelFile::ReadResult::Read;
    const bool usable = kal::online::CheckModelFile(file, true, &read);
    // Clearing and refilling moves the current index; blocking the list's signals keeps these
    // passing states from being reported.
    const QSignalBlocker block(list);
    // A file that could not be opened has told the list nothing: it keeps
    // its models, so the chosen one is not lost.
    if (!usable && read == CZNTModelFile::ReadResult::NotFound) {
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
        return 0;
    }
    list->clear();
    list->addItems(file.mfC_Names());
    // The selection is kept by position, not by name: after a usable reading index 2 stays 2 in a
    // list of four and becomes 0 in a list of two. A file that was read but is not usable also
    // leads to index 0.
    list->setCurrentIndex(usable && selected >= 0 && selected < list->count() ? selected : 0);
    return usable ? 1 : 0;
}

void CZNTGSMSerialComDlg::mf_OnModemModel()
{
    // Taken before the reading, since mfi_LoadList may move the selection to 0; the index is put
    // back afterwards if the list still reaches that far.
    const int n = mp_ModemList->currentIndex();
    if (n >= 0) {
        mfi_LoadList(mC_ModemFile, mp_ModemList);
        mp_ModemList->setCurrentIndex(n < mp_ModemList->count() ? n : 0);
        // When the model's line is damaged, the document keeps the model and the command it had.
        if (!mfb_TakeCommand(mC_ModemFile, mp_ModemList, mC_ModemCommand, &CFBDDoc::mf_SetModemInitStr))
            return;
    }
    // With nothing chosen this stores -1, which mf_ModemStep reads as model 0.
    mr_Doc.mi_ModemModel = mp_ModemList->currentIndex();
}

void CZNTGSMSerialComDlg::mf_OnGSMModel()
{
    const int n = mp_GSMList->currentIndex();
    mfi_LoadList(mC_GSMFile, mp_GSMList);
    mp_GSMList->setCurrentIndex(n < mp_GSMList->count() ? n : 0);
    // With no model chosen the list has been refilled, but the document is left as it is.
    if (n < 0)
        return;
    if (!mfb_TakeCommand(mC_GSMFile, mp_GSMList, mC_GSMCommand, &CFBDDoc::mf_SetGSMInitStr))
        return;
    // Stored only after the command was taken, so that the index and the command in the document
    // belong to the same model.
    mr_Doc.mi_GSMModel = mp_GSMList->currentIndex();
    // The new model may allow a single format, so each list goes through the check again; the same
    // calls store the four values.
    for (QComboBox* list : {mp_Parity, mp_DataBits, mp_StopBits, mp_Baud})
        mf_OnFormat(list);
}

void CZNTGSMSerialComDlg::mf_OnFormat(QComboBox* list)
{
    // Nothing is stored while no GSM model is chosen or while this list has no selection.
    if (mp_GSMList->currentIndex() < 0 || list->currentIndex() < 0)
        return;
    // One model takes one format only.
    if (mp_GSMList->currentText() == LoadString(61917)) {
        struct Need {
            QComboBox* list;
            int index;
            unsigned message;
        };
        // The model needs 8 data bits (index 1) and the first entry of the other three lists. Only
        // the list passed in is checked: choosing 7 data bits shows message 61918 and puts index 1
        // back.
        for (const Need& need : {Need{mp_DataBits, 1, 61918}, Need{mp_Parity, 0, 61919}, Need{mp_StopBits, 0, 61920},
                                 Need{mp_Baud, 0, 61921}})
            if (need.list == list && list->currentIndex() != need.index) {
                ShowMessage(need.message);
                list->setCurrentIndex(need.index);
            }
    }
    // Read after the correction above, so the document gets the corrected index. The rate has a
    // field for each kind because its index counts in different lists.
    const int index = list->currentIndex();
    if (list == mp_DataBits)
        mr_Doc.mi_DataBits = index;
    else if (list == mp_Parity)
        mr_Doc.mi_Parity = index;
    else if (list == mp_StopBits)
        mr_Doc.mi_StopBits = index;
    else if (mi_Kind == GSM)
        mr_Doc.mi_ModemBaud = index;
    else
        mr_Doc.mi_OtherBaud = index;
}

// The chosen model's command into the dialog and the document. FALSE, after
// the file's error box, when the model's line is the damaged one a reading
// stopped at: what the user asked of that model ends there.
bool CZNTGSMSerialComDlg::mfb_TakeCommand(CZNTModelFile& file, QComboBox* list, QByteArray& command,
                                          void (CFBDDoc::*setCommand)(const QByteArray&))
{
    // There are three outcomes. A command found goes into both `command` and the document; a model
    // without one, whose line is not damaged, leaves both unchanged and still gives TRUE; a
    // damaged line gives FALSE.
    const QString name = list->currentText();
    if (const auto taken = file.mfC_TakeCommand(name)) {
        command = *taken;
        (mr_Doc.*setCommand)(*taken);
        return true;
    }
    if (!file.mfb_EntryDamaged(name))
        return true;
    kal::model::ShowFileError(kal::model::kFileDamaged, file.mfs_Path());
    return false;
}

// The file is written even when it had no model lines: it then gets the
// default models, and the list shows them.
void CZNTGSMSerialComDlg::mf_SaveModelLine(CZNTModelFile& file, QComboBox* list, const QByteArray& command)
{
    // With no model selected there is no line to change, but the file is still written.
    if (list->currentIndex() >= 0)
        file.mf_UpdateLine(list->currentText(), command);
    // Asked before the writing, which supplies the default lines; asked afterwards it would no
    // longer show that the list needs refilling.
    const bool defaults = file.mfC_Lines().isEmpty();
    if (!file.mfb_Write())
        kal::platform::ShowMessageText(QStringLiteral("Файл %1 не удалось записать.").arg(file.mfs_Path()),
                                       MessageIcon::Error);
    if (defaults) {
        const QSignalBlocker block(list);
        list->clear();
        list->addItems(file.mfC_Names());
        list->setCurrentIndex(0);
    }
}

// The chosen model's command, then the initialisation dialog of that kind;
// what the user confirms goes into the document and the model's line.
template <class InitDialog>
void CZNTGSMSerialComDlg::mf_Initialise(CZNTModelFile& file, QComboBox* list, QByteArray& command, int& delay,
                                         void (CFBDDoc::*setCommand)(const QByteArray&), void (CFBDDoc::*setDelay)(int))
{
    // The file is read again first, so the command comes from its present contents. It has to be
    // in the document before the dialog opens, because the document is all the dialog is given to
    // start from.
    if (!mfi_LoadList(file, list) || !mfb_TakeCommand(file, list, command, setCommand))
        return;
    InitDialog init(mr_Doc, this);
    if (init.exec() != QDialog::Accepted)
        return;
    // The dialog returns Unicode text, while the document and the model file take CP1251 bytes.
    command = kal::platform::toCp1251(init.mfs_GetCommand());
    delay = init.mfi_GetDelay();
    (mr_Doc.*setCommand)(command);
    (mr_Doc.*setDelay)(delay);
    mf_SaveModelLine(file, list, command);
}

void CZNTGSMSerialComDlg::mf_OnInitialise()
{
    // The two kinds share one procedure and differ in their dialog, file, list, command, delay and
    // setters. For the other kinds the button is disabled and nothing happens here.
    if (mi_Kind == Modem)
        mf_Initialise<CZNTModemInitDlg>(mC_ModemFile, mp_ModemList, mC_ModemCommand, mi_ModemDelay,
                                        &CFBDDoc::mf_SetModemInitStr, &CFBDDoc::mf_SetModemDelay);
    else if (mi_Kind == GSM)
        mf_Initialise<CZNTGSMModemInitDlg>(mC_GSMFile, mp_GSMList, mC_GSMCommand, mi_GSMDelay,
                                           &CFBDDoc::mf_SetGSMInitStr, &CFBDDoc::mf_SetGSMDelay);
}

bool CZNTGSMSerialComDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mp_Pin && event->type() == QEvent::FocusOut)
        mf_OnPinLeft();
    // The event is only watched: it is passed on, so the edit still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

bool CZNTGSMSerialComDlg::mfb_PinLengthOk() const
{
    const qsizetype n = mp_Pin->text().size();
    // An empty PIN is accepted as none; otherwise 4 to 8 digits are needed, so 3 or 9 fail.
    return n == 0 || (n >= kPinMin && n <= kPinMax);
}

void CZNTGSMSerialComDlg::mf_OnPinLeft()
{
    if (!mfb_PinLengthOk() && !mb_PinWarned) {
        // Emptied before the message, so that focus changes caused by the message box meet a
        // valid, empty PIN and do not warn again. clear() also emits textChanged, which resets
        // mb_PinWarned; for that reason the flag is set only at the end.
        mp_Pin->clear();
        mp_Pin->setFocus();
        ShowMessage(61678);
        mb_PinWarned = true;
    }
    // Reached after a refusal too, when the text is empty and the document's PIN is emptied with
    // it.
    mr_Doc.mC_PinCode = kal::platform::toCp1251(mp_Pin->text());
}

void CZNTGSMSerialComDlg::accept()
{
    // Enter can confirm the dialog while the PIN edit keeps the focus, so the check made on
    // leaving the edit may not have run. A wrong length keeps the dialog open.
    if (!mfb_PinLengthOk()) {
        mp_Pin->setFocus();
        mp_Pin->selectAll();
        ShowMessage(61678);
        mp_Pin->clear();
        return;
    }
    if (!mp_Pin->text().isEmpty())
        ConvertPinToBCD(kal::platform::toCp1251(mp_Pin->text()), mr_Doc.mC_PinCodeBCD.data());
    // Until here the chosen kind was held in mi_Kind alone.
    mr_Doc.mf_SetSelection(mi_Kind);
    // The steps of the other kinds clear these fields, so copying them for those kinds would wipe
    // the document's GSM settings.
    if (mi_Kind == GSM) {
        mr_Doc.mC_PinCode = kal::platform::toCp1251(mp_Pin->text());
        mr_Doc.mb_RemoteAccess = mp_Remote->isChecked() ? 1 : 0;
        mr_Doc.mb_PinInQuotes = mp_PinInQuotes->isChecked() ? 1 : 0;
    }
    QDialog::accept();
}

quint16 CZNTGSMSerialComDlg::mfui_GetComformat() const
{
    // The shown texts are passed, not the indexes. This works because the parity list is filled
    // from the same strings, 61923 and 61924, that ComFormatWord compares with.
    return kal::online::ComFormatWord(mi_Kind, mp_DataBits->currentText(), mp_Parity->currentText(),
                                      mp_StopBits->currentText(), mp_Baud->currentText());
}

ZNTComSettings CZNTGSMSerialComDlg::mfs_Results() const
{
    ZNTComSettings s;
    s.mi_LineSelection = mi_Kind;
    s.mw_ComFormat = mfui_GetComformat();
    s.mC_ModemInitStr = mC_ModemCommand;
    s.mi_ModemDelay = mi_ModemDelay;
    s.mC_GSMInitStr = mC_GSMCommand;
    s.mi_GSMDelay = mi_GSMDelay;
    s.mb_RemoteAccess = mp_Remote->isChecked() ? 1 : 0;
    s.mC_PinCode = kal::platform::toCp1251(mp_Pin->text());
    // A list that the current step has cleared gives -1 here.
    s.mi_ModemModel = mp_ModemList->currentIndex();
    s.mi_GSMModel = mp_GSMList->currentIndex();
    s.mi_Parity = mp_Parity->currentIndex();
    s.mi_DataBits = mp_DataBits->currentIndex();
    s.mi_StopBits = mp_StopBits->currentIndex();
    // mp_Baud holds the rates of the current kind only, so its index is valid for that kind's
    // field; the other field keeps the document's value.
    s.mi_ModemBaud = mi_Kind == GSM ? mp_Baud->currentIndex() : mr_Doc.mi_ModemBaud;
    s.mi_OtherBaud = mi_Kind == Other ? mp_Baud->currentIndex() : mr_Doc.mi_OtherBaud;
    s.mb_PinInQuotes = mp_PinInQuotes->isChecked() ? 1 : 0;
    return s;
}

bool CZNTGSMSerialComDlg::mfb_Run(CFBDDoc* doc, ZNTComSettings& settings)
{
    // A cancelled run leaves the take-command flags as it found them
    // cleared: the command they carried is already in the model file.
    CZNTGSMSerialComDlg dialog(*doc, QApplication::activeWindow());
    // What the opening made of the settings is what a Cancel goes back to.
    settings = doc->mfs_GetComSettings();
    // On FALSE `settings` holds the copy taken above, though the document may already have
    // received models, commands or formats chosen before the Cancel.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings = dialog.mfs_Results();
    return true;
}
