// The Boolean block changed while the program runs, in the real main
// window: a change the controller refuses leaves the block as it was.
#include "blocks/logic/fbdservices.h"
#include "blocks/logic/funcbool.h"
#include "common/appstateguard.h"
#include "common/testservices.h"
#include "editor/editorshell.h"
#include "forge/midobjects.h"
#include "kinds/blockkinds.h"
#include "logicfakes.h"

namespace {

// Test fixture on the real editor window that can also load an expression into a block without
// going through its dialog.
class BoolBlockOnline : public EditorShell {
protected:
    // The decoded block with this expression, as reading back from a
    // controller gives it.
    static void readBack(CZNTFuncBool* b, const QByteArray& expr)
    {
        // The decoded object takes the block's own id and device number, so copying it back
        // changes the expression and not which block this is.
        CMidFuncBool mid(b->mfi_GetId(), b->mfui_GetDeviceNo(),
                         *kal::forge::FindMidKind(TypeCode::Mid(TypeCode::FuncBool)));
        mid.mv.expression = expr;
        b->mf_CopyFromMid(&mid, 1);
    }
    AppStateGuard appGuard;
};

TEST_F(BoolBlockOnline, RefusedChangeKeepsTheExpressionAndTheComment)
{
    auto* b = dynamic_cast<CZNTFuncBool*>(placeFromPalette(FindBlockKind(302)->paletteCommand, {300, 200}));
    ASSERT_TRUE(b);
    dragWire(placeInSlot(20201, 'I', 1), 0, b, 0);
    dragWire(placeInSlot(20201, 'I', 2), 0, b, 1);
    // Digits 0 and 1 name the inputs wired above and 4 the output, so the block starts as an AND
    // of I01 and I02.
    readBack(b, "4=0*1");
    b->mf_PrepareMonitorStr(0);
    b->mf_SetComment("old");
    const QByteArray monitor = b->mfC_GetMonitorText();
    TestServices ts{fbd(), shell.mfpC_Program()->mfpC_SchematicDoc()};
    FakeLink link;
    FakeParamDialogs dialog;
    ts.services.mp_OnlineLink = &link;
    ts.services.mp_ParamDialogs = &dialog;
    // The scripted dialog changes expression and comment together, so a refusal has both to leave
    // alone.
    dialog.onOk = [](CZNTBlockItem*, ZNTParamDialogData& data) {
        data.params.text = "4=0+1";
        data.comment.mC_Comment = "changed";
    };
    RunStateOf(shell).mf_SetSimulating(1);
    // Placing and wiring set up the document, so the flag is cleared here to make the later checks
    // speak for the double click alone.
    fbd()->SetModifiedFlag(false);
    link.paramResult = -2;
    doubleClick(b);
    // One sent request shows that the change got as far as the link, so the unchanged block below
    // comes from the refusal and not from a dialog that never ran.
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13122});
    EXPECT_EQ(b->mfC_GetLogicalExp(), QByteArray("4=0*1"));
    EXPECT_EQ(b->mfC_GetIconLogicalName(), QByteArray("AND"));
    EXPECT_EQ(b->mfC_GetComment(), QByteArray("old"));
    EXPECT_EQ(b->mfC_GetMonitorText(), monitor);
    EXPECT_FALSE(fbd()->IsModified());
    EXPECT_FALSE(kal::logic::FbdServices(fbd())->mfb_IsGeneratingCode());

    // The same dialog answer is now accepted. The sent list is not cleared, so it grows to two.
    link.paramResult = 1;
    doubleClick(b);
    EXPECT_EQ(link.sent.size(), 2u);
    EXPECT_EQ(b->mfC_GetLogicalExp(), QByteArray("4=0+1"));
    EXPECT_EQ(b->mfC_GetIconLogicalName(), QByteArray("OR"));
    EXPECT_EQ(b->mfC_GetComment(), QByteArray("changed"));
    EXPECT_TRUE(fbd()->IsModified());
}

} // namespace
