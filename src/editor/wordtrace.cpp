// The word trace: which word inputs the value leaving a sub-sheet's signal
// item reaches, recorded and not told, so that the blocks behind a changed
// sub-sheet can look their sources up again afterwards.
#include "editor/wordwalk.h"

#include "model/blockitem.h"
#include "model/connect.h"
#include "model/doc.h"

void CZNTWordWalk::mf_Record(CZNTBlockItem* block, int pin)
{
    if (!block)
        return;
    mC_TraceIdArray.push_back(block->mfi_GetId());
    mC_TracePinArray.push_back(pin);
}

void CZNTWordWalk::mf_TraceBranchStep(CZNTConnect* branch)
{
    DepthGuard depth(mi_Depth);
    if (!mfb_Spend())
        return;
    CZNTBlockItem* m = nullptr;
    int o = 0;
    if (mfb_ResolvePlainly(branch, m, o))
        mf_Record(m, o);
    mf_Record(mp_Doc->mfpC_GetBlockItem(branch->mfi_GetToId()), branch->mfi_GetToPinNum());
    if (!branch->mfC_GetSubWires().isEmpty())
        mf_TraceBranches(int(branch->mfC_GetSubWires().size()), branch);
}

void CZNTWordWalk::mf_TraceBranches(int count, CZNTConnect* wire)
{
    if (!wire)
        return;
    const std::vector<CZNTConnect*> branches = mf_Branches(wire);
    for (int i = 0; i < count && i < int(branches.size()); ++i)
        mf_TraceBranchStep(branches[size_t(i)]);
}

CZNTBlockItem* CZNTWordWalk::mfpC_TraceWordConnection(CZNTBlockItem* item)
{
    const BranchStep record = [this](CZNTConnect* branch) { mf_TraceBranchStep(branch); };
    return mfpC_ClimbOutOfSheet(
        item,
        [&](CZNTConnect* branch) {
            record(branch);
            return true;
        },
        record);
}

bool CZNTWordWalk::mfb_TraceFromSignal(CZNTDoc* doc, CZNTBlockItem* sig, std::vector<std::pair<CZNTBlockItem*, int>>& reached)
{
    if (!doc || !sig)
        return false;
    CZNTWordWalk walk(doc, false);
    CZNTBlockItem* s = sig;
    int p = 0;
    while (walk.mfb_Spend()) {
        CZNTBlockItem* next = walk.mfpC_TraceWordConnection(s);
        p = walk.mi_TraceResultPin;
        // A signal met again would lead round the same loop for ever.
        const bool again = next && !walk.mC_TraceBlockMap.insert(next->mfi_GetId()).second;
        s = next;
        if (!s || again || walk.mb_TraceDeadEnd || !walk.mfb_IsSignal(s))
            break;
    }
    for (size_t i = 0; i < walk.mC_TraceIdArray.size(); ++i)
        if (CZNTBlockItem* block = doc->mfpC_GetBlockItem(walk.mC_TraceIdArray[i]))
            reached.emplace_back(block, walk.mC_TracePinArray[i]);
    if (s)
        reached.emplace_back(s, p);
    return true;
}
