// A block given a new number keeps everything that refers to it: its
// entries in the link-device table and the display blocks of the display
// manager that show its value.
#include "editorshell.h"

#include "blocks/arith/addition.h"
#include "blocks/display/display.h"
#include "model/compareinput.h"
#include "model/virtualdevice.h"

TEST_F(EditorShell, RenumberingABlockCarriesItsLinkDeviceEntriesAndDisplayReferences)
{
    auto* adder = addBlock<CZNTFuncAddition>({300, 200});
    const int oldId = adder->mfi_GetId();
    const int newId = oldId + 20;
    // Bound in the link-device table: its bit and its first value.
    adder->mf_SetBitLinkBound(1);
    adder->mf_SetValueLinkFlag(0, 1);
    fbd()->mf_ResetCommunicationManager();
    CZNTVirtualDevice* table = fbd()->mfpC_GetVirtualDevice();
    ASSERT_TRUE(table);
    std::vector<bool> heldBefore;
    for (auto* map : {&table->mf_GetCandidateBits(), &table->mf_GetBoundBits(), &table->mf_GetCandidateWords(),
                      &table->mf_GetBoundWords()})
        heldBefore.push_back(map->Lookup(quint16(oldId)) == adder);
    EXPECT_TRUE(heldBefore[1] && heldBefore[3]);

    // A display block of the display manager showing the adder's value, and
    // one showing another block's.
    auto* shown = new CZNTFuncDisplay(QPoint(0, 0), 90, fbd());
    shown->mf_SetId(90);
    shown->mf_SetWndId(-12);
    shown->mf_SetWordInput('B', oldId, 1);
    ASSERT_TRUE(fbd()->mf_AddBlockItem(90, shown));
    auto* other = new CZNTFuncDisplay(QPoint(0, 0), 91, fbd());
    other->mf_SetId(91);
    other->mf_SetWndId(-12);
    other->mf_SetWordInput('B', oldId + 1, 1);
    ASSERT_TRUE(fbd()->mf_AddBlockItem(91, other));

    fbd()->mf_ReplaceSignal(QStringLiteral("B%1").arg(oldId), QStringLiteral("B%1").arg(newId));

    EXPECT_EQ(fbd()->mfpC_GetBlockItem(newId), adder);
    size_t i = 0;
    for (auto* map : {&table->mf_GetCandidateBits(), &table->mf_GetBoundBits(), &table->mf_GetCandidateWords(),
                      &table->mf_GetBoundWords()}) {
        EXPECT_EQ(map->Lookup(quint16(newId)) == adder, bool(heldBefore[i])) << i;
        EXPECT_EQ(map->Lookup(quint16(oldId)), nullptr) << i;
        ++i;
    }
    EXPECT_EQ(shown->mfs_GetWordInput()->mi_SourceNo, newId);
    EXPECT_EQ(shown->mfs_GetWordInput()->mi_SourceType, 'B');
    EXPECT_EQ(shown->mfs_GetWordInput()->mi_Value, 1);
    EXPECT_EQ(other->mfs_GetWordInput()->mi_SourceNo, oldId + 1);
}
