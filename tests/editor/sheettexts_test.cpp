// Texts on a sheet stay clear of what stands beside them, on the real main
// window at 100 % and 200 %: an input's label ends before its slot (the
// expansion inputs' "EI 01" is the widest), and while a program runs the
// "OFF" of a block stands under its block number, beside its own picture,
// and an output's under its slot's label.
#include "editorshell.h"
#include "viewimage.h"

#include "appstate/commandids.h"
#include "editor/viewgeometry.h"
#include "model/grid.h"
#include "model/iorect.h"

#include <QAction>
#include <QTest>

#include <algorithm>

namespace {

class SheetTexts : public EditorShell {
protected:
    void TearDown() override
    {
        if (CZNTDoc::mfb_IsSimulating())
            shell.mfpC_MainFrame()->mfpC_Action(kal::app::cmd::Simulation)->trigger();
        ms_ControllerType = 3;
    }
    static int zoomIndex(int percent)
    {
        const auto& steps = kal::editor::kZoomPercents;
        return int(std::find(steps.begin(), steps.end(), percent) - steps.begin());
    }
};

TEST_F(SheetTexts, EveryInputLabelEndsBeforeItsSlotAtBothZooms)
{
    struct Case {
        const char* what;
        int type; // controller type of the new program
        int slots; // inputs and expansion inputs
    };
    const Case cases[] = {
        {"second series, 15 inputs and 4 expansion inputs", 7, 19},
        {"first series, 12 inputs", 2, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ms_ControllerType = c.type;
        shell.OnFileNew();
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        const QList<CZNTFbdIoRect*> column = sheet()->mf_GetColumn(true);
        ASSERT_EQ(column.size(), c.slots);
        for (int percent : {100, 200}) {
            SCOPED_TRACE(percent);
            auto at = [percent](int v) { return v * percent / 100; };
            const QImage image = renderView(*view(), zoomIndex(percent), QSize(at(120), at(column.last()->mfC_GetRect().bottom + 40)));
            for (CZNTFbdIoRect* slot : column) {
                const DocRect r = slot->mfC_GetRect();
                const QPoint label = slot->mfC_GetLabelPos();
                const QString text = QString::fromLatin1(slot->mfC_GetLabel(false, 15, 9));
                // The label's line: from its top down to the slot's middle.
                const int top = at(label.y()), bottom = at((r.top + r.bottom) / 2);
                EXPECT_TRUE(anyDark(image, QRect(QPoint(at(label.x()), top), QPoint(at(r.left) - 3, bottom)))) << text.toStdString();
                EXPECT_FALSE(anyDark(image, QRect(QPoint(at(r.left) - 2, top), QPoint(at(r.left) - 1, bottom))))
                    << text.toStdString() << " runs under its slot";
            }
        }
    }
}

TEST_F(SheetTexts, InARunTheStateWordStandsUnderTheBlockNumberBesideThePicture)
{
    CZNTBlockItem* gate = placeFromPalette(20400, {300, 200});
    ASSERT_TRUE(gate);
    QAction* simulation = shell.mfpC_MainFrame()->mfpC_Action(kal::app::cmd::Simulation);
    simulation->trigger();
    ASSERT_TRUE(CZNTDoc::mfb_IsSimulating());
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->mfi_GetIconState() == 0; }, 10000)) << "the gate shows off from the first passes";
    const DocRect icon = gate->mfC_GetIconRect();
    ASSERT_GT(icon.Height(), 24) << "a gate's picture is taller than a signal's";
    programGrid().mb_ShowGrid = 0; // without the grid's dots, what is dark there is drawn there
    for (int percent : {100, 200}) {
        SCOPED_TRACE(percent);
        auto at = [percent](int v) { return v * percent / 100; };
        const QImage image = renderView(*view(), zoomIndex(percent), QSize(at(icon.right + 100), at(icon.bottom + 40)));
        // The block number: 7 right of the picture, in the line that ends at
        // the picture's middle.
        const int middle = icon.top + icon.Height() / 2;
        EXPECT_TRUE(anyDark(image, QRect(QPoint(at(icon.right + 7), at(middle - 12)), QPoint(at(icon.right + 30), at(middle - 3)))));
        // "OFF": 7 right of the picture, in the 14 above its lower edge.
        EXPECT_TRUE(anyDark(image, QRect(QPoint(at(icon.right + 7), at(icon.bottom - 12)), QPoint(at(icon.right + 30), at(icon.bottom) - 1))));
        // Nothing between the two lines.
        EXPECT_FALSE(anyDark(image, QRect(QPoint(at(icon.right + 7), at(middle + 2)), QPoint(at(icon.right + 30), at(icon.bottom - 16)))));
    }
}

// An output slot's label stands right of its signal, on the line the
// signal's "OFF" would take: while the program runs, the word goes under the
// label, for a placed output and for an empty slot alike.
TEST_F(SheetTexts, InARunAnOutputsStateWordStandsUnderItsSlotsLabel)
{
    CZNTBlockItem* out = placeInSlot(20100, 'O', 1);
    ASSERT_TRUE(out);
    programGrid().mb_ShowGrid = 0;
    const CZNTFbdIoRect* slots[] = {slotOf('O', 1), slotOf('O', 2)};
    const DocRect last = slots[1]->mfC_GetRect();
    auto image = [&](int percent) {
        return renderView(*view(), zoomIndex(percent), QSize((last.right + 100) * percent / 100, (last.bottom + 40) * percent / 100));
    };
    const QImage edited[] = {image(100), image(200)};
    shell.mfpC_MainFrame()->mfpC_Action(kal::app::cmd::Simulation)->trigger();
    ASSERT_TRUE(CZNTDoc::mfb_IsSimulating());
    CZNTBlockItem* empty = slots[1]->mfpC_GetItem();
    ASSERT_TRUE(empty);
    // Only what a paint has shown is watched.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        image(100);
        return out->mfi_GetIconState() == 0 && empty->mfi_GetIconState() == 0;
    }, 10000)) << "the outputs show off from the first passes";
    for (int i = 0; i < 2; ++i) {
        const int percent = i == 0 ? 100 : 200;
        SCOPED_TRACE(percent);
        auto at = [percent](int v) { return v * percent / 100; };
        const QImage running = image(percent);
        for (const CZNTFbdIoRect* slot : slots) {
            const DocRect r = slot->mfC_GetRect();
            const QPoint label = slot->mfC_GetLabelPos();
            SCOPED_TRACE(slot->mfC_GetLabel(false, 15, 9).toStdString());
            // The label's line shows the label alone, as when editing.
            const QRect line(QPoint(at(label.x()), at(label.y())), QPoint(at(label.x() + 40), at(label.y() + 14) - 1));
            EXPECT_EQ(running.copy(line), edited[i].copy(line));
            // The word stands in the line under it, 7 right of the picture.
            EXPECT_TRUE(anyDark(running, QRect(QPoint(at(r.right + 7), at(label.y() + 14)), QPoint(at(r.right + 40), at(label.y() + 28) - 1))));
        }
    }
}

} // namespace
