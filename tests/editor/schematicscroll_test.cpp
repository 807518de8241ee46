// The schematic view opens where it was scrolled to when the program was
// saved.
#include "editorshell.h"

#include "model/hmidoc.h"
#include "common/savereopen.h"

#include <QScrollBar>

// Scrolls the schematic to a known position, saves, closes and reopens the program, then checks
// that position in the document's scroll fields and, with the window back at the same size, in the
// scroll bars.
class SchematicScrollTest : public EditorShell {};

TEST_F(SchematicScrollTest, SavedScrollPositionComesBackWithTheProgram)
{
    auto* schematic = qobject_cast<QAbstractScrollArea*>(shell.mfpC_SchematicFrame()->widget());
    ASSERT_TRUE(schematic);
    shell.mfpC_SchematicFrame()->showNormal();
    shell.mfpC_SchematicFrame()->resize(300, 250);
    QApplication::processEvents();
    // A scroll bar clamps its value to its range, so both ranges must reach past 40 and 30 or the
    // values set below would be cut short.
    ASSERT_GT(schematic->horizontalScrollBar()->maximum(), 40);
    ASSERT_GT(schematic->verticalScrollBar()->maximum(), 30);
    schematic->horizontalScrollBar()->setValue(40);
    schematic->verticalScrollBar()->setValue(30);
    QTemporaryDir dir;
    ASSERT_TRUE(SaveAs(shell, dir.path() + "/h.kal"));
    auto* hmi = static_cast<CHMIDoc*>(shell.mfpC_Program()->mfpC_SchematicDoc());
    EXPECT_EQ(hmi->mi_ScrollX, 40);
    EXPECT_EQ(hmi->mi_ScrollY, 30);
    shell.OnFileClose();
    ASSERT_TRUE(shell.OpenDocumentFile(dir.path() + "/h.kal"));
    // Looked up again, like the scroll area below, because the earlier pointers were taken before
    // the program was closed.
    hmi = static_cast<CHMIDoc*>(shell.mfpC_Program()->mfpC_SchematicDoc());
    EXPECT_EQ(hmi->mi_ScrollX, 40);
    EXPECT_EQ(hmi->mi_ScrollY, 30);
    shell.mfpC_SchematicFrame()->showNormal();
    shell.mfpC_SchematicFrame()->resize(300, 250);
    QApplication::processEvents();
    schematic = qobject_cast<QAbstractScrollArea*>(shell.mfpC_SchematicFrame()->widget());
    EXPECT_EQ(schematic->horizontalScrollBar()->value(), 40);
    EXPECT_EQ(schematic->verticalScrollBar()->value(), 30);
}
