// A wire begun from a pin with a click is dropped when the user turns to
// another window before the second click.
#include "editorshell.h"

#include "blocks/logic/gates.h"

#include <QMdiArea>

namespace {

class PendingPinWire : public EditorShell {};

TEST_F(PendingPinWire, AnotherWindowDropsIt)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 200});
    addBlock<CZNTFuncAnd>({300, 200});
    click(on(a, 4));
    ASSERT_TRUE(view()->mfb_IsPinWireMode());
    ASSERT_EQ(fbd()->mf_GetConnectItemsMap().GetCount(), 1);
    QMdiArea* area = shell.mfpC_MainFrame()->mfpC_MdiArea();
    area->setActiveSubWindow(shell.mfpC_SchematicFrame());
    area->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    QApplication::processEvents();
    EXPECT_FALSE(view()->mfb_IsPinWireMode());
    EXPECT_EQ(fbd()->mf_GetConnectItemsMap().GetCount(), 0);
    EXPECT_TRUE(a->mfpC_GetPinObj(4)->mfb_IsPinVacant());
}

} // namespace
