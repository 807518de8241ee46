// The GSM SMS block as a person meets it: its destination chosen in its
// dialog, the e-mail field opened only for a gateway destination, the
// program's SMS settings edited in the settings dialog, the destination
// and validity code the controller gets, and a new program's settings.
#include "blocks/display/gsmsms.h"
#include "blocks/display/calldetect.h"
#include "blocks/display/gsmsmsdlg.h"
#include "blocks/display/smr.h"
#include "common/appstateguard.h"
#include "dialogbuttons.h"
#include "common/scripteddialogs.h"
#include "common/testservices.h"
#include "editor/editorshell.h"
#include "forge/midobjects.h"
#include "common/fbdwiring.h"
#include "model/fbdbaserect.h"
#include "model/fbdwnd.h"
#include "model/userfunc.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

namespace {

using kal::display::ZNTAddressField;
using kal::testfakes::PressTemplateButton;
using kal::testfakes::ScriptedDialogs;
using kal::testfakes::TypeInto;

QString smsText(QDialog& d, int id)
{
    auto* e = d.findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(id));
    return e ? e->text() : QStringLiteral("<none>");
}

// The expectation inside matters for callers that expect false: without it a control that isn't in
// the dialog would look the same as a disabled one. It is non-fatal, so the test runs on with
// false.
bool smsEnabled(QDialog& d, const QString& name)
{
    auto* w = d.findChild<QWidget*>(name);
    EXPECT_TRUE(w) << name.toStdString();
    return w && w->isEnabled();
}

// Gives null when the dialog has no such list, so tests assert the pointer before reading rows
// from it.
QTreeWidget* smsDestinations(QDialog& d) { return d.findChild<QTreeWidget*>(QStringLiteral("IDC_8490")); }

// Plays a mouse drag: press, move, release. A plain setValue would not emit the pressed, moved and
// released signals that a dialog may act on. The assertion leaves just this helper; the calling
// test goes on.
void dragSmsSlider(QDialog& d, int position)
{
    auto* s = d.findChild<QSlider*>(QStringLiteral("IDC_8477"));
    ASSERT_TRUE(s);
    s->setSliderDown(true);
    s->setSliderPosition(position);
    s->setSliderDown(false);
}

// A result of -1 stands for no slider found.
int smsSliderAt(QDialog& d)
{
    auto* s = d.findChild<QSlider*>(QStringLiteral("IDC_8477"));
    return s ? s->value() : -1;
}

// Joins two value and unit pairs in the order they read, for instance "12 Часы 30 Минуты" or "0
// Недели 29 Дни". The control ids run downwards along that text.
QString smsPeriod(QDialog& d)
{
    return QStringLiteral("%1 %2 %3 %4").arg(smsText(d, 8483), smsText(d, 8482), smsText(d, 8481), smsText(d, 8480));
}

// Builds an expected address field from its first bytes; the rest stay zero through the value
// initialisation, so whole fields can be compared with ==. The index isn't checked, so the list
// must not be longer than a field.
ZNTAddressField addressField(std::initializer_list<int> head)
{
    ZNTAddressField f{};
    int i = 0;
    for (int b : head)
        f[size_t(i++)] = std::uint8_t(b);
    return f;
}

// Fixture for the tests below. The dialog handlers have to be queued before the double click,
// because the dialog is worked through and closed inside that call; the expectations after it then
// see what OK or Cancel left behind.
class GsmSmsBlockUi : public EditorShell {
protected:
    // Places the block as a user would, from the palette, at an offset from the sheet's base
    // rectangle. The cast gives null when nothing or another kind of block was placed, hence the
    // assertion at the top of the tests.
    CZNTFuncGSMSMS* placeSms()
    {
        const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        return dynamic_cast<CZNTFuncGSMSMS*>(placeFromPalette(20324, {base.left + 160, base.top + 120}));
    }
    // A reference to the open program's own settings, looked up on each call. Writes through it
    // take effect without any dialog.
    ZNTSmsSettings& settings() { return fbd()->mfC_GetSmsSettings(); }
    // Fills the three destination slots directly, past the dialogs' checks. An empty string leaves
    // a slot unused, and k1 to k3 are the gateway marks (1 for a gateway, 0 for a mobile phone).
    // Names, the other two numbers and the validity stay as they are.
    void setNumbers(const char* one, const char* two, const char* three, int k1 = 0, int k2 = 0, int k3 = 0)
    {
        settings().mC_Dest[0].mC_Phone = one;
        settings().mC_Dest[1].mC_Phone = two;
        settings().mC_Dest[2].mC_Phone = three;
        settings().mC_Dest[0].mi_Gateway = k1;
        settings().mC_Dest[1].mi_Gateway = k2;
        settings().mC_Dest[2].mi_Gateway = k3;
    }
    // Opens the block dialog, presses Settings, runs `inSettings` there and
    // then `after` in the block dialog.
    void throughSettings(CZNTFuncGSMSMS* block, std::function<void(QDialog&)> inSettings,
                         std::function<void(QDialog&)> after)
    {
        // The handlers are copied into the queued lambda, while the fixture is reached by
        // reference; that works because the double click below returns before this method does.
        dialogs.next([&, inSettings, after](QDialog& d) {
            // Queued from inside the block dialog and before the press, since the press opens the
            // settings dialog straight away and it must find its handler waiting.
            dialogs.next([inSettings](QDialog& s) {
                EXPECT_EQ(s.objectName(), QStringLiteral("IDD_2084"));
                inSettings(s);
            });
            // Comes back once the settings dialog has closed, so `after` sees the block dialog
            // with the settings' outcome already applied.
            PressTemplateButton(d, 8460);
            after(d);
        });
        block->OnLButtonDblClk(0);
    }
    ScriptedDialogs dialogs;
};

// ---------------------------------------------------------------- block

TEST_F(GsmSmsBlockUi, NumbersTravelInAddressFieldsAndComeBack)
{
    CZNTFuncGSMSMS* block = placeSms();
    ASSERT_TRUE(block);
    // Blanks around a number are dropped before encoding, and a number made of blanks alone counts
    // as none and gives an all-zero field.
    settings().mC_MobileNo = " 12-3 ";
    settings().mC_Gateway = "   ";
    // Covers the three forms: an international number, a gateway destination, and the longest
    // number, with 28 characters after the plus.
    setNumbers("+491", "12-3", "+12345678901234567890--------", 0, 1, 0);
    block->mf_EncodeAddresses();
    const auto& f = block->mfC_GetAddresses();
    // Fields 0 and 1 hold the mobile number and the gateway number, fields 2 to 4 the
    // destinations. "12-3" becomes 0x21 0x3A: two characters a byte, the first in the low half,
    // with "-" as A. The leading 3 counts the type byte and the two number bytes.
    EXPECT_EQ(f[0], addressField({0x03, 0x81, 0x21, 0x3A}));
    EXPECT_EQ(f[1], ZNTAddressField{});
    // The plus turns the type byte from 0x81 into 0x91 and is not packed itself. The odd digit
    // count of "491" is filled up with F, giving 0x94 0xF1.
    EXPECT_EQ(f[2], addressField({0x03, 0x91, 0x94, 0xF1}));
    // The same bytes as field 0, except that the gateway mark adds 0x80 to the length: 0x03
    // becomes 0x83.
    EXPECT_EQ(f[3], addressField({0x83, 0x81, 0x21, 0x3A}));
    // 28 characters pack into 14 bytes, and the type byte makes 15, the top of the range that the
    // read back takes.
    EXPECT_EQ(f[4][0], 15);
    EXPECT_EQ(f[4][1], 0x91);

    // Read back: numbers of fields 2..15 long replace the program's, so that
    // a read refuses one the settings would not take rather than dropping
    // it; a zero field leaves them.
    ZNTSmsSettings back;
    // These two old values tell the cases apart: "keep" must survive the zero field 1, and "old"
    // must be replaced by field 4.
    back.mC_Gateway = "keep";
    back.mC_Dest[2].mC_Phone = "old";
    CZNTFuncGSMSMS::mf_TakeDecoded(back, f, 167);
    EXPECT_EQ(back.mC_MobileNo, QByteArray("12-3"));
    EXPECT_EQ(back.mC_Gateway, QByteArray("keep"));
    EXPECT_EQ(back.mC_Dest[0].mC_Phone, QByteArray("+491"));
    EXPECT_EQ(back.mC_Dest[1].mC_Phone, QByteArray("12-3"));
    // The gateway mark is taken from the 0x80 bit of the length byte, so it returns for slot 2 and
    // stays 0 for slot 1.
    EXPECT_EQ(back.mC_Dest[1].mi_Gateway, 1);
    EXPECT_EQ(back.mC_Dest[0].mi_Gateway, 0);
    EXPECT_EQ(back.mC_Dest[2].mC_Phone, QByteArray("+12345678901234567890--------"));
}

TEST_F(GsmSmsBlockUi, DestinationNumberTheCodeRecordCarries)
{
    CZNTFuncGSMSMS* block = placeSms();
    ASSERT_TRUE(block);
    struct Case {
        const char *one, *two, *three;
        int index, number;
    };
    // The index is a row of the dialog's list, which leaves out empty slots, while the record
    // carries the slot's number counted from 1. With "", "2", "3" row 1 is slot 3, so the result
    // is 3. With no number at all the result is 1.
    const std::vector<Case> cases = {
        {"", "", "3", 0, 3}, {"", "", "", 0, 1},   {"1", "2", "3", 1, 2}, {"", "2", "3", 1, 3},
        {"1", "", "3", 1, 3}, {"1", "2", "3", 2, 3}, {"", "2", "", 0, 2},
    };
    for (const Case& c : cases) {
        setNumbers(c.one, c.two, c.three);
        block->mf_SetCheckedItem(c.index);
        EXPECT_EQ(block->mfi_ForgeCheckedItem(), c.number) << c.one << c.two << c.three << c.index;
    }
}

// ---------------------------------------------------------------- block dialog

TEST_F(GsmSmsBlockUi, DialogListsTheDestinationsAndOpensTheMailForAGatewayDestination)
{
    CZNTFuncGSMSMS* block = placeSms();
    ASSERT_TRUE(block);
    // No destination: empty list, no mail, no number remembered.
    dialogs.next([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("IDD_2085"));
        ASSERT_TRUE(smsDestinations(d));
        EXPECT_EQ(smsDestinations(d)->topLevelItemCount(), 0);
        EXPECT_FALSE(smsEnabled(d, QStringLiteral("IDC_8464")));
        EXPECT_EQ(smsText(d, 8080), QStringLiteral("24 Часы 0 Минуты"));
        EXPECT_TRUE(d.findChild<QLineEdit*>(QStringLiteral("IDC_8025")));
        EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("IDC_8026")));
        EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("IDC_8057")));
        // Of the check boxes in the dialog just 8026 and 8057 may be showing; any other one has to
        // be hidden.
        for (QCheckBox* box : d.findChildren<QCheckBox*>())
            EXPECT_TRUE(box->isHidden() || box->objectName() == QStringLiteral("IDC_8026") ||
                        box->objectName() == QStringLiteral("IDC_8057"))
                << box->objectName().toStdString();
        PressTemplateButton(d, 1);
    });
    block->OnLButtonDblClk(0);
    // Confirming with an empty list is allowed and leaves the block without a number.
    EXPECT_TRUE(block->mfC_GetDestPhone().isEmpty());

    // The empty middle slot makes rows and slots differ: row 1 of the list is slot 3, the gateway
    // destination.
    setNumbers("111", "", "333", 0, 0, 1);
    settings().mC_Dest[0].mC_Name = "Mob";
    // With the stored period text emptied the dialog words the period itself, which is why the
    // text expected below is "24 часа 0 минут" and no longer "24 Часы 0 Минуты".
    settings().mC_ValidPeriod.clear();
    // A second block of the same kind shows that the numbers belong to the program: its address
    // fields are read after the first block's dialog has been confirmed.
    auto* other = addBlock<CZNTFuncGSMSMS>({400, 300});
    // Cleared after the setup so that the modified flag found at the end can be put down to the
    // dialog's OK.
    fbd()->SetModifiedFlag(false);
    dialogs.next([&](QDialog& d) {
        QTreeWidget* list = smsDestinations(d);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Mob"));
        EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("333"));
        const QStringList heads = {list->headerItem()->text(0), list->headerItem()->text(1),
                                   list->headerItem()->text(2)};
        EXPECT_EQ(heads, QStringList({"Использовать", "Имя", "Номер телефона"}));
        EXPECT_EQ(list->header()->sectionSize(0), 70);
        EXPECT_EQ(list->header()->sectionSize(1), 100);
        EXPECT_EQ(smsText(d, 8080), QStringLiteral("24 часа 0 минут"));
        EXPECT_FALSE(smsEnabled(d, QStringLiteral("IDC_8464")));
        // Checks the row as a click would. Row 0 is a mobile number and keeps the mail field
        // closed; row 1 is the gateway one and opens it.
        static_cast<CZNTFuncGSMSMSDlg&>(d).mf_CheckItem(1);
        EXPECT_TRUE(smsEnabled(d, QStringLiteral("IDC_8464")));
        // One character more than the 64 the block may keep.
        TypeInto(d, 8464, QString(65, QLatin1Char('m')));
        PressTemplateButton(d, 1);
    });
    block->OnLButtonDblClk(0);
    // The block stores the row, 1, while the number for the code record further down is the slot,
    // 3.
    EXPECT_EQ(block->mfi_GetCheckedItem(), 1);
    EXPECT_EQ(block->mfC_GetDestPhone(), QByteArray("333"));
    EXPECT_LE(block->mfC_GetEMail().size(), 64);
    EXPECT_EQ(block->mfi_ForgeCheckedItem(), 3);
    // "333" packs into 0x33 0xF3, and the gateway mark makes the length byte 0x83.
    EXPECT_EQ(other->mfC_GetAddresses()[4], addressField({0x83, 0x81, 0x33, 0xF3}));
    EXPECT_TRUE(fbd()->IsModified());
}

// Space checks the destination the keys are on, as a click on its box does.
TEST_F(GsmSmsBlockUi, SpaceChecksTheDestinationTheKeysAreOn)
{
    CZNTFuncGSMSMS* block = placeSms();
    ASSERT_TRUE(block);
    setNumbers("111", "", "333", 0, 0, 1);
    dialogs.next([&](QDialog& d) {
        QTreeWidget* list = smsDestinations(d);
        ASSERT_TRUE(list);
        // Home and End move the current row without checking it, so Space acts on the last row,
        // 333. The keys need the focus to be on the list first.
        list->setFocus();
        for (Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Space})
            QTest::keyClick(list, key);
        EXPECT_EQ(static_cast<CZNTFuncGSMSMSDlg&>(d).mfi_CheckedRow(), 1);
        EXPECT_TRUE(smsEnabled(d, QStringLiteral("IDC_8464"))) << "the gateway destination opens the mail";
        PressTemplateButton(d, 1);
    });
    block->OnLButtonDblClk(0);
    EXPECT_EQ(block->mfC_GetDestPhone(), QByteArray("333"));
}

TEST_F(GsmSmsBlockUi, DialogOnlyShowsWhileSimulatingAndRefusesWriteProtectedData)
{
    CZNTFuncGSMSMS* block = placeSms();
    ASSERT_TRUE(block);
    setNumbers("111", "", "", 1, 0, 0);
    AppStateGuard app;
    // Simulation is switched on before the dialog opens, as the dialog's buttons are expected to
    // be disabled from the start.
    RunStateOf(shell).mf_SetSimulating(1);
    dialogs.next([&](QDialog& d) {
        EXPECT_FALSE(smsEnabled(d, QStringLiteral("IDOK")));
        EXPECT_FALSE(smsEnabled(d, QStringLiteral("IDC_8460")));
        // The gateway destination opens the mail field even now.
        EXPECT_TRUE(smsEnabled(d, QStringLiteral("IDC_8464")));
        PressTemplateButton(d, 2);
    });
    block->OnLButtonDblClk(0);
    // Simulation is ended first, so that the refusal that follows comes from the write protection
    // alone.
    RunStateOf(shell).mf_SetSimulating(0);
    block->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 1;
    dialogs.next([&](QDialog& d) {
        TypeInto(d, 8464, QStringLiteral("a@b"));
        // OK is pressed but refused: the dialog stays open, message 13347 appears, and the typed
        // mail does not reach the block. Cancel then closes the dialog.
        PressTemplateButton(d, 1);
        EXPECT_TRUE(d.isVisible());
        PressTemplateButton(d, 2);
    });
    block->OnLButtonDblClk(0);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13347});
    EXPECT_TRUE(block->mfC_GetEMail().isEmpty());
}

TEST_F(GsmSmsBlockUi, DialogRefusesAMailThatNoLongerFitsTheMemory)
{
    CZNTFuncGSMSMS* block = placeSms();
    ASSERT_TRUE(block);
    settings().mC_Gateway = "999";
    setNumbers("111", "222", "", 0, 1, 0);
    ScriptedCodeSize size;
    // The script returns the same sizes whatever the program holds, so the outcome depends on the
    // length of the typed mail and not on the sheet.
    size.size = [](CZNTDoc&) { return ZNTCodeSize{1000, 995, 1, 0}; };
    TestServices services{fbd()};
    // The service holds a plain pointer to the script. The script is declared first and so is
    // destroyed after the services that point to it.
    services.services.mp_CodeSize = &size;
    // A mobile destination has no mail to check.
    dialogs.next([&](QDialog& d) {
        // Row 1 is slot 2, the gateway destination, so its mail field is open. Going from no mail
        // to the five characters of "abcde" is accepted without a message.
        static_cast<CZNTFuncGSMSMSDlg&>(d).mf_CheckItem(1);
        TypeInto(d, 8464, QStringLiteral("abcde"));
        PressTemplateButton(d, 1);
    });
    block->OnLButtonDblClk(0);
    EXPECT_TRUE(shownIds().empty());
    EXPECT_EQ(block->mfC_GetEMail(), QByteArray("abcde"));
    dialogs.next([&](QDialog& d) {
        // Growing the mail from 5 to 11 characters is refused with message 13325. The dialog stays
        // open, and after Cancel the block still has "abcde".
        TypeInto(d, 8464, QStringLiteral("abcdefghijk"));
        PressTemplateButton(d, 1);
        EXPECT_TRUE(d.isVisible());
        PressTemplateButton(d, 2);
    });
    block->OnLButtonDblClk(0);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13325});
    EXPECT_EQ(block->mfC_GetEMail(), QByteArray("abcde"));
}

TEST_F(GsmSmsBlockUi, SettingsMoveTheCheckedDestinationWithItsNumber)
{
    CZNTFuncGSMSMS* block = placeSms();
    ASSERT_TRUE(block);
    setNumbers("111", "222", "333");
    // Takes a slot number counted from 1. With all three slots filled, slot 3 is row 2.
    block->mf_SelectDestination(3);
    EXPECT_EQ(block->mfi_GetCheckedItem(), 2);
    // Number 3 moves to slot 2: the check follows it.
    throughSettings(
        block,
        [](QDialog& s) {
            // The edit fields don't follow the slots in order: 8474 is slot 1, 8472 slot 2 and
            // 8473 slot 3.
            TypeInto(s, 8472, QStringLiteral("333"));
            TypeInto(s, 8473, QString());
            PressTemplateButton(s, 1);
        },
        [](QDialog& d) {
            // The list is now 111 and 333. The check follows the number and not the row, so it
            // goes from row 2 to row 1.
            EXPECT_EQ(static_cast<CZNTFuncGSMSMSDlg&>(d).mfi_CheckedRow(), 1);
            PressTemplateButton(d, 1);
        });
    EXPECT_EQ(block->mfi_GetCheckedItem(), 1);
    EXPECT_EQ(block->mfC_GetDestPhone(), QByteArray("333"));
    EXPECT_EQ(settings().mC_Dest[1].mC_Phone, QByteArray("333"));
    EXPECT_TRUE(settings().mC_Dest[2].mC_Phone.isEmpty());
    // Removing the checked number moves the check to row 0.
    throughSettings(
        block,
        [](QDialog& s) {
            TypeInto(s, 8472, QString());
            PressTemplateButton(s, 1);
        },
        [](QDialog& d) {
            EXPECT_EQ(static_cast<CZNTFuncGSMSMSDlg&>(d).mfi_CheckedRow(), 0);
            PressTemplateButton(d, 1);
        });
    EXPECT_EQ(block->mfi_GetCheckedItem(), 0);
    EXPECT_EQ(block->mfC_GetDestPhone(), QByteArray("111"));
    // Settings confirmed and the block dialog cancelled: the program keeps its settings.
    throughSettings(
        block,
        [](QDialog& s) {
            TypeInto(s, 8474, QStringLiteral("444"));
            PressTemplateButton(s, 1);
        },
        [](QDialog& d) { PressTemplateButton(d, 2); });
    // The settings dialog's OK hands its values to the block dialog; they reach the program when
    // that one is confirmed too.
    EXPECT_EQ(settings().mC_Dest[0].mC_Phone, QByteArray("111"));
}

// ---------------------------------------------------------------- settings dialog

// Settings confirmed in their own dialog move the block's chosen number at
// once; cancelling the block dialog afterwards keeps that number, though
// the program's settings and the block's checked row stay as they were.
TEST_F(GsmSmsBlockUi, SettingsMoveTheChosenNumberEvenWhenTheDialogIsThenCancelled)
{
    CZNTFuncGSMSMS* block = placeSms();
    ASSERT_TRUE(block);
    // The only number changed: the block takes the new one.
    setNumbers("111", "", "");
    block->mf_SelectDestination(1);
    ASSERT_EQ(block->mfC_GetDestPhone(), QByteArray("111"));
    throughSettings(
        block,
        [](QDialog& s) {
            TypeInto(s, 8474, QStringLiteral("555"));
            PressTemplateButton(s, 1);
        },
        [](QDialog& d) { PressTemplateButton(d, 2); });
    // From here the block's number and the program's settings differ on purpose: the block has 555
    // while slot 1 still holds 111.
    EXPECT_EQ(block->mfC_GetDestPhone(), QByteArray("555"));
    EXPECT_EQ(settings().mC_Dest[0].mC_Phone, QByteArray("111"));

    // The checked number removed: the check and the block's number go to
    // the first listed one.
    setNumbers("111", "222", "333");
    // Starts again from three filled slots, with the block on the last one, so that removing slot
    // 3 takes away the checked number.
    block->mf_SelectDestination(3);
    throughSettings(
        block,
        [](QDialog& s) {
            TypeInto(s, 8473, QString());
            PressTemplateButton(s, 1);
        },
        [](QDialog& d) {
            EXPECT_EQ(static_cast<CZNTFuncGSMSMSDlg&>(d).mfi_CheckedRow(), 0);
            PressTemplateButton(d, 2);
        });
    // The block keeps its old row 2 next to the new number 111, so row and number disagree until
    // the dialog is opened again.
    EXPECT_EQ(block->mfi_GetCheckedItem(), 2);
    EXPECT_EQ(block->mfC_GetDestPhone(), QByteArray("111"));
    EXPECT_EQ(settings().mC_Dest[2].mC_Phone, QByteArray("333"));
    // Opened again, the check follows the kept number.
    dialogs.next([](QDialog& d) {
        EXPECT_EQ(static_cast<CZNTFuncGSMSMSDlg&>(d).mfi_CheckedRow(), 0);
        PressTemplateButton(d, 2);
    });
    block->OnLButtonDblClk(0);
    // This dialog was cancelled as well, so opening it is enough to bring the row back in line
    // with the number: 111 is slot 1.
    EXPECT_EQ(block->mfi_ForgeCheckedItem(), 1);
}

TEST_F(GsmSmsBlockUi, SettingsOkTurnsTheShownPeriodIntoTheValidityCode)
{
    CZNTFuncGSMSMS* block = placeSms();
    ASSERT_TRUE(block);
    // The codes lie at the ends of their zones: 143 stands for 12 hours, 167 for 24 hours, 196 for
    // 30 days, and 0 is the lowest code. The positions are points inside the zones, not the exact
    // places of those codes.
    for (const auto& [p, code] : std::vector<std::pair<int, unsigned>>{{745, 143}, {1454, 167}, {2144, 196}, {0, 0}}) {
        // The position is copied into the handler as p = p, because C++17 does not let a lambda
        // capture a structured binding by its name.
        throughSettings(
            block,
            [p = p](QDialog& s) {
                dragSmsSlider(s, p);
                PressTemplateButton(s, 1);
            },
            [](QDialog& d) { PressTemplateButton(d, 1); });
        EXPECT_EQ(settings().mui_ValidVal, code) << p;
        // The slider position is stored as it was dragged, not moved to the place that belongs to
        // the code.
        EXPECT_EQ(settings().mi_SliderPos, p);
    }
    // Opened from code 144: 12 hours 30 minutes at position 715.
    CZNTFuncGSMSMS::mf_TakeDecoded(settings(), {}, 144);
    throughSettings(
        block,
        [](QDialog& s) {
            EXPECT_EQ(smsPeriod(s), QStringLiteral("12 Часы 30 Минуты"));
            EXPECT_EQ(smsSliderAt(s), 715);
            PressTemplateButton(s, 1);
        },
        [](QDialog& d) {
            EXPECT_EQ(smsText(d, 8080), QStringLiteral("12 Часы 30 Минуты"));
            PressTemplateButton(d, 1);
        });
    // Confirming both dialogs without touching the period must give back the code it was opened
    // from.
    EXPECT_EQ(settings().mui_ValidVal, 144u);
}

TEST_F(GsmSmsBlockUi, ANewProgramStartsFromEmptySettingsAndTheDialogTrimsLeadingBlanks)
{
    CZNTFuncGSMSMS* block = placeSms();
    ASSERT_TRUE(block);
    setNumbers("  111", "", "", 1, 0, 0);
    dialogs.next([&](QDialog& d) {
        ASSERT_EQ(smsDestinations(d)->topLevelItemCount(), 1);
        EXPECT_EQ(smsDestinations(d)->topLevelItem(0)->text(2), QStringLiteral("111"));
        PressTemplateButton(d, 1);
    });
    block->OnLButtonDblClk(0);
    // The trimmed number is written back to the program's settings as well, not just shown in the
    // list.
    EXPECT_EQ(settings().mC_Dest[0].mC_Phone, QByteArray("111"));
    EXPECT_EQ(block->mfC_GetDestPhone(), QByteArray("111"));

    // Moves the settings away from their defaults, so that the values found later must come from
    // the new program and not from leftovers.
    settings().mC_Gateway = "555";
    CZNTFuncGSMSMS::mf_TakeDecoded(settings(), {}, 0);
    // Clears the modified flag so that the close has no unsaved change to deal with. The block
    // belongs to the closed program and must not be used after this point.
    fbd()->SetModifiedFlag(false);
    shell.OnFileClose();
    shell.OnFileNew();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    ZNTSmsSettings fresh;
    CZNTFuncGSMSMS::mf_ResetSettings(fresh);
    EXPECT_TRUE(settings().mC_Gateway.isEmpty());
    EXPECT_TRUE(settings().mC_Dest[0].mC_Phone.isEmpty());
    // A new program starts at 24 hours: code 167, slider position 1430 and an hour value of 24.
    EXPECT_EQ(settings().mui_ValidVal, 167u);
    EXPECT_EQ(settings().mi_SliderPos, 1430);
    EXPECT_EQ(settings().mi_HourWeekValue, 24);
    EXPECT_EQ(fbd()->mi_RingNumber, 3);
    EXPECT_EQ(fbd()->mui_SMSPassword, 0xFFFF);
    EXPECT_EQ(fbd()->mi_SMSTimeZone, 0);
}

// A program read back from the controller fills the messaging blocks from
// their decoded records.
TEST_F(GsmSmsBlockUi, ReadBackFillsTheMessagingBlocksFromTheirRecords)
{
    using kal::forge::FindMidKind;
    CMidFuncSMR smrMid(5, 5, *FindMidKind(TypeCode::Mid(TypeCode::SMR)));
    smrMid.mv.retentive = 1;
    smrMid.mv.maintenance = 0;
    smrMid.mv.acknowledge = 1;
    smrMid.mv.wordOutput = 1;
    smrMid.mv.phone = "123";
    smrMid.mv.maxValue = 500;
    smrMid.mv.minValue = -7;
    smrMid.mv.validity = 145;
    smrMid.mv.wordChange = "W";
    smrMid.mv.bitOn = "N";
    smrMid.mv.bitOff = "F";
    auto* smr = addBlock<CZNTFnSMR>({300, 200});
    smr->mf_CopyFromMid(&smrMid, 1);
    EXPECT_EQ(smr->mf_GetRetentive(), 1);
    EXPECT_EQ(smr->mf_GetMaintenance(), 0);
    EXPECT_EQ(smr->mf_GetAcknowledge(), 1);
    // The record's wordOutput arrives in the block as its bit output status.
    EXPECT_EQ(smr->mf_GetBitOutputStatus(), 1);
    EXPECT_EQ(smr->mf_GetPhoneNumber(), QByteArray("123"));
    EXPECT_EQ(smr->mf_GetMaxValue(), 500);
    EXPECT_EQ(smr->mf_GetMinValue(), -7);
    EXPECT_EQ(smr->mf_GetWordChange(), QByteArray("W"));
    EXPECT_EQ(smr->mf_GetBitOn(), QByteArray("N"));
    EXPECT_EQ(smr->mf_GetBitOff(), QByteArray("F"));
    // Code 144 is 12 hours 30 minutes, so 145 is one half hour more: 13 hours and 0 minutes. The
    // same code must come back from the block's message.
    EXPECT_EQ(smr->mf_GetHourWeekValue(), 13);
    EXPECT_EQ(smr->mf_GetMinDayValue(), 0);
    EXPECT_EQ(smr->mf_MessageToHex(), 145);
    EXPECT_EQ(smr->mf_GetSliderValue(), 774);

    CMidFnCallDetect cdMid(6, 6, *FindMidKind(TypeCode::Mid(TypeCode::CallDetect)));
    cdMid.mv.maintenance = 1;
    cdMid.mv.retentive = 1;
    cdMid.mv.ringNumber = 9;
    cdMid.mv.phone = "+7(812)";
    // Differs from the 9 in the record, so the check below shows that reading this block leaves
    // the program's ring number alone.
    fbd()->mi_RingNumber = 4;
    auto* cd = addBlock<CZNTFnCallDetect>({300, 300});
    cd->mf_CopyFromMid(&cdMid, 1);
    EXPECT_EQ(cd->mf_GetMaintenance(), 1);
    EXPECT_EQ(cd->mf_GetRetentive(), 1);
    EXPECT_EQ(cd->mf_GetPhoneNumber(), QByteArray("+7(812)"));
    EXPECT_EQ(fbd()->mi_RingNumber, 4);

    // Slot 1 has no address in the record, so 111 has to survive the read, while the gateway
    // number "keep" is replaced by the one in field 1.
    setNumbers("111", "", "", 0, 0, 0);
    settings().mC_Gateway = "keep";
    CMidFuncGSMSMS smsMid(7, 7);
    smsMid.mv.email = "a@b";
    smsMid.mv.destination = 3;
    smsMid.mui_ValidVal = 197;
    smsMid.mB_Address[0] = addressField({0x03, 0x81, 0x21, 0x3A});
    // The gateway mark belongs to destinations: a centre field carrying it
    // gives its number without the mark.
    smsMid.mB_Address[1] = addressField({0x83, 0x81, 0x99, 0xF9});
    smsMid.mB_Address[4] = addressField({0x83, 0x81, 0x33, 0xF3});
    auto* sms = addBlock<CZNTFuncGSMSMS>({300, 400});
    sms->mf_CopyFromMid(&smsMid, 1);
    EXPECT_EQ(sms->mfC_GetEMail(), QByteArray("a@b"));
    EXPECT_EQ(settings().mC_MobileNo, QByteArray("12-3"));
    EXPECT_EQ(settings().mC_Gateway, QByteArray("999"));
    EXPECT_EQ(settings().mC_Dest[0].mC_Phone, QByteArray("111"));
    EXPECT_EQ(settings().mC_Dest[2].mC_Phone, QByteArray("333"));
    EXPECT_EQ(settings().mC_Dest[2].mi_Gateway, 1);
    EXPECT_EQ(settings().mui_ValidVal, 197u);
    // Code 197 comes right after 30 days and begins the weeks, with 5 weeks at slider position
    // 2145.
    EXPECT_EQ(settings().mi_HourWeekValue, 5);
    EXPECT_EQ(settings().mi_SliderPos, 2145);
    // The record names slot 3. Slot 2 is empty, so that is row 1 of the list; asked for the
    // record's number, the block gives 3 again.
    EXPECT_EQ(sms->mfi_GetCheckedItem(), 1);
    EXPECT_EQ(sms->mfC_GetDestPhone(), QByteArray("333"));
    EXPECT_EQ(sms->mfi_ForgeCheckedItem(), 3);
    EXPECT_EQ(sms->mfC_GetAddresses()[4], smsMid.mB_Address[4]);
}

// The double click takes the leading blanks off the program's numbers before
// the block looks for its destination among them, and keeps them off when
// the dialog is cancelled.
TEST_F(GsmSmsBlockUi, DoubleClickTrimsTheProgramsNumbersLeadingBlanks)
{
    CZNTFuncGSMSMS* block = placeSms();
    ASSERT_TRUE(block);
    setNumbers("  111", "", " 333", 0, 0, 1);
    block->mf_SelectDestination(3);
    // The start value is no valid row, so the test also fails when the dialog never opens.
    int checkedRow = -1;
    dialogs.next([&](QDialog& d) {
        checkedRow = static_cast<CZNTFuncGSMSMSDlg&>(d).mfi_CheckedRow();
        PressTemplateButton(d, 2);
    });
    doubleClick(block);
    // Slot 2 is empty, so 333 is the second number listed.
    EXPECT_EQ(checkedRow, 1);
    EXPECT_EQ(settings().mC_Dest[0].mC_Phone, QByteArray("111"));
    EXPECT_EQ(settings().mC_Dest[2].mC_Phone, QByteArray("333"));
}

// OK hands the block's comment to its twin in the schematic and to the pin
// of a user function its output feeds.
TEST_F(GsmSmsBlockUi, OkRefreshesTheTwinAndTheWiredUserFunctionsPin)
{
    CZNTFuncGSMSMS* block = placeSms();
    ASSERT_TRUE(block);
    CZNTDoc* partner = fbd()->mfpC_GetPartnerDoc();
    // The twin stands in the partner document under the same device number and id as the block.
    auto* twin = new CZNTFuncGSMSMS(QPoint(40, 40), block->mfui_GetDeviceNo(), partner);
    twin->mf_SetId(block->mfi_GetId());
    partner->mf_AddBlockItem(block->mfi_GetId(), twin);
    CZNTUserFunc* uf = kal::testfakes::AddUserFunction(*fbd(), QPoint(600, 200));
    // Runs from the block's pin 1 to pin 0 of the user function; the same pin 0 is looked up after
    // the dialog.
    kal::testfakes::AddWire(*fbd(), block, 1, uf, 0);
    dialogs.next([](QDialog& d) {
        TypeInto(d, 8025, "alarm sms");
        PressTemplateButton(d, 1);
    });
    doubleClick(block);
    EXPECT_EQ(block->mfC_GetComment(), QByteArray("alarm sms"));
    EXPECT_EQ(twin->mfC_GetComment(), QByteArray("alarm sms"));
    // The user function has a sheet of its own, found by its device number. The signal that stands
    // for pin 0 there is the block that must receive the comment.
    CFBDWnd* ufSheet = fbd()->mfpC_GetFBDWindow(int(uf->mfui_GetDeviceNo()));
    ASSERT_TRUE(ufSheet);
    CZNTBlockItem* pinSignal = fbd()->mfpC_GetBlockItem(ufSheet->mfi_GetIoRectIdOfPin(0));
    ASSERT_TRUE(pinSignal);
    EXPECT_EQ(pinSignal->mfC_GetComment(), QByteArray("alarm sms"));
}

// A blank inside any of the five numbers is refused before any other
// check, on the field that holds it.
TEST_F(GsmSmsBlockUi, SettingsRefuseAnInnerBlankBeforeAnyOtherFault)
{
    CZNTFuncGSMSMS* block = placeSms();
    ASSERT_TRUE(block);
    QWidget* focused = nullptr;
    QWidget* third = nullptr;
    bool stayed = false;
    throughSettings(
        block,
        [&](QDialog& s) {
            // The letter is a second fault, in another field. It must not be reported, since the
            // blank comes first.
            TypeInto(s, 8475, "12a");
            TypeInto(s, 8473, "1 2");
            // Drops earlier messages, so that the list compared below holds just what this OK
            // brought up.
            messages.clear();
            PressTemplateButton(s, 1);
            stayed = s.isVisible();
            // Focus and visibility are read while the dialog is still open. After it closes the
            // two widget pointers are compared but not followed.
            focused = s.focusWidget();
            third = s.findChild<QWidget*>(QStringLiteral("IDC_8473"));
            PressTemplateButton(s, 2);
        },
        [](QDialog& d) { PressTemplateButton(d, 2); });
    EXPECT_EQ(shownIds(), std::vector<unsigned>{61727});
    EXPECT_TRUE(stayed);
    EXPECT_EQ(focused, third);
}

// The mail field opens when the checked number is a gateway destination's,
// also when another destination with the same number is a mobile phone.
TEST_F(GsmSmsBlockUi, TheMailOpensForANumberThatOneGatewayDestinationHas)
{
    CZNTFuncGSMSMS* block = placeSms();
    ASSERT_TRUE(block);
    // Slots 1 and 2 share the number 111, and slot 2 alone is a gateway. Row 0 is therefore a
    // mobile destination whose mail field is open all the same.
    setNumbers("111", "111", "222", 0, 1, 0);
    dialogs.next([&](QDialog& d) {
        EXPECT_EQ(static_cast<CZNTFuncGSMSMSDlg&>(d).mfi_CheckedRow(), 0);
        EXPECT_TRUE(smsEnabled(d, QStringLiteral("IDC_8464")));
        static_cast<CZNTFuncGSMSMSDlg&>(d).mf_CheckItem(2);
        EXPECT_FALSE(smsEnabled(d, QStringLiteral("IDC_8464")));
        static_cast<CZNTFuncGSMSMSDlg&>(d).mf_CheckItem(1);
        EXPECT_TRUE(smsEnabled(d, QStringLiteral("IDC_8464")));
        TypeInto(d, 8464, QStringLiteral("a@b"));
        PressTemplateButton(d, 1);
    });
    block->OnLButtonDblClk(0);
    EXPECT_EQ(block->mfC_GetEMail(), QByteArray("a@b"));
    // The shared number doesn't blur the choice: row 1 was checked, so the record gets slot 2.
    EXPECT_EQ(block->mfi_ForgeCheckedItem(), 2);
}

// "-" with the slider dragged to the end of the day zone steps a day back.
TEST_F(GsmSmsBlockUi, ShorterFromThirtyDaysBeforeTheWeeksIsTwentyNineDays)
{
    CZNTFuncGSMSMS* block = placeSms();
    ASSERT_TRUE(block);
    throughSettings(
        block,
        [](QDialog& s) {
            dragSmsSlider(s, 2140);
            EXPECT_EQ(smsPeriod(s), QStringLiteral("0 Недели 30 Дни"));
            // Button 8479 is the shorter step and 8478 the longer one. The slider jumps from 2140
            // to 2018, the place of 29 days.
            PressTemplateButton(s, 8479);
            EXPECT_EQ(smsPeriod(s), QStringLiteral("0 Недели 29 Дни"));
            EXPECT_EQ(smsSliderAt(s), 2018);
            PressTemplateButton(s, 1);
        },
        [](QDialog& d) { PressTemplateButton(d, 1); });
    // One below 196, the code for 30 days.
    EXPECT_EQ(settings().mui_ValidVal, 195u);
}

// After a drag the steps still walk the ladder: 24 hours is followed by 2
// days, 720 minutes in the hour zone by 715 minutes, and 24 hours reached
// inside the day zone by 23 hours 30 minutes.
TEST_F(GsmSmsBlockUi, StepsAfterADragStayOnTheLadder)
{
    CZNTFuncGSMSMS* block = placeSms();
    ASSERT_TRUE(block);
    throughSettings(
        block,
        [](QDialog& s) {
            dragSmsSlider(s, 1445);
            EXPECT_EQ(smsPeriod(s), QStringLiteral("24 Часы 0 Минуты"));
            PressTemplateButton(s, 8478);
            // The ladder has no step for one day: after 24 hours comes 2 days, and the way back
            // leads to 24 hours again.
            EXPECT_EQ(smsPeriod(s), QStringLiteral("0 Недели 2 Дни"));
            PressTemplateButton(s, 8479);
            EXPECT_EQ(smsPeriod(s), QStringLiteral("24 Часы 0 Минуты"));
            // 720 minutes dragged into the hour zone: 5 minutes less.
            dragSmsSlider(s, 730);
            PressTemplateButton(s, 8479);
            EXPECT_EQ(smsPeriod(s), QStringLiteral("0 Часы 715 Минуты"));
            PressTemplateButton(s, 8478);
            EXPECT_EQ(smsPeriod(s), QStringLiteral("0 Часы 720 Минуты"));
            dragSmsSlider(s, 2100);
            // Position 2100 stands for 30 days. 28 steps lead down to 2 days, and the 29th gives
            // 24 hours.
            for (int i = 0; i < 29; ++i)
                PressTemplateButton(s, 8479);
            EXPECT_EQ(smsPeriod(s), QStringLiteral("24 Часы 0 Минуты"));
            // Reached from above, 24 hours sits at 1491 in the day zone, not at the 1430 of a new
            // program. The next step down must still go to 23 hours 30 minutes.
            EXPECT_EQ(smsSliderAt(s), 1491);
            PressTemplateButton(s, 8479);
            EXPECT_EQ(smsPeriod(s), QStringLiteral("23 Часы 30 Минуты"));
            PressTemplateButton(s, 1);
        },
        [](QDialog& d) { PressTemplateButton(d, 1); });
    // Half an hour below the 24 hours of code 167.
    EXPECT_EQ(settings().mui_ValidVal, 166u);
}

} // namespace
