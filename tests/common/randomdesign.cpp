/*
 * Builds a wizard design from random draws and applies it to the document. The output is set
 * first, then the chain functions, since the chain's input count decides how many inputs are fed.
 * When an item is not found or the output is refused, the function returns false before the design
 * is applied.
 */
#include "common/randomdesign.h"

#include "model/fbddoc.h"
#include "model/iorect.h"
#include "wizard/apply/designresult.h"
#include "wizard/model/blockset.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizbool.h"

#include <algorithm>
#include <vector>

namespace kal::testfakes {

namespace {

int between(std::mt19937& random, int low, int high) { return low + int(random() % unsigned(high - low + 1)); }

// How many input slots the main sheet has.
int inputSlots(const CFBDDoc& doc)
{
    const std::vector<CZNTFbdIoRect*> slots = doc.mf_GetIoRects(0);
    return int(std::count_if(slots.begin(), slots.end(), [](const CZNTFbdIoRect* r) { return r->mfui_GetLetter() == 'I'; }));
}

// Feeds chain input `n`: always active, one input straight, or a condition
// over one to four inputs.
bool driveChainInput(CWizBlockSet& design, std::mt19937& random, int n, int inputs)
{
    // Of the values 0 to 5, 0 makes the input always active, 1 and 2 connect one input straight,
    // and 3 to 5 add a condition first.
    const int how = between(random, 0, 5);
    if (how == 0) {
        design.SetAlwaysActive(n);
        return true;
    }
    if (how >= 3)
        design.AddCondition(n);
    // Slots are drawn independently, so a condition may get the same input twice.
    for (int d = how >= 3 ? between(random, 1, 4) : 1; d > 0; --d) {
        CWizBlockItem* input = design.FindItem('I', unsigned(between(random, 1, inputs)));
        if (!input)
            return false;
        input->SetIconName("PUSH SWITCH");
        design.AddDriveSignal(input, n);
    }
    if (auto* logic = dynamic_cast<CWizBool*>(design.GetCondition(n)))
        logic->SetLogicalExp("4=0");
    return true;
}

} // namespace

bool ApplyRandomDesign(CFBDDoc& doc, std::mt19937& random, unsigned out)
{
    CWizBlockSet design;
    design.SetDocument(&doc);
    CWizBlockItem* output = design.FindItem('O', out);
    if (!output)
        return false;
    output->SetIconName("LIGHT");
    if (!design.SetOutputItem(output))
        return false;
    std::vector<int> kinds = {2003, 2004, 2005, 2006, 2007, 2008, 2011};
    std::shuffle(kinds.begin(), kinds.end(), random);
    // Indexing the shuffled list keeps the kinds distinct: k = 2 adds kinds[1], then kinds[0].
    for (int k = between(random, 0, 2); k > 0; --k)
        design.GetChain()->AddFunction(kinds[size_t(k - 1)]);
    const int inputs = inputSlots(doc);
    // Even a chain that reports no inputs gets input 0 fed.
    for (int n = 0; n < std::max(1, design.GetChain()->GetNoOfInputs()); ++n)
        if (!driveChainInput(design, random, n, inputs)) {
            design.DeleteAllItems();
            return false;
        }
    kal::wizard::ApplyDesignResult(design);
    design.DeleteAllItems();
    return true;
}

} // namespace kal::testfakes
