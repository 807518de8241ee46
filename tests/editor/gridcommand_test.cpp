// Turning the grid on through its spacing dialog: where the next paste of
// each document lands.
#include "appstate/commandids.h"
#include "editorshell.h"
#include "model/settingsstore.h"

#include <QPushButton>
#include <QSpinBox>

#include <array>

namespace {

class GridCommand : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        saved = {programGrid().mb_GridChecked, programGrid().mb_ShowGrid, programGrid().mi_HorzSpace, programGrid().mi_VertSpace};
    }
    void TearDown() override
    {
        programGrid().mb_GridChecked = saved[0];
        programGrid().mb_ShowGrid = saved[1];
        programGrid().mi_HorzSpace = saved[2];
        programGrid().mi_VertSpace = saved[3];
    }
    // Turns the grid on through its dialog with these spacings.
    void gridOn(int horz, int vert)
    {
        whenDialog([horz, vert](QDialog* d) {
            const auto boxes = d->findChildren<QSpinBox*>();
            ASSERT_EQ(boxes.size(), 2);
            boxes[0]->setValue(horz);
            boxes[1]->setValue(vert);
            d->accept();
        });
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::OptGrid);
    }
    CZNTDoc* schematic() const { return fbd()->mfpC_GetPartnerDoc(); }
    std::array<int, 4> saved{};
};

TEST_F(GridCommand, TurningTheGridOnSetsThePasteOffsets)
{
    struct Case {
        int horz, vert;
        QPoint fbdBefore, hmiBefore, fbdAfter, hmiAfter;
    };
    const Case cases[] = {
        {16, 16, {28, 16}, {20, 20}, {28, 16}, {16, 16}},
        {4, 4, {28, 16}, {20, 20}, {40, 16}, {20, 20}},
        {32, 8, {28, 16}, {20, 20}, {44, 8}, {32, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horz << "x" << c.vert);
        useGrid(false);
        fbd()->mC_GridPasteOffset = c.fbdBefore;
        schematic()->mC_GridPasteOffset = c.hmiBefore;
        gridOn(c.horz, c.vert);
        EXPECT_EQ(programGrid().mb_GridChecked, 1);
        EXPECT_EQ(programGrid().mb_ShowGrid, 1);
        EXPECT_EQ(programGrid().mi_HorzSpace, c.horz);
        EXPECT_EQ(programGrid().mi_VertSpace, c.vert);
        EXPECT_EQ(fbd()->mC_GridPasteOffset, c.fbdAfter);
        EXPECT_EQ(schematic()->mC_GridPasteOffset, c.hmiAfter);
    }
}

// A spacing typed into its box is what OK checks: one outside 2..32 keeps
// the dialog open with the range message and leaves the grid as it was; the
// arrows bring a number typed outside the range back to its nearer end.
TEST_F(GridCommand, ATypedSpacingOutsideItsRangeIsRefusedAtOk)
{
    struct Case {
        const char* typed;
        bool taken;
    };
    const Case cases[] = {{"1", false}, {"0", false}, {"33", false}, {"2", true}, {"32", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        useGrid(false);
        messages.clear();
        bool openAfterOk = false;
        QString shownAfterOk;
        int afterArrowUp = 0;
        whenDialog([&](QDialog* d) {
            auto* box = d->findChild<QSpinBox*>(QStringLiteral("IDC_8427"));
            ASSERT_TRUE(box);
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("IDOK")), Qt::LeftButton);
            openAfterOk = d->isVisible();
            shownAfterOk = box->text();
            if (!openAfterOk)
                return;
            QTest::keyClick(box, Qt::Key_Up);
            afterArrowUp = box->value();
            d->reject();
        });
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::OptGrid);
        if (c.taken) {
            EXPECT_FALSE(openAfterOk);
            EXPECT_TRUE(shownIds().empty());
            EXPECT_EQ(programGrid().mi_HorzSpace, QByteArray(c.typed).toInt());
            EXPECT_EQ(programGrid().mb_GridChecked, 1);
        } else {
            EXPECT_TRUE(openAfterOk);
            EXPECT_EQ(shownAfterOk, QString::fromLatin1(c.typed)) << "the box shows what was typed";
            EXPECT_EQ(shownIds(), std::vector<unsigned>{61713});
            EXPECT_EQ(afterArrowUp, QByteArray(c.typed).toInt() < 2 ? 2 : 32);
            EXPECT_EQ(programGrid().mi_HorzSpace, 8);
            EXPECT_EQ(programGrid().mb_GridChecked, 0);
        }
    }
}

// One grid for the program's editors: switched through the diagram's
// window, it is switched in the schematic's too; the program saves it as it
// closes and the next program starts from it, with its dots shown.
TEST_F(GridCommand, BothEditorsShareTheGridAndTheNextProgramStartsFromIt)
{
    auto* schematicView = qobject_cast<CZNTView*>(shell.mfpC_SchematicFrame()->widget());
    ASSERT_TRUE(schematicView);
    useGrid(false);
    gridOn(16, 12);
    bool checked = false;
    EXPECT_TRUE(schematicView->mfb_IsCommandEnabled(cmd::OptShowGrid, checked));
    EXPECT_TRUE(checked);
    EXPECT_EQ(schematicView->mfr_Grid().mi_HorzSpace, 16);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::OptShowGrid);
    schematicView->mfb_IsCommandEnabled(cmd::OptShowGrid, checked);
    EXPECT_FALSE(checked);

    for (CZNTDoc* doc : {static_cast<CZNTDoc*>(fbd()), schematic()})
        doc->SetModifiedFlag(false);
    shell.OnFileNew();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    EXPECT_EQ(kal::model::CZNTSettings::mfi_ReadInt("HorzSpace", 0), 16);
    EXPECT_EQ(programGrid().mb_GridChecked, 1);
    EXPECT_EQ(programGrid().mb_ShowGrid, 1);
    EXPECT_EQ(programGrid().mi_HorzSpace, 16);
    EXPECT_EQ(programGrid().mi_VertSpace, 12);
}

} // namespace
