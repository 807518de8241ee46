#pragma once
// One way to chain the functions chosen for an output: a stand-alone
// circuit of copies of the function items and of the output item, wired in
// that order. The function-order page lists every distinct arrangement and
// applies the one the user picks to the design.
#include "wizard/model/circuitmap.h"

#include <memory>
#include <vector>

class CArrangeItems : public CWizCircuitMap {
public:
    // Copies of `items`; the first one feeds `outputPin` of a copy of the
    // output item unless the items hold the output already.
    CArrangeItems(const CWizBlockItem* output, int outputPin, const std::vector<CWizBlockItem*>& items);
    ~CArrangeItems() override;

    int GetTag() const { return m_Tag; }
    void SetTag(int tag) { m_Tag = tag; }
    // Cuts the back links of loops, walking upstream from the output.
    void UnlinkRevisited();

private:
    void UnlinkFrom(CWizBlockItem* item, std::vector<const CWizBlockItem*>& visited);
    int m_Tag = 0;
};

using CArrangementList = std::vector<std::unique_ptr<CArrangeItems>>;

// Appends every distinct arrangement of `items` (at least two) to `result`;
// FALSE, appending nothing, for fewer items.
bool CreateArrangements(CArrangementList& result, const std::vector<CWizBlockItem*>& items,
                        const CWizBlockItem* output, int outputPin);
