// The display-font command of the Options menu: the font dialog, the
// program's text font and the default for new programs.
#include "common/modaldialogs.h"
#include "common/scriptedmessages.h"
#include "common/userinput.h"

#include "app/appshell.h"
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "model/textwrap.h"
#include "platform/settings.h"
#include "platform/settingsnames.h"
#include "programwindowtest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

using kal::testfakes::WhenDialog;
namespace cmd = kal::app::cmd;

namespace {

using kal::testfakes::Press;

QAbstractButton* fontDlgButton(QWidget* d, const QString& name) { return d->findChild<QAbstractButton*>(name); }

// Clicks the row of this text in whichever of the dialog's lists holds it.
bool pickInFontLists(QWidget* d, const QString& text)
{
    for (QListView* list : d->findChildren<QListView*>())
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->model()->index(row, 0).data().toString() == text) {
                kal::testfakes::ClickCell(list, row);
                return true;
            }
    return false;
}

// The style the dialog's style list shows chosen.
QString shownStyle(QFontDialog* d)
{
    const QStringList styles = QFontDatabase::styles(d->currentFont().family());
    for (QListView* list : d->findChildren<QListView*>())
        if (list->model()->rowCount() == styles.size() && styles.contains(list->currentIndex().data().toString()))
            return list->currentIndex().data().toString();
    return {};
}

void pressFontDlgOk(QDialog* d)
{
    auto* box = d->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(box);
    kal::testfakes::Click(box->button(QDialogButtonBox::Ok));
}

// A demi-bold face, which the font packages installed here do not have:
// DejaVu Sans with its weight set to 600 and renamed family "DejaVu Demi",
// style "Demi".
QByteArray demiBoldFace()
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray font = file.readAll();
    const auto u16 = [&font](int at) { return int(quint8(font[at])) << 8 | int(quint8(font[at + 1])); };
    const auto table = [&](const char* tag) {
        for (int i = 0; i < u16(4); ++i)
            if (font.mid(12 + 16 * i, 4) == tag)
                return u16(12 + 16 * i + 8) << 16 | u16(12 + 16 * i + 10);
        return -1;
    };
    const int os2 = table("OS/2"), names = table("name");
    if (os2 < 0 || names < 0)
        return {};
    font[os2 + 4] = char(600 >> 8); // usWeightClass
    font[os2 + 5] = char(600 & 0xff);
    const int strings = names + u16(names + 4);
    for (int i = 0; i < u16(names + 2); ++i) {
        const int record = names + 6 + 12 * i;
        const bool wide = u16(record) != 1; // Macintosh names are one byte a character
        const auto encoded = [wide](const char* text) {
            QByteArray out;
            for (const char* c = text; *c; ++c)
                out += wide ? QByteArray(1, '\0') + *c : QByteArray(1, *c);
            return out;
        };
        const int at = strings + u16(record + 10), length = u16(record + 8);
        QByteArray text = font.mid(at, length);
        text.replace(encoded("DejaVu Sans"), encoded("DejaVu Demi")).replace(encoded("Book"), encoded("Demi"));
        font.replace(at, length, text);
    }
    return font;
}

class DisplayFontCommand : public ProgramWindowTest {
protected:
    DisplayFontCommand() : ProgramWindowTest(3) {}
    void run(int command, std::function<void(QDialog*)> act)
    {
        bool ran = false;
        WhenDialog([&](QDialog* d) {
            ran = true;
            act(d);
            if (d->isVisible())
                d->reject();
        });
        shell.mfpC_MainFrame()->mf_OnCommand(command);
        QApplication::processEvents();
        EXPECT_TRUE(ran) << command;
    }
    // The font of the program in the window.
    ZNTFontInfo& font() const { return fbd()->mfr_Font(); }
    kal::testfakes::ScriptedMessages messages;
};

} // namespace

// The dialog opens on the program's font as it is: OK without a change keeps
// a regular face regular. A face picked in the lists, made the default after
// the question that names it, is stored and written to the settings.
TEST_F(DisplayFontCommand, DisplayFontTakesTheChoiceAndCanMakeItTheDefault)
{
    fbd()->SetModifiedFlag(false);
    font().mi_Weight = 400;
    font().mb_Italic = 0;
    font().mi_Size = 12;
    kal::platform::SettingsStore().Remove("FontWeight");

    run(cmd::OptDisplayFont, [&](QDialog* d) {
        auto* fd = qobject_cast<QFontDialog*>(d);
        ASSERT_TRUE(fd);
        EXPECT_FALSE(fd->currentFont().bold());
        EXPECT_FALSE(fd->currentFont().italic());
        EXPECT_EQ(fd->currentFont().pointSize(), 12);
        for (QComboBox* box : d->findChildren<QComboBox*>())
            EXPECT_FALSE(box->isVisible()) << "the script list is hidden";
        QAbstractButton* setDefault = fontDlgButton(d, "IDC_34479");
        ASSERT_TRUE(setDefault);
        EXPECT_EQ(setDefault->text().simplified(), QString::fromUtf8("Установить в качестве шрифта по умолчанию"));
        QAbstractButton* help = fontDlgButton(d, "IDC_57670");
        ASSERT_TRUE(help);
        EXPECT_EQ(help->text().remove('&'), QString::fromUtf8("Справка"));
        EXPECT_EQ(help->property("helpContext").toInt(), 133082);
        d->reject();
    });
    EXPECT_FALSE(fbd()->IsModified()) << "Cancel changes nothing";

    run(cmd::OptDisplayFont, [&](QDialog* d) { d->accept(); });
    EXPECT_EQ(font().mi_Weight, 400);
    EXPECT_EQ(font().mb_Italic, 0);
    EXPECT_EQ(font().mi_Size, 12);
    EXPECT_TRUE(fbd()->IsModified());

    messages.answer(kal::platform::IdYes);
    run(cmd::OptDisplayFont, [&](QDialog* d) {
        auto* fd = qobject_cast<QFontDialog*>(d);
        ASSERT_TRUE(pickInFontLists(d, "Bold"));
        ASSERT_TRUE(pickInFontLists(d, "14"));
        Press(*d, "IDC_34479");
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.last().stringId, 61821u);
        EXPECT_TRUE(messages.last().text.contains(fd->currentFont().family() + " , 14 pt"))
            << messages.last().text.toStdString();
        fd->accept();
    });
    EXPECT_EQ(font().mi_Size, 14);
    EXPECT_EQ(font().mi_Weight, 700);
    EXPECT_EQ(font().mb_Italic, 0);
    quint32 weight = 0, size = 0;
    kal::platform::SettingsStore store;
    EXPECT_TRUE(store.ReadInt("FontWeight", weight));
    EXPECT_EQ(weight, 700u);
    EXPECT_TRUE(store.ReadInt("FontSize", size));
    EXPECT_EQ(size, 14u);
}

// The dialog opens on the face the program's texts are drawn with, whatever
// the family calls its slanted faces ("Italic" or "Oblique") and whatever
// the stored weight (the sheets draw regular or bold); the question names
// that face, and OK without a change leaves the texts as they looked.
TEST_F(DisplayFontCommand, TheDialogOpensOnTheDrawnFaceAndOkKeepsItsLook)
{
    struct Case {
        const char* face;
        int weight, italic;
        const char* style;
        int weightAfter;
        unsigned question;
    };
    const Case cases[] = {
        {"DejaVu Sans", 400, 0, "Book", 400, 61823},
        {"DejaVu Sans", 700, 0, "Bold", 700, 61821},
        {"DejaVu Sans", 400, 1, "Oblique", 400, 61822},
        {"DejaVu Sans", 700, 1, "Bold Oblique", 700, 61820},
        {"DejaVu Serif", 400, 1, "Italic", 400, 61822},
        {"DejaVu Sans", 200, 0, "Book", 400, 61823},
        {"Times New Roman CYR", 600, 0, "Bold", 700, 61821},
        {"Times New Roman CYR", 0, 0, "Regular", 400, 61823},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.weight) + " " + std::to_string(c.italic));
        font().mC_FaceName = c.face;
        font().mi_Weight = c.weight;
        font().mb_Italic = c.italic;
        const bool drawnBold = mfC_DisplayFont(font()).bold();
        messages.clear();
        messages.answer(kal::platform::IdNo);
        run(cmd::OptDisplayFont, [&](QDialog* d) {
            EXPECT_EQ(shownStyle(qobject_cast<QFontDialog*>(d)).toStdString(), c.style);
            Press(*d, "IDC_34479");
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.last().stringId, c.question);
            pressFontDlgOk(d);
        });
        EXPECT_EQ(font().mi_Weight, c.weightAfter);
        EXPECT_EQ(font().mb_Italic, c.italic);
        EXPECT_EQ(mfC_DisplayFont(font()).italic(), c.italic != 0);
        EXPECT_EQ(mfC_DisplayFont(font()).bold(), drawnBold);
    }
}

// A face that is neither regular nor bold is stored with its own weight: a
// demi-bold one draws bold and becomes the default as such, a light one
// stays light.
TEST_F(DisplayFontCommand, AFaceBetweenRegularAndBoldKeepsItsWeight)
{
    const int demi = QFontDatabase::addApplicationFontFromData(demiBoldFace());
    ASSERT_GE(demi, 0);
    const auto removeDemi = qScopeGuard([demi] { QFontDatabase::removeApplicationFont(demi); });
    struct Case {
        const char* family;
        const char* style;
        int weight;
        unsigned question;
    };
    for (const Case& c : {Case{"DejaVu Demi", "Demi", 600, 61821}, Case{"DejaVu Sans", "ExtraLight", 200, 61823}}) {
        SCOPED_TRACE(c.family);
        font().mC_FaceName = "Times New Roman CYR";
        font().mi_Weight = 400;
        messages.clear();
        messages.answer(kal::platform::IdYes);
        run(cmd::OptDisplayFont, [&](QDialog* d) {
            ASSERT_TRUE(pickInFontLists(d, c.family));
            ASSERT_TRUE(pickInFontLists(d, c.style));
            Press(*d, "IDC_34479");
            ASSERT_FALSE(messages.shown().empty());
            EXPECT_EQ(messages.last().stringId, c.question);
            pressFontDlgOk(d);
        });
        EXPECT_EQ(font().mC_FaceName, QByteArray(c.family));
        EXPECT_EQ(font().mi_Weight, c.weight);
        quint32 stored = 0;
        EXPECT_TRUE(kal::platform::SettingsStore().ReadInt("FontWeight", stored));
        EXPECT_EQ(stored, quint32(c.weight));
        EXPECT_EQ(mfC_DisplayFont(font()).bold(), c.weight >= 600);
    }
}
