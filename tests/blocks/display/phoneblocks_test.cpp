// The call-detection and SMS remote-command dialogs as a person meets them:
// the controls their templates name, the spin buttons beside the number
// edits, the entries refused in order, the program-wide ring count, and the
// current output kept from a write-protected controller.
#include "blocks/display/calldetect.h"
#include "blocks/display/calldetectdlg.h"
#include "blocks/display/smr.h"
#include "blocks/display/smrdlg.h"
#include "blocks/display/smsperiodbox.h"
#include "common/appstateguard.h"
#include "dialogbuttons.h"
#include "common/scripteddialogs.h"
#include "common/testservices.h"
#include "editor/editorshell.h"
#include "model/fbdbaserect.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QStyle>
#include <QTest>

#include <tuple>

namespace {

using kal::testfakes::PressTemplateButton;
using kal::testfakes::ScriptedDialogs;
using kal::testfakes::TypeInto;

// Looks the edit up by object name, so id 8626 becomes "IDC_8626". The result is null when the
// dialog has no line edit of that name, and callers have to test for that.
QLineEdit* phoneEdit(QDialog& d, int id) { return d.findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(id)); }

QString phoneText(QDialog& d, int id)
{
    auto* e = phoneEdit(d, id);
    return e ? e->text() : QStringLiteral("<none>");
}

// Takes the whole object name rather than a number, because IDOK has no "IDC_" form. A missing
// widget records a failure of its own and then reads as disabled, so a caller that expects false
// still sees the test fail.
bool phoneEnabled(QDialog& d, const QString& name)
{
    auto* w = d.findChild<QWidget*>(name);
    EXPECT_TRUE(w) << name.toStdString();
    return w && w->isEnabled();
}

// After a refusal the edit holds the focus with its whole text selected.
void expectFocusedAndSelected(QDialog& d, int id)
{
    QLineEdit* e = phoneEdit(d, id);
    ASSERT_TRUE(e) << id;
    // The dialog's own focusWidget() is asked, since hasFocus() would also need the window to be
    // active. For an empty edit the selection check compares two empty texts, so only the focus is
    // really tested there.
    EXPECT_EQ(d.focusWidget(), e) << id;
    EXPECT_EQ(e->selectedText(), e->text()) << id;
}

// Tests queue a handler with dialogs.next() first and then open the dialog with OnLButtonDblClk().
// The handler plays the person while the dialog is up, and the checks after the double click see
// what the dialog left in the block and the program.
class PhoneBlocksUi : public EditorShell {
protected:
    template <class Block>
    Block* placeBlock(int paletteId)
    {
        const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        // The cast gives null when the palette id places another kind of block, which is why tests
        // assert the pointer before using it.
        return dynamic_cast<Block*>(placeFromPalette(paletteId, {base.left + 160, base.top + 120}));
    }
    ScriptedDialogs dialogs;
};

// ---------------------------------------------------------------- call detection

TEST_F(PhoneBlocksUi, ConfirmingOneCallDetectionDialogSetsTheProgramsRingCountAndClearsAcknowledge)
{
    auto* first = placeBlock<CZNTFnCallDetect>(20331);
    ASSERT_TRUE(first);
    // Two blocks are needed: the dialog is confirmed on the second, and the first then shows
    // whether the ring count is shared.
    auto* second = addBlock<CZNTFnCallDetect>({400, 300});
    // All three flags start at 1, so the acknowledge flag found at 0 after OK can only have been
    // cleared by the dialog.
    second->mf_SetParams(1, 1, 1, "555");
    fbd()->mi_RingNumber = 7;
    // Cleared after the setup, so that a set flag later on comes from confirming the dialog and
    // not from placing the blocks.
    fbd()->SetModifiedFlag(false);
    dialogs.next([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("IDD_1546"));
        EXPECT_EQ(phoneText(d, 8626), QStringLiteral("7"));
        EXPECT_EQ(phoneText(d, 8440), QStringLiteral("555"));
        auto* ack = d.findChild<QWidget*>(QStringLiteral("IDC_8586"));
        // A control that is absent and one that is hidden both pass, since a person sees neither.
        EXPECT_TRUE(!ack || ack->isHidden());
        EXPECT_TRUE(phoneEnabled(d, QStringLiteral("IDOK")));
        // The -1 stands for a missing edit, so the length check fails in that case instead of
        // crashing.
        EXPECT_EQ(phoneEdit(d, 8604) ? phoneEdit(d, 8604)->maxLength() : -1, 256);
        for (int id : {8628, 8620, 8621})
            EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("IDC_%1").arg(id))) << id;
        EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("IDC_8627")));
        TypeInto(d, 8626, QStringLiteral("12"));
        // Button 1 is OK and button 2, used further down, is Cancel, the standard Windows dialog
        // ids.
        PressTemplateButton(d, 1);
    });
    second->OnLButtonDblClk(0);
    EXPECT_EQ(fbd()->mi_RingNumber, 12);
    // This block's dialog was never opened, yet it reports 12 because it reads the program's
    // count.
    EXPECT_EQ(first->mf_GetRingNumber(), 12);
    EXPECT_EQ(second->mf_GetAcknowledge(), 0);
    EXPECT_EQ(second->mf_GetRetentive(), 1);
    EXPECT_EQ(second->mf_GetMaintenance(), 1);
    EXPECT_TRUE(fbd()->IsModified());

    // Cancel keeps everything.
    fbd()->SetModifiedFlag(false);
    // One program-wide value and one value of the block itself are typed before Cancel, so both
    // kinds are shown to be dropped.
    dialogs.next([&](QDialog& d) {
        TypeInto(d, 8626, QStringLiteral("5"));
        TypeInto(d, 8440, QStringLiteral("999"));
        PressTemplateButton(d, 2);
    });
    second->OnLButtonDblClk(0);
    EXPECT_EQ(fbd()->mi_RingNumber, 12);
    EXPECT_EQ(second->mf_GetPhoneNumber(), QByteArray("555"));
    EXPECT_FALSE(fbd()->IsModified());
}

// The up and down arrows of a spin beside an edit, clicked where a person
// clicks them: the top and bottom of its right end.
void clickSpinArrow(QDialog& d, int id, bool up)
{
    auto* spin = d.findChild<QWidget*>(QStringLiteral("IDC_%1").arg(id));
    ASSERT_TRUE(spin) << id;
    // The point lies 4 pixels in from the right edge and 3 pixels from the top or bottom edge.
    const QPoint at(spin->width() - 4, up ? 3 : spin->height() - 3);
    // The arrow may be a child widget or painted by the spin itself. childAt() returns null in the
    // second case, and the click then goes to the spin.
    QWidget* target = spin->childAt(at) ? spin->childAt(at) : spin;
    // The point is in the spin's coordinates while mouseClick() expects those of the widget it
    // clicks, hence the mapping. When the target is the spin itself the mapping changes nothing.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(spin, at));
}

TEST_F(PhoneBlocksUi, CallDetectionRefusalsArePlainBoxesAndTheRingSpinStepsWhatIsTyped)
{
    auto* block = placeBlock<CZNTFnCallDetect>(20331);
    ASSERT_TRUE(block);
    // One bad entry: the id of the edit it is typed into, the text, and the string id of the box
    // it must bring up.
    struct Refusal {
        int edit;
        const char* typed;
        unsigned message;
    };
    // The rows cover a plus sign inside the number, a leading minus, an inner blank, 21 digits, a
    // plus sign with no digits, and a ring count one above the limit of 20.
    const std::vector<Refusal> refusals = {{8440, "1+2", 61720}, {8440, "-12", 61993}, {8440, "12 3", 61986},
                                           {8440, "123456789012345678901", 61995}, {8440, "+", 61994},
                                           {8626, "21", 61985}};
    dialogs.next([&](QDialog& d) {
        for (const Refusal& r : refusals) {
            // The dialog stays open from one refusal to the next, so both edits are put back to an
            // accepted "5" first. Otherwise the bad entry of the row before could be refused in
            // place of this one.
            TypeInto(d, 8440, QStringLiteral("5"));
            TypeInto(d, 8626, QStringLiteral("5"));
            TypeInto(d, r.edit, QString::fromLatin1(r.typed));
            // Cleared after the typing and just before OK, so the comparison with exactly one id
            // counts only what OK brought up.
            messages.clear();
            PressTemplateButton(d, 1);
            ASSERT_EQ(shownIds(), std::vector<unsigned>{r.message}) << r.typed;
            EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::None) << r.typed;
            EXPECT_EQ(messages.last().buttons, kal::platform::MessageButtons::Ok) << r.typed;
            expectFocusedAndSelected(d, r.edit);
        }
        // The arrows step the count the edit holds, within 1..20.
        for (const auto& [typed, up, after] : std::vector<std::tuple<const char*, bool, const char*>>{
                 {"15", true, "16"}, {"9", false, "8"}, {"20", true, "20"}, {"1", false, "1"}}) {
            // The text is typed anew before each click, which shows that the spin starts from the
            // edit and not from a position of its own: after 15 has become 16, typing 9 and
            // stepping down gives 8.
            TypeInto(d, 8626, QString::fromLatin1(typed));
            clickSpinArrow(d, 8627, up);
            EXPECT_EQ(phoneText(d, 8626), QString::fromLatin1(after)) << typed << (up ? " up" : " down");
        }
        // Every OK above was refused, so the dialog is still open and has to be cancelled.
        PressTemplateButton(d, 2);
    });
    block->OnLButtonDblClk(0);
}

// ---------------------------------------------------------------- SMS remote command

struct SmrRefusal {
    // What the person does before pressing OK. It runs on a newly opened dialog for each case.
    std::function<void(QDialog&)> fill;
    unsigned message; // 0: the range message
    // The edit that must hold the focus afterwards. It need not be one that was typed into: with
    // no commands at all it is 8597, which the case leaves untouched.
    int focus;
    const char* what;
};

TEST_F(PhoneBlocksUi, SmsCommandDialogRefusesEntriesInItsOrder)
{
    auto* block = placeBlock<CZNTFnSMR>(20330);
    ASSERT_TRUE(block);
    // The block has no command texts yet, so each zone and range case holds a second error as
    // well. That the zone or range message appears, and not 61987 for the missing commands, shows
    // that those edits are checked first.
    const std::vector<SmrRefusal> cases = {
        {[](QDialog& d) { TypeInto(d, 8618, "49"); }, 0, 8618, "zone 49"},
        {[](QDialog& d) { TypeInto(d, 8618, "+0"); }, 61990, 8618, "zone +0"},
        {[](QDialog& d) { TypeInto(d, 8618, "12a"); }, 61990, 8618, "zone 12a"},
        {[](QDialog& d) { TypeInto(d, 8618, ""); }, 61990, 8618, "zone empty"},
        {[](QDialog& d) { TypeInto(d, 8593, "-40000"); }, 0, 8593, "min -40000"},
        {[](QDialog& d) {
             TypeInto(d, 8593, "10");
             TypeInto(d, 8595, "10");
         },
         61710, 8595, "min = max"},
        {[](QDialog&) {}, 61987, 8597, "no commands"},
        {[](QDialog& d) { TypeInto(d, 8597, "A.B"); }, 61988, 8597, "dot"},
        {[](QDialog& d) {
             // The first command gets a valid text, so that the refusal comes from the dot in the
             // second one.
             TypeInto(d, 8597, "A");
             TypeInto(d, 8598, "B.");
         },
         61988, 8598, "dot in on"},
        {[](QDialog& d) { PressTemplateButton(d, 8536); }, 61992, 8599, "text output empty"},
        {[](QDialog& d) {
             // This button switches to the text output, which enables 8599 and greys 8597 and
             // 8598. Only then is the text in 8599 the one that gets checked.
             PressTemplateButton(d, 8536);
             TypeInto(d, 8599, "S.1");
         },
         61988, 8599, "text output dot"},
    };
    for (const SmrRefusal& c : cases) {
        messages.clear();
        dialogs.next([&](QDialog& d) {
            c.fill(d);
            PressTemplateButton(d, 1);
            // A dialog still visible after OK is the sign that the entry was refused.
            EXPECT_TRUE(d.isVisible()) << c.what;
            expectFocusedAndSelected(d, c.focus);
        });
        block->OnLButtonDblClk(0);
        // Exactly one box is expected even where several entries are wrong, so checking has to
        // stop at the first refusal.
        ASSERT_EQ(messages.shown().size(), 1u) << c.what;
        // The range message is recognised by its wording and the limits it quotes, as the table
        // holds no string id for it. The limits are -48 to 48 for the zone and -32768 to 32767 for
        // the range edits.
        if (c.message)
            EXPECT_EQ(messages.last().stringId, c.message) << c.what;
        else
            EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Пожалуйста, введите значение в диапазоне")) &&
                        messages.last().text.contains(c.focus == 8618 ? QStringLiteral("(-48 - 48)")
                                                                       : QStringLiteral("(-32768 - 32767)")))
                << c.what << " " << messages.last().text.toStdString();
    }
    // Signs without a number, and the limits of every edit.
    for (const char* typed : {"-0", "+", "-"}) {
        messages.clear();
        dialogs.next([&](QDialog& d) {
            TypeInto(d, 8593, QString::fromLatin1(typed));
            PressTemplateButton(d, 1);
            EXPECT_TRUE(d.isVisible()) << typed;
        });
        block->OnLButtonDblClk(0);
        EXPECT_EQ(shownIds(), std::vector<unsigned>{61990}) << typed;
    }
    dialogs.next([&](QDialog& d) {
        // Each pair is an edit id and its maximum length. Three characters are just enough for
        // "-48" and six for "-32768".
        const std::vector<std::pair<int, int>> limits = {{8440, 28}, {8618, 3}, {8593, 6}, {8595, 6},
                                                         {8597, 32}, {8598, 32}, {8599, 32}, {8604, 256}};
        for (const auto& [id, length] : limits)
            EXPECT_EQ(phoneEdit(d, id) ? phoneEdit(d, id)->maxLength() : -1, length) << id;
        for (int id : {8605, 8583, 8584})
            EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("IDC_%1").arg(id))) << id;
        // The spin buttons step their edit within their own range.
        struct Spin {
            int spin, edit;
            const char* from;
            int arrow; // 0 up, 1 down
            const char* to;
        };
        // The two range spins are offset by one: the arrows of 8593 stop at 32766 and those of
        // 8595 at -32767, although typing accepts -32768 to 32767. Stepping up from 32766
        // therefore stays put in 8593 but gives 32767 in 8595.
        const std::vector<Spin> spins = {{8617, 8618, "47", 0, "48"},         {8617, 8618, "48", 0, "48"},
                                         {8617, 8618, "-48", 1, "-48"},       {8594, 8593, "32766", 0, "32766"},
                                         {8594, 8593, "-32768", 1, "-32768"}, {8596, 8595, "-32767", 1, "-32767"},
                                         {8596, 8595, "32766", 0, "32767"}};
        for (const Spin& sp : spins) {
            auto* spin = d.findChild<QWidget*>(QStringLiteral("IDC_%1").arg(sp.spin));
            ASSERT_TRUE(spin) << sp.spin;
            // The arrow field indexes this list, 0 as up and 1 as down, so the test depends on the
            // order in which the spin holds its two buttons.
            const auto arrows = spin->findChildren<QToolButton*>();
            ASSERT_EQ(arrows.size(), 2) << sp.spin;
            TypeInto(d, sp.edit, QString::fromLatin1(sp.from));
            arrows[sp.arrow]->click();
            EXPECT_EQ(phoneText(d, sp.edit), QString::fromLatin1(sp.to)) << sp.spin << " " << sp.from;
        }
        PressTemplateButton(d, 2);
    });
    block->OnLButtonDblClk(0);
    // -48 is accepted and shown with its sign.
    messages.clear();
    dialogs.next([&](QDialog& d) {
        // Blanks around a number are accepted, unlike the bare signs and "-0" above.
        TypeInto(d, 8593, " 0 ");
        TypeInto(d, 8618, "-48");
        // The label follows the typing before OK is pressed. The zone counts quarter hours: -48 /
        // 4 gives -12 hours and 0 minutes.
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("IDC_8588"))->text(), QStringLiteral("(-12 часы 0 минуты)"));
        // One command is enough for OK, as the second edit is left empty.
        TypeInto(d, 8597, "OFF");
        PressTemplateButton(d, 1);
    });
    block->OnLButtonDblClk(0);
    EXPECT_TRUE(shownIds().empty());
    EXPECT_EQ(fbd()->mi_SMSTimeZone, -48);
}

TEST_F(PhoneBlocksUi, SmsCommandCaptionsFollowTheOutputKindAndTheCurrentValueSpinKeepsItsRange)
{
    auto* block = placeBlock<CZNTFnSMR>(20330);
    ASSERT_TRUE(block);
    AppStateGuard app;
    RunStateOf(shell).mf_SetSimulating(1);
    dialogs.next([&](QDialog& d) {
        // Each command's caption is greyed with its edit.
        const auto enabled = [&d](int id) {
            // Looked up as a plain QWidget because the ids include captions as well as edits.
            auto* w = d.findChild<QWidget*>(QStringLiteral("IDC_%1").arg(id));
            EXPECT_TRUE(w) << id;
            return w && w->isEnabled();
        };
        for (int id : {8610, 8597, 8609, 8598})
            EXPECT_TRUE(enabled(id)) << id;
        for (int id : {8608, 8599})
            EXPECT_FALSE(enabled(id)) << id;
        PressTemplateButton(d, 8536);
        for (int id : {8610, 8597, 8609, 8598})
            EXPECT_FALSE(enabled(id)) << id;
        for (int id : {8608, 8599})
            EXPECT_TRUE(enabled(id)) << id;
        // The range edits show their whole number, sign and all, inside
        // their frame.
        for (int id : {8593, 8595}) {
            // The longest number that the limit of six characters lets through, so every shorter
            // entry of the range fits too.
            TypeInto(d, id, QStringLiteral("-32768"));
            QLineEdit* e = phoneEdit(d, id);
            const int frame = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
            const QMargins margins = e->textMargins();
            EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()) + 2 * frame + 4 + margins.left() + margins.right(),
                      e->width())
                << id;
        }
        // The current value's arrows stop at -32767 and 32767.
        dialogs.next([](QDialog& v) {
            for (const auto& [typed, up, after] : std::vector<std::tuple<const char*, bool, const char*>>{
                     {"-32767", false, "-32767"}, {"-32766", false, "-32767"}, {"32767", true, "32767"}}) {
                TypeInto(v, 8615, QString::fromLatin1(typed));
                clickSpinArrow(v, 8613, up);
                EXPECT_EQ(phoneText(v, 8615), QString::fromLatin1(after)) << typed;
            }
            // Button 8616 closes the value dialog, after which control returns to the outer
            // handler.
            PressTemplateButton(v, 8616);
        });
        PressTemplateButton(d, 8600);
        PressTemplateButton(d, 2);
    });
    block->OnLButtonDblClk(0);
}

TEST_F(PhoneBlocksUi, SmsCommandCurrentValueIsNotWrittenToAWriteProtectedController)
{
    auto* block = placeBlock<CZNTFnSMR>(20330);
    ASSERT_TRUE(block);
    // A value other than 0, so that both the display in the value dialog and the unchanged output
    // at the end can be told from a default.
    block->mf_SetCurrentOutput(3);
    AppStateGuard app;
    RunStateOf(shell).mf_SetSimulating(1);
    block->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 1;
    dialogs.next([&](QDialog& d) {
        EXPECT_FALSE(phoneEnabled(d, QStringLiteral("IDOK")));
        EXPECT_FALSE(phoneEnabled(d, QStringLiteral("IDC_8487")));
        // Under write protection the value dialog can still be opened and read. Only writing from
        // it is refused.
        EXPECT_TRUE(phoneEnabled(d, QStringLiteral("IDC_8600")));
        dialogs.next([](QDialog& v) {
            EXPECT_EQ(v.objectName(), QStringLiteral("IDD_1539"));
            EXPECT_EQ(phoneText(v, 8615), QStringLiteral("3"));
            TypeInto(v, 8615, QStringLiteral("40"));
            auto* slider = v.findChild<QSlider*>(QStringLiteral("IDC_8491"));
            ASSERT_TRUE(slider);
            // The slider follows the edit as soon as the text is typed, before any button is
            // pressed.
            EXPECT_EQ(slider->value(), 40);
            // Sending the value brings up message 13347 and leaves the dialog open, so it has to
            // be closed with 8616. The block's output then stays 3 although the edit holds 40.
            PressTemplateButton(v, 8478);
            EXPECT_TRUE(v.isVisible());
            PressTemplateButton(v, 8616);
        });
        PressTemplateButton(d, 8600);
        PressTemplateButton(d, 2);
    });
    block->OnLButtonDblClk(0);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13347});
    EXPECT_EQ(block->mf_GetCurrentOutput(), 3);
}

} // namespace
