// What a program holds comes back unchanged from a block's dialog opened on
// it and closed with OK: a box's limit stops typing, it never cuts what the
// box was opened with.
#include "common/recordbytes.h"
#include "common/scripteddialogs.h"
#include "editorshell.h"

#include "blocks/logic/delay.h"
#include "kinds/blockkinds.h"
#include "model/fbdbaserect.h"
#include "platform/codepage.h"

#include <QLineEdit>
#include <QTest>

namespace {

using kal::testfakes::PressOk;

class StoredValues : public EditorShell {
protected:
    // Places the palette's block in the middle of the main sheet.
    CZNTBlockItem* place(int paletteId)
    {
        const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        return placeFromPalette(paletteId, {(base.left + base.right) / 2 - 20, base.top + 100});
    }
    // Selects the block with a click and deletes it, which makes room for the next.
    void remove(CZNTBlockItem* block)
    {
        const DocRect r = block->mfC_GetRect();
        click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        key(Qt::Key_Delete);
    }

    kal::testfakes::ScriptedDialogs run;
};

// A comment far longer than any comment box takes, in both alphabets, as a
// program file may hold it.
QByteArray LongComment()
{
    return kal::platform::toCp1251(QStringLiteral("Насос подачи 7 (pump) ").repeated(16) + QStringLiteral("конец"));
}

// OK; the time switch has an OK button of its own.
void Ok(QDialog& d)
{
    if (d.objectName() == QLatin1String("IDD_2031"))
        kal::testfakes::ClickControl(d, 8004);
    else
        PressOk(d);
}

// What a new block's dialog needs before it takes OK (a formula, a
// command), then OK.
void FillAndOk(QDialog& d)
{
    if (d.objectName() == QLatin1String("IDD_2082")) { // the formula
        kal::testfakes::TypeInto(d, 1100, "100");
        for (int id : {1058, 1071, 1059})
            kal::testfakes::ClickControl(d, id);
    } else if (d.findChild<QLineEdit*>(QStringLiteral("IDC_8598"))) { // the remote command
        kal::testfakes::TypeInto(d, 8598, "ON");
    }
    Ok(d);
}

} // namespace

TEST_F(StoredValues, ALongCommentComesBackWholeFromEveryBlockDialog)
{
    const QByteArray comment = LongComment();
    ASSERT_GT(comment.size(), 300);
    int dialogs = 0;
    for (const BlockKind& kind : BlockKinds()) {
        if (kind.paletteCommand < 20300 || kind.paletteCommand > 20331)
            continue;
        CZNTBlockItem* block = place(kind.paletteCommand);
        ASSERT_TRUE(block) << kind.className;
        // A first OK settles what the dialog works out from the entries.
        const int opened = int(run.opened.size());
        run.always = FillAndOk;
        doubleClick(block);
        // The gates and an unwired Boolean block have no dialog to open.
        if (run.opened.size() != opened) {
            ++dialogs;
            block->mf_SetCommentInfo(comment, 1, 1, 1);
            const QByteArray before = kal::test::store(*block);
            run.always = Ok;
            doubleClick(block);
            EXPECT_EQ(block->mfC_GetComment(), comment) << kind.className;
            EXPECT_EQ(kal::test::store(*block), before) << kind.className;
        }
        remove(block);
    }
    EXPECT_GE(dialogs, 25);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13049});
}

// The zone compare's and the up/down counter's comment boxes take a comment
// of any length; the other boxes stop typing at 256 characters.
TEST_F(StoredValues, OnlyTheBoxesWithALimitStopTyping)
{
    const struct {
        int paletteId;
        int typed;
    } cases[] = {{20313, 300}, {20307, 300}, {20302, 256}, {20318, 256}};
    for (const auto& c : cases) {
        CZNTBlockItem* block = place(c.paletteId);
        ASSERT_TRUE(block) << c.paletteId;
        run.next([](QDialog& d) {
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("IDC_8025"));
            ASSERT_TRUE(edit);
            edit->selectAll();
            QTest::keyClicks(edit, QString(300, QLatin1Char('w')));
            PressOk(d);
        });
        doubleClick(block);
        EXPECT_EQ(block->mfC_GetComment(), QByteArray(c.typed, 'w')) << c.paletteId;
        remove(block);
    }
}

// A number longer than its box takes (a file holds 32 bits) is shown whole
// and refused by the range check at OK, not cut to a number in range.
TEST_F(StoredValues, ANumberLongerThanItsBoxIsShownWholeAndRefusedAtOk)
{
    auto* delay = static_cast<CZNTFuncDelay*>(place(20302));
    ASSERT_TRUE(delay);
    ZNTBlockParams params = delay->mf_GetParams();
    params.values[0] = 123456;
    delay->mf_SetParams(params);
    QString shown;
    run.next([&shown](QDialog& d) {
        shown = d.findChild<QLineEdit*>(QStringLiteral("IDC_8457"))->text();
        PressOk(d); // refused: the dialog stays open and is cancelled
    });
    doubleClick(delay);
    EXPECT_EQ(shown, QStringLiteral("123456"));
    EXPECT_EQ(delay->mf_GetParams(), params);
    EXPECT_EQ(shownIds().size(), 1u);
}
