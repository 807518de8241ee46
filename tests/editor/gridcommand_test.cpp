// Turning the grid on through its spacing dialog: where the next paste of
// each document lands.
#include "appstate/commandids.h"
#include "editorshell.h"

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

} // namespace
