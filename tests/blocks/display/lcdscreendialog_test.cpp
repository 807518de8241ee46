// The first series' display dialog as a user meets it: a double click on a
// display block opens one screen for every block of its trigger group, the
// positions keep texts and values on the screen, and refused entries say why.
#include "blocks/arith/addition.h"
#include "blocks/display/display.h"
#include "blocks/display/displaydialogs.h"
#include "blocks/display/displaydlg.h"
#include "blocks/display/lcdgrid.h"
#include "blocks/logic/delay.h"
#include "displayprogram.h"
#include "common/fbdwiring.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "common/stateguard.h"
#include "common/testservices.h"
#include "common/userinput.h"
#include "model/fbddoc.h"
#include "model/pin.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace lcdscreendialog_checks {

using kal::testfakes::AddBlock;
using kal::testfakes::AddWire;
using kal::testfakes::PinOfType;
using kal::testfakes::PressOk;
using kal::testfakes::TypeInto;

QLineEdit* ScreenEdit(QDialog& d, int id) { return d.findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(id)); }

class LcdScreenDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = kal::test::NewDisplayProgram(0);
        ASSERT_TRUE(program);
        fbd = program.mp_Fbd.get();
        services = std::make_unique<TestServices>(std::initializer_list<CZNTDoc*>{fbd});
        services->services.mp_DisplayDialogs = &ui;
        services->services.mp_CodeSize = &codeSize;
    }
    CZNTFuncDisplay* display(unsigned number, const QByteArray& text = {}, unsigned x = 1, unsigned y = 1)
    {
        auto* b = AddBlock(*fbd, new CZNTFuncDisplay(QPoint(60 * int(number), 100), number, fbd), number);
        b->mfC_SetText(text);
        b->mfui_SetPositionX(x);
        b->mfui_SetPositionY(y);
        return b;
    }
    template <class Block>
    Block* place(unsigned number)
    {
        return AddBlock(*fbd, new Block(QPoint(60 * int(number), 300), number, fbd), number);
    }
    void trigger(CZNTBlockItem* source, CZNTFuncDisplay* d) { AddWire(*fbd, source, PinOfType(source, PIN_BIT_OUT), d, 0); }
    // Double-clicks the block with the script on its dialog; TRUE when the
    // dialog was opened.
    bool edit(CZNTFuncDisplay* b, kal::testfakes::ScriptedDialogs::Script script)
    {
        dialogs.next(std::move(script));
        const int before = int(dialogs.opened.size());
        b->OnLButtonDblClk(0);
        return int(dialogs.opened.size()) == before + 1;
    }

    StateGuard guard;
    kal::testfakes::ScriptedMessages messages;
    kal::testfakes::ScriptedDialogs dialogs;
    CZNTDisplayDialogsUi ui;
    ScriptedCodeSize codeSize;
    CZNTProgram program;
    CFBDDoc* fbd = nullptr;
    std::unique_ptr<TestServices> services;
};

TEST_F(LcdScreenDialog, TheGroupIsTheTriggersBlocksAndThoseWithoutOneInNumberOrder)
{
    auto* t1 = place<CZNTFuncDelay>(20);
    auto* t2 = place<CZNTFuncDelay>(21);
    CZNTFuncDisplay* d5 = display(5);
    display(3);
    CZNTFuncDisplay* d7 = display(7);
    CZNTFuncDisplay* d2 = display(2);
    trigger(t1, d7);
    trigger(t2, d2);
    // A display item of a control display is never a tab.
    auto* listed = new CZNTFuncDisplay(QPoint(0, 0), 8, fbd, 1);
    AddBlock(*fbd, listed, 8)->mf_SetWndId(CZNTFuncDisplay::kDispManagerWndId);
    struct Case {
        CZNTFuncDisplay* edited;
        QStringList tabs;
        int current;
    };
    const Case cases[] = {
        {d5, {"B03", "B05"}, 1},
        {d7, {"B03", "B05", "B07"}, 2},
        {d2, {"B02", "B03", "B05"}, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(edit(c.edited, [&](QDialog& d) {
            auto* tabs = d.findChild<QTabBar*>(QStringLiteral("IDC_8249"));
            ASSERT_TRUE(tabs);
            QStringList titles;
            for (int i = 0; i < tabs->count(); ++i)
                titles << tabs->tabText(i);
            EXPECT_EQ(titles, c.tabs);
            EXPECT_EQ(tabs->currentIndex(), c.current);
        }));
    }
}

TEST_F(LcdScreenDialog, PositionsKeepTextsAndValuesOnTheScreen)
{
    // Text mode: moving the start shortens the text to the cells left.
    CZNTFuncDisplay* b = display(1, "ABCDEFGHIJ", 1, 4);
    ASSERT_TRUE(edit(b, [&](QDialog& d) {
        TypeInto(d, 8190, QStringLiteral("5"));
        EXPECT_EQ(ScreenEdit(d, 8250)->text(), QStringLiteral("ABCDEF"));
        PressOk(d);
    }));
    EXPECT_EQ(b->mfC_GetText(), QByteArray("ABCDEF"));
    EXPECT_EQ(b->mfui_GetPositionX(), 5u);

    // A value: a pattern of n characters keeps X at most 11 - n.
    auto* sum = place<CZNTFuncAddition>(30);
    CZNTFuncDisplay* v = display(2, {}, 1, 1);
    AddWire(*fbd, sum, PinOfType(sum, PIN_WORD_OUT), v, 1);
    v->mf_WireConnected(1);
    const int n = int(v->mfC_GetText().size());
    ASSERT_GT(n, 0);
    ASSERT_TRUE(edit(v, [&](QDialog& d) {
        TypeInto(d, 8190, QStringLiteral("9"));
        EXPECT_EQ(ScreenEdit(d, 8190)->text(), QString::number(11 - n));
    }));
}

TEST_F(LcdScreenDialog, ATextTypedAtTheEndIsStoredWholeAndCutAtTheNextOpening)
{
    CZNTFuncDisplay* b = display(1, "", 5, 4);
    ASSERT_TRUE(edit(b, [&](QDialog& d) {
        TypeInto(d, 8250, QStringLiteral("ABCDEFGHIJ"));
        auto* grid = static_cast<CZNTFuncDisplayDlg&>(d).mfpC_GetGrid();
        EXPECT_EQ(grid->mfC_Text().right(6), QStringLiteral("ABCDEF"));
        PressOk(d);
    }));
    EXPECT_EQ(b->mfC_GetText(), QByteArray("ABCDEFGHIJ"));
    ASSERT_TRUE(edit(b, [&](QDialog& d) {
        EXPECT_EQ(ScreenEdit(d, 8250)->text(), QStringLiteral("ABCDEF"));
        PressOk(d);
    }));
    EXPECT_EQ(b->mfC_GetText(), QByteArray("ABCDEF"));
}

TEST_F(LcdScreenDialog, RefusedPositionsAndOverlongTextsSayWhy)
{
    CZNTFuncDisplay* b = display(1, "AB", 12, 1);
    ASSERT_TRUE(edit(b, [&](QDialog& d) {
        EXPECT_EQ(ScreenEdit(d, 8190)->text(), QStringLiteral("1"));
        messages.clear();
        TypeInto(d, 8080, QStringLiteral("5"));
        EXPECT_EQ(messages.ids(), QList<unsigned>{61713}) << "Y 5 is refused with the range";
        EXPECT_EQ(ScreenEdit(d, 8080)->text(), QStringLiteral("1"));
        messages.clear();
        TypeInto(d, 8250, QStringLiteral("A"));
        QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u0416"));
        QApplication::sendEvent(ScreenEdit(d, 8250), &umlaut);
        EXPECT_EQ(ScreenEdit(d, 8250)->text(), QStringLiteral("A")) << "a character outside space to } is refused";
        TypeInto(d, 8250, QString(64, QLatin1Char('x')));
        EXPECT_EQ(messages.ids(), QList<unsigned>{61731});
        EXPECT_LE(ScreenEdit(d, 8250)->text().size(), 63);
    }));
}

} // namespace lcdscreendialog_checks
