// The controller's serial-port settings: the format word, the packed PIN,
// the dialog over a program's document and the modem initialisation dialogs.
#include "model/services.h"
#include "common/modaldialogs.h"
#include "common/scriptedmessages.h"

#include "model/fbddoc.h"
#include "model/programfile.h"
#include "online/gsmformat.h"
#include "online/gsmserialcomdlg.h"
#include "online/modeminitcmddlg.h"
#include "online/modeminitdlgs.h"
#include "online/modelfiles.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>
#include <functional>

using kal::online::CZNTModelFile;
using kal::online::ModelFileKind;
using kal::testfakes::Control;
using kal::testfakes::WhenDialog;

namespace {

// Replaces the model file whole; f closes on return, so the bytes are written out before the code
// under test reads them. A failed ASSERT_TRUE leaves this helper and not the test that called it.
void writeFile(ModelFileKind kind, const QByteArray& bytes)
{
    QFile f(CZNTModelFile(kind).mfs_Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The word is put together from parts. Kind 2 with 7 bits, even parity, 2 stop bits and 19200
// gives 0x9D30: 9 in the top digit for 19200, D for data bits, parity and stop bits, and 30 for
// the kind. With 8 bits, no parity, 1 stop bit and 300 just 0x0030 is left. Kind 0 gives 0x8000
// although 7 bits, even parity and 19200 are passed with it, so its choices are ignored.
TEST(SerialFormat, WordFromKindAndChoices)
{
    struct Case {
        int kind;
        const char *data, *parity, *stop, *baud;
        quint16 word;
    } cases[] = {
        {0, "7", "Четный", "2", "19200", 0x8000}, {1, "", "", "", "", 0x8020},
        {2, "8", "Никакой", "1", "9600", 0x8030}, {2, "7", "Четный", "2", "19200", 0x9D30},
        {2, "8", "Никакой", "1", "300", 0x0030},  {3, "8", "Нечетный", "1", "300", 0x3210},
        {3, "7", "Никакой", "2", "19200", 0x9910}, {4, "8", "Никакой", "1", "9600", 0x0000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kal::online::ComFormatWord(c.kind, QString::fromUtf8(c.data), QString::fromUtf8(c.parity),
                                             QString::fromUtf8(c.stop), QString::fromUtf8(c.baud)),
                  c.word)
            << c.kind << " " << c.baud;
}

// Byte 0 holds the length, and the digits follow from the last one back, two to a byte: "12345"
// becomes 5, 0x45, 0x23, 0x01. Trailing spaces are not counted, while a leading space or a letter
// counts and packs as 0, so " 12a4" gives 5, 0x04, 0x12, 0x00. Five bytes hold ten digits, so a
// PIN of twelve loses its first two although the length still says 12.
TEST(SerialFormat, PinPacking)
{
    struct Case {
        const char* pin;
        std::array<quint8, 6> packed;
    } cases[] = {
        {"1234", {4, 0x34, 0x12, 0, 0, 0}},      {"12345", {5, 0x45, 0x23, 0x01, 0, 0}},
        {"1234  ", {4, 0x34, 0x12, 0, 0, 0}},    {" 12a4", {5, 0x04, 0x12, 0x00, 0, 0}},
        {"", {0, 0, 0, 0, 0, 0}},                {"123456789012", {12, 0x12, 0x90, 0x78, 0x56, 0x34}},
    };
    for (const Case& c : cases) {
        std::array<quint8, 6> packed;
        // The filler shows up in the comparison if the function leaves one of the six bytes
        // unwritten.
        packed.fill(0xEE);
        ConvertPinToBCD(c.pin, packed.data());
        EXPECT_EQ(packed, c.packed) << c.pin;
    }
}

// Gives a test a new program with its document, default model files and the real serial-port
// dialog, so doc->OnGSMSerialCom() runs the same dialog class that other tests construct directly.
class GsmDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the program is made, since the program is given a pointer to these services.
        services.mp_SettingsDialogs = &dialogs;
        program = CZNTProgramFile::mfC_NewProgram(&services, 3);
        ASSERT_TRUE(program);
        doc = program.mp_Fbd.get();
        // Other tests here rewrite or delete the model files, so both start from the defaults each
        // time.
        writeFile(ModelFileKind::Modem, CZNTModelFile::mfC_DefaultContents(ModelFileKind::Modem));
        writeFile(ModelFileKind::GSM, CZNTModelFile::mfC_DefaultContents(ModelFileKind::GSM));
    }
    void TearDown() override { program.mf_Close(); }
    // The program's own serial-port settings dialog.
    struct Dialogs : CZNTSettingsDialogs {
        bool mfb_EditSummerTime(int, CZNTSummerTime&) override { return false; }
        bool mfb_EditGsmSerial(CFBDDoc& d, ZNTComSettings& s) override { return CZNTGSMSerialComDlg::mfb_Run(&d, s); }
    } dialogs;
    // Declared ahead of program, so the services are destroyed after the program that was given
    // their address.
    CZNTServices services;
    CZNTProgram program;
    CFBDDoc* doc = nullptr;
    kal::testfakes::ScriptedMessages messages;
};

TEST_F(GsmDialog, FirstSeriesOffersTheModemOnly)
{
    doc->mf_SetTargetPLC(0);
    // Selection 2 means the GSM modem in the other tests; on the first series the dialog comes up
    // with the plain modem instead.
    doc->mf_SetSelection(2);
    CZNTGSMSerialComDlg dialog(*doc);
    EXPECT_EQ(dialog.mfi_Kind(), CZNTGSMSerialComDlg::Modem);
    for (const char* id : {"IDC_8459", "IDC_8461", "IDC_8466", "IDC_8463", "IDC_8473", "IDC_8467", "IDC_8470"})
        EXPECT_FALSE(Control<QWidget>(&dialog, id)->isEnabled()) << id;
    for (const char* id : {"IDC_8460", "IDC_8462", "IDC_8465"})
        EXPECT_TRUE(Control<QWidget>(&dialog, id)->isEnabled()) << id;
    EXPECT_EQ(dialog.mfui_GetComformat(), 0x8020);
    // click() does nothing on a disabled button, so it is enabled by hand to reach the choice
    // whose word is 0x8000, that of kind 0 in the format table.
    Control<QRadioButton>(&dialog, "IDC_8459")->setEnabled(true);
    Control<QRadioButton>(&dialog, "IDC_8459")->click();
    EXPECT_EQ(dialog.mfui_GetComformat(), 0x8000);
}

TEST_F(GsmDialog, SiemensModelPutsBackItsFormatInOrder)
{
    doc->mf_SetSelection(2);
    doc->mi_GSMModel = 1;
    doc->mi_DataBits = 0;   // 7
    doc->mi_Parity = 1;     // odd
    doc->mi_StopBits = 1;   // 2
    doc->mi_ModemBaud = 1;  // 19200
    CZNTGSMSerialComDlg dialog(*doc);
    // The constructor alone corrects the four stored values and reports them; the list is compared
    // in order, and that order is not the numeric one.
    EXPECT_EQ(messages.ids(), (QList<unsigned>{61919, 61918, 61920, 61921}));
    EXPECT_EQ(Control<QComboBox>(&dialog, "IDC_8467")->currentText(), QStringLiteral("8"));
    EXPECT_EQ(Control<QComboBox>(&dialog, "IDC_8468")->currentText(), QStringLiteral("Никакой"));
    EXPECT_EQ(Control<QComboBox>(&dialog, "IDC_8469")->currentText(), QStringLiteral("1"));
    EXPECT_EQ(Control<QComboBox>(&dialog, "IDC_8470")->currentText(), QStringLiteral("9600"));
    // The model's own init command sets 9600 too, so it agrees with the corrected baud rate.
    EXPECT_EQ(doc->mfC_GetGSMInitStr(), QByteArray("ATE0S0=2&S0;+IFC=0,0;+CMEE=1;+IPR=9600&W"));
    EXPECT_EQ(dialog.mfui_GetComformat(), 0x8030);
}

TEST_F(GsmDialog, PinOfWrongLengthKeepsTheDialogOpen)
{
    doc->mf_SetSelection(2);
    // Lengths 1, 3 and 9 are refused and 5 is taken. The same open dialog sees both entries, so a
    // refusal must leave it usable.
    for (const char* pin : {"1", "123", "123456789"}) {
        messages.clear();
        WhenDialog([pin](QDialog* d) {
            auto* edit = Control<QLineEdit>(d, "IDC_8473");
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            edit->setText(QLatin1String(pin));
            Control<QPushButton>(d, "IDOK")->click();
            EXPECT_TRUE(d->isVisible());
            edit->setText(QStringLiteral("12345"));
            Control<QPushButton>(d, "IDOK")->click();
        });
        doc->OnGSMSerialCom();
        // Exactly one message: the bad PIN raised it and the corrected one passed without another.
        EXPECT_EQ(messages.ids(), QList<unsigned>{61678}) << pin;
    }
    EXPECT_EQ(doc->mC_PinCode, QByteArray("12345"));
    EXPECT_EQ(doc->mC_PinCodeBCD[0], 5);
    EXPECT_EQ(doc->mw_ComFormat, 0x8030);
}

// Cancel puts back the model indexes and the GSM command; the modem command
// the new model brought stays, as the model file keeps it too.
TEST_F(GsmDialog, CancelPutsBackTheModelsAndKeepsTheNewModemCommand)
{
    doc->mf_SetSelection(1);
    doc->mi_ModemModel = 1;
    doc->mf_SetModemInitStr("ATE0Q1&B1&D0&H0&I0&R1&S0S0=2S15=8&W");
    doc->mf_SetGSMInitStr("AT+OLD");
    QByteArray chosenModemCommand, chosenGsmCommand;
    WhenDialog([this, &chosenModemCommand, &chosenGsmCommand](QDialog* d) {
        auto* models = Control<QComboBox>(d, "IDC_8462");
        models->setCurrentIndex(2);
        // setCurrentIndex() does not emit activated(), which QComboBox keeps for a user's choice,
        // so the signal is sent by hand.
        Q_EMIT models->activated(2);
        // Noted while the dialog is open, because the command of the chosen model goes into the
        // document at once and not on OK.
        chosenModemCommand = doc->mfC_GetModemInitStr();
        Control<QRadioButton>(d, "IDC_8461")->click();
        auto* gsm = Control<QComboBox>(d, "IDC_8463");
        gsm->setCurrentIndex(1);
        Q_EMIT gsm->activated(1);
        chosenGsmCommand = doc->mfC_GetGSMInitStr();
        Control<QPushButton>(d, "IDCANCEL")->click();
    });
    doc->OnGSMSerialCom();
    // If the choice had not changed the commands, the checks after Cancel would prove nothing.
    ASSERT_NE(chosenModemCommand, QByteArray("ATE0Q1&B1&D0&H0&I0&R1&S0S0=2S15=8&W"));
    ASSERT_NE(chosenGsmCommand, QByteArray("AT+OLD"));
    EXPECT_EQ(doc->mf_GetSelection(), 1);
    EXPECT_EQ(doc->mi_ModemModel, 1);
    EXPECT_EQ(doc->mfC_GetModemInitStr(), chosenModemCommand);
    EXPECT_EQ(doc->mi_GSMModel, 0);
    EXPECT_EQ(doc->mfC_GetGSMInitStr(), QByteArray("AT+OLD"));
    EXPECT_TRUE(messages.ids().isEmpty());
}

TEST_F(GsmDialog, InitialisingAModelWritesItsCommandIntoTheDocumentAndTheFile)
{
    doc->mf_SetSelection(1);
    doc->mi_ModemModel = 1;
    CZNTGSMSerialComDlg dialog(*doc);
    // Constructing the dialog is enough to load the command of model 1 into the document.
    EXPECT_EQ(doc->mfC_GetModemInitStr(), QByteArray("ATE0Q1&B1&D0&H0&I0&R1&S0S0=2S15=8&W"));
    WhenDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("IDD_1305"));
        Control<QLineEdit>(d, "IDC_8238")->setText(QStringLiteral("ATX3"));
        Control<QLineEdit>(d, "IDC_8240")->setText(QStringLiteral("3"));
        Control<QPushButton>(d, "IDOK")->click();
    });
    Control<QPushButton>(&dialog, "IDC_8465")->click();
    EXPECT_EQ(doc->mfC_GetModemInitStr(), QByteArray("ATX3"));
    EXPECT_EQ(doc->mfi_GetModemDelay(), 3);
    CZNTModelFile file(ModelFileKind::Modem);
    ASSERT_EQ(file.mfe_Read(), CZNTModelFile::ReadResult::Read);
    // Index 1 counts from zero and is the entry with key 2. The line holds the name and the
    // command; the delay of 3 is checked in the document instead.
    EXPECT_EQ(file.mfC_Lines().at(1), QByteArray("2=\"3COM SP560V-P\",\"ATX3\""));
    EXPECT_TRUE(messages.ids().isEmpty());
}

TEST_F(GsmDialog, ModemInitDialogChecksItsFieldsAndPicksFromTheFile)
{
    CZNTModemInitDlg dialog(*doc);
    auto* delay = Control<QLineEdit>(&dialog, "IDC_8240");
    auto* command = Control<QLineEdit>(&dialog, "IDC_8238");
    dialog.show();
    delay->clear();
    // Keys are typed one by one: the 1 is accepted, the a is refused with 13257 and left selected,
    // so the next key would replace it.
    QTest::keyClicks(delay, QStringLiteral("1a"));
    EXPECT_EQ(messages.ids(), QList<unsigned>{13257});
    EXPECT_EQ(delay->selectedText(), QStringLiteral("a"));
    messages.clear();
    // Both wrong: the command is refused first.
    delay->setText(QStringLiteral("11"));
    // 65 characters are one too many and 11 is one above the highest delay, so both fields are
    // wrong and the selection shows which was refused.
    command->setText(QString(65, QLatin1Char('A')));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(command->selectedText().size(), 65);
    EXPECT_FALSE(delay->hasSelectedText());
    // 64 characters pass, so now the delay is the one refused.
    command->setText(QString(64, QLatin1Char('A')));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(delay->selectedText(), QStringLiteral("11"));
    delay->setText(QStringLiteral("10"));
    command->setText(QString(65, QLatin1Char('A')));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    command->setText(QStringLiteral("ate0s0=2q1&d0s15=8&r1&h0&w"));

    // The choice dialog preselects the command whatever its case.
    QString preselected;
    WhenDialog([&](QDialog* d) {
        auto* list = Control<QTreeWidget>(d, "IDC_8242");
        EXPECT_EQ(list->topLevelItemCount(), 4);
        preselected = list->currentItem()->text(0);
        list->setCurrentItem(list->topLevelItem(1));
        Control<QPushButton>(d, "IDOK")->click();
    });
    dialog.OnChooseInitCommand();
    EXPECT_EQ(preselected, QStringLiteral("OMRON ME3314"));
    EXPECT_EQ(command->text(), QStringLiteral("ATE0Q1&B1&D0&H0&I0&R1&S0S0=2S15=8&W"));
    dialog.accept();
    EXPECT_EQ(dialog.mfi_GetDelay(), 10);
    // One each for the long command, the delay of 11 and the second long command; the message for
    // the letter was cleared earlier, and the last accept() adds none.
    EXPECT_EQ(messages.ids().size(), 3); // the three refusals
}

TEST_F(GsmDialog, ChoosingFromAMissingOrEmptyFileSaysWhy)
{
    CZNTModemInitDlg dialog(*doc);
    // The section is present but holds no model line, which is reported as 13254; a missing file
    // gets 13238 instead.
    writeFile(ModelFileKind::Modem, "; only a header\r\n[Modem]\r\n\r\n");
    dialog.OnChooseInitCommand();
    EXPECT_EQ(messages.ids(), QList<unsigned>{13254});
    messages.clear();
    QFile::remove(CZNTModelFile(ModelFileKind::Modem).mfs_Path());
    // Scripted before the call, since the question is asked inside it. Yes leads to a new file
    // with the default contents.
    messages.answer(kal::platform::IdYes);
    dialog.OnChooseInitCommand();
    EXPECT_EQ(messages.ids(), QList<unsigned>{13238}) << "the new file is written without a word";
    QFile written(CZNTModelFile(ModelFileKind::Modem).mfs_Path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), CZNTModelFile::mfC_DefaultContents(ModelFileKind::Modem));
    written.close();

    // A damaged file (no comma between the quoted parts) is offered anew and
    // replaced whole.
    for (const QByteArray& damaged : {QByteArray("; no section\r\n1=\"A\",\"AT\"\r\n"), QByteArray("[Modem]\r\n1=\"A\" \"AT\"\r\n")}) {
        messages.clear();
        writeFile(ModelFileKind::Modem, damaged);
        messages.answer(kal::platform::IdYes);
        dialog.OnChooseInitCommand();
        EXPECT_EQ(messages.ids(), QList<unsigned>{13252}) << damaged.constData();
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), CZNTModelFile::mfC_DefaultContents(ModelFileKind::Modem));
        written.close();
    }
}

// A stored GSM command longer than can be typed is shown whole and OK
// refuses it, instead of keeping its first characters behind the user's back.
TEST_F(GsmDialog, AStoredGsmCommandLongerThanTheLimitIsShownWholeAndRefused)
{
    // 2 + 68 = 70 characters, six above the limit of 64.
    const QByteArray stored = "AT" + QByteArray(68, 'X');
    doc->mf_SetGSMInitStr(stored);
    CZNTGSMModemInitDlg dialog(*doc);
    auto* command = Control<QLineEdit>(&dialog, "IDC_8455");
    dialog.show();
    EXPECT_EQ(command->text(), QString::fromLatin1(stored));
    // Drops whatever came up while the dialog was built, so the count below covers accept() alone.
    messages.clear();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.ids().size(), 1);
    EXPECT_EQ(doc->mfC_GetGSMInitStr(), stored);
    // Typing stops at 64 characters.
    command->clear();
    QTest::keyClicks(command, QString(70, QLatin1Char('A')));
    EXPECT_EQ(command->text().size(), 64);
}

// A model file without model lines says so once; the initialisation's OK
// then writes the default models, so the message does not come again.
TEST_F(GsmDialog, InitialisingFromAFileWithoutModelsWritesTheDefaults)
{
    for (ModelFileKind kind : {ModelFileKind::Modem, ModelFileKind::GSM}) {
        const bool modem = kind == ModelFileKind::Modem;
        SCOPED_TRACE(modem ? "Modem.ini" : "GSM.ini");
        messages.clear();
        doc->mf_SetSelection(modem ? 1 : 2);
        writeFile(kind, "; only a header\r\n[Modem]");
        CZNTGSMSerialComDlg dialog(*doc);
        WhenDialog([modem](QDialog* d) {
            Control<QLineEdit>(d, modem ? "IDC_8238" : "IDC_8455")->setText(QStringLiteral("ATX4"));
            Control<QPushButton>(d, "IDOK")->click();
        });
        Control<QPushButton>(&dialog, "IDC_8465")->click();
        const unsigned noEntries = modem ? 13254 : 13327;
        EXPECT_TRUE(messages.ids().contains(noEntries));
        CZNTModelFile file(kind);
        ASSERT_EQ(file.mfe_Read(), CZNTModelFile::ReadResult::Read);
        EXPECT_EQ(file.mfC_Names(), CZNTModelFile::mfC_DefaultNames(kind));
        // The dialog that is already open must refill its list from the rewritten file.
        EXPECT_EQ(Control<QComboBox>(&dialog, modem ? "IDC_8462" : "IDC_8463")->count(), file.mfC_Names().size());
        // The typed command goes into the document, while the names in the file stay those of the
        // default models.
        EXPECT_EQ(modem ? doc->mfC_GetModemInitStr() : doc->mfC_GetGSMInitStr(), QByteArray("ATX4"));

        messages.clear();
        // A second dialog reads the file anew, which shows that the defaults really were written.
        CZNTGSMSerialComDlg again(*doc);
        EXPECT_FALSE(messages.ids().contains(noEntries));
    }
}

// OK takes the command of the row shown selected: the preset's row until
// the user clicks another, and none once the user takes the selection off.
TEST(ModemInitChoice, OkTakesTheSelectedRow)
{
    kal::testfakes::ScriptedMessages messages;
    // Keys 1 to 3 become rows 0 to 2, so the preset "at&f" matches row 1 whatever its case.
    writeFile(ModelFileKind::Modem, "[Modem]\n1=\"Plain\",\"ATZ\"\n2=\"Fast\",\"AT&F\"\n3=\"Quiet\",\"ATM0\"\n");
    const auto clickRow = [](QDialog* d, int row, Qt::KeyboardModifiers keys = {}) {
        auto* list = Control<QTreeWidget>(d, "IDC_8242");
        // An item view takes mouse events on its viewport, and visualItemRect() gives viewport
        // coordinates, so the centre of the row can be clicked directly.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->visualItemRect(list->topLevelItem(row)).center());
    };
    // The third case uses Ctrl+click, which takes the selection off while the row stays current.
    // An empty result therefore shows that OK goes by the selection and not by the current item.
    const struct {
        const char* what;
        std::function<void(QDialog*)> act;
        QString command;
    } rows[] = {
        {"the preset's row", [](QDialog*) {}, QStringLiteral("AT&F")},
        {"another row clicked", [&](QDialog* d) { clickRow(d, 2); }, QStringLiteral("ATM0")},
        {"the preset's row un-selected", [&](QDialog* d) { clickRow(d, 1, Qt::ControlModifier); }, QString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CZNTModemInitCmdDlg dialog;
        dialog.mf_SetInitCommand(QStringLiteral("at&f"));
        const auto act = row.act;
        WhenDialog([act](QDialog* d) {
            act(d);
            QTest::mouseClick(Control<QPushButton>(d, "IDOK"), Qt::LeftButton);
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(dialog.mfC_GetInitCommand(), row.command);
    }
    EXPECT_TRUE(messages.ids().isEmpty());
}

TEST(ModemInitChoice, LongCommandsAreRefused)
{
    kal::testfakes::ScriptedMessages messages;
    // The first command has 65 characters, one over the limit, and the second entry has a name and
    // no command part.
    writeFile(ModelFileKind::Modem, "[Modem]\n1=\"Long\",\"" + QByteArray(65, 'X') + "\"\n2=\"Name only\"\n");
    CZNTModemInitCmdDlg dialog;
    dialog.mf_SetInitCommand(QStringLiteral("ATZ"));
    WhenDialog([](QDialog* d) {
        auto* list = Control<QTreeWidget>(d, "IDC_8242");
        EXPECT_EQ(list->topLevelItem(1)->text(1), QString());
        Control<QPushButton>(d, "IDOK")->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // The preset matches neither entry and comes back unchanged, so a refused command does not
    // replace it.
    EXPECT_EQ(dialog.mfC_GetInitCommand(), QStringLiteral("ATZ"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("64")));
}

} // namespace
