/*
 * Lists the possible orders of the chain's functions as small circuits and applies the selected
 * one to the design. OnSetActive builds the arrangements, scores and sorts them, drops repeats and
 * hands them to the list; a selection change then plays the circuit in the preview. mC_Rows owns
 * the arrangements, while the list and the preview work with plain pointers to them.
 * ClearArrangements therefore has to empty those two before the map, and OnKillActive has to apply
 * the choice before clearing.
 */
#include "wizard/ui/orderpage.h"

#include "wizard/model/blockset.h"
#include "wizard/model/funcchain.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizpin.h"
#include "wizard/ui/circuitlistbox.h"
#include "wizard/ui/dialogunits.h"
#include "wizard/ui/previewwnd.h"
#include "wizard/ui/wizardsheet.h"

#include <algorithm>

namespace {

// Item kinds in the order they best stand, seen from the output: edges
// first, then the shaping functions, then counting and comparing.
constexpr int kPreference[] = {2005, 2007, 2006, 2011, 2004, 2003, 2008, 2009};
constexpr int kSetReset = 2003;

// List template in dialog units.
constexpr int kListX = 7, kListY = 93, kListWidth = 201, kListHeight = 68;

// d is a kind's preference rank minus its position from the output. Standing too near the output
// costs far more than too far: d = 1, 2, 3 give 20, 80, 240, while d = -2 gives 2. The cap at 20
// keeps the shift within an int.
int Penalty(int d)
{
    if (d > 0)
        return 10 * d * (1 << std::min(d, 20));
    return -d;
}

} // namespace

CFunctionOrderPage::CFunctionOrderPage() = default;

CFunctionOrderPage::~CFunctionOrderPage()
{
    ClearArrangements();
}

bool CFunctionOrderPage::CreateControls()
{
    const CWizDialogUnits du(this);
    mp_Preview = new CPreviewWnd(this);
    mp_Preview->setGeometry(du.Rect(7, 25, 201, 64));
    mp_List = new CCircuitListBox(this);
    mp_List->setGeometry(du.Rect(kListX, kListY, kListWidth, kListHeight));
    connect(mp_List, &QListWidget::itemSelectionChanged, this, &CFunctionOrderPage::PreviewSelected);
    return true;
}

CArrangeItems* CFunctionOrderPage::Arrangement(int row) const
{
    const auto it = mC_Rows.find(row);
    return it == mC_Rows.end() ? nullptr : it->second.get();
}

// Kinds missing from `priorities` are stepped over without using up a position. Two functions in
// the wrong order give ranks 1, 0: d is 1 and -1, the sum is 21 with no hits, and the score is 2 *
// 21 = 42. The right order gives 0.
int CFunctionOrderPage::Score(CArrangeItems& arrangement, const std::vector<int>& priorities)
{
    auto priorityOf = [&priorities](const CWizBlockItem* item) {
        const auto it = std::find(priorities.begin(), priorities.end(), item->IsA());
        return it == priorities.end() ? -1 : int(it - priorities.begin());
    };
    const bool setReset = std::find(priorities.begin(), priorities.end(), kSetReset) != priorities.end();
    const int passes = setReset ? 2 : 1;
    int score = 0, first = 0;
    for (int pass = 1; pass <= passes; ++pass) {
        // Upstream from the output along the first bit input (the reset
        // input of a set/reset in the second pass).
        std::vector<int> s;
        CWizBlockItem* current = arrangement.GetOutputItem();
        // The guard ends the walk after 64 steps should the wiring form a loop.
        for (int guard = 0; current && guard < 64; ++guard) {
            CWizBlockItem* next = nullptr;
            for (int i = 0; i < current->GetNoOfPins(); ++i) {
                if (pass == 2 && i == 0 && current->IsA() == kSetReset)
                    continue;
                if (current->GetPinObj(i)->GetPinType() != CWizPin::BitIn)
                    continue;
                next = arrangement.FindPinConnected(current->GetPinObj(i));
                break;
            }
            if (!next)
                break;
            if (const int p = priorityOf(next); p >= 0)
                s.push_back(p);
            current = next;
        }
        int sum = 0, hits = 0;
        for (size_t m = 0; m < s.size(); ++m) {
            const int d = s[m] - int(m);
            sum += Penalty(d);
            hits += d == 0;
        }
        if (pass == 1) {
            first = sum;
        } else {
            // Equal sums, as when both passes took the same path, add nothing for the second pass;
            // otherwise its sum is weighted by the number of kinds.
            if (sum == first)
                sum = 0;
            sum *= int(priorities.size());
        }
        score += (int(s.size()) - hits) * sum;
    }
    return score;
}

bool CFunctionOrderPage::OnSetActive()
{
    CWizFuncChain* chain = GetSheet() ? GetSheet()->GetFuncChain() : nullptr;
    CWizBlockSet* design = GetDesignSet();
    if (!chain || !design)
        return false;
    ClearArrangements();
    CWizBlockItem* output = design->GetCircuitMap()->GetOutputItem();
    std::vector<CWizBlockItem*> functions;
    std::vector<int> present;
    for (CWizBlockItem* item : chain->Items()) {
        if (item == output)
            continue;
        functions.push_back(item);
        present.push_back(item->IsA());
    }
    std::vector<int> priorities;
    for (int kind : kPreference)
        if (std::find(present.begin(), present.end(), kind) != present.end())
            priorities.push_back(kind);

    CWizBlockItem* out = nullptr;
    int pin = -1;
    GetSheet()->GetOutputPin(out, pin);
    CArrangementList arrangements;
    if (!out || !CreateArrangements(arrangements, functions, out, pin))
        return false;

    // The present wiring, when the chain is as it was tracked, goes first.
    std::unique_ptr<CArrangeItems> current;
    if (!chain->IsChanged()) {
        std::vector<CWizBlockItem*> order = functions;
        const auto fed = std::find_if(order.begin(), order.end(), [&](CWizBlockItem* f) {
            return out->GetPinObj(pin) && out->GetPinObj(pin)->IsConnectedTo(f);
        });
        // Brings the function that feeds the output to the front and keeps the others in sequence:
        // A, B, C with C feeding becomes C, A, B.
        if (fed != order.end())
            std::rotate(order.begin(), fed, fed + 1);
        current = std::make_unique<CArrangeItems>(out, pin, order);
        current->UnlinkRevisited();
    }
    for (auto& a : arrangements)
        a->SetTag(Score(*a, priorities));
    // The present wiring is matched by its score. The first arrangement with the same score gets
    // -1, below any real score since those are not negative, and so sorts to the top.
    if (current) {
        const int tag = Score(*current, priorities);
        for (auto& a : arrangements)
            if (a->GetTag() == tag) {
                a->SetTag(-1);
                break;
            }
        current.reset();
    }
    // Stable, so arrangements with equal scores keep the order in which they were created.
    std::stable_sort(arrangements.begin(), arrangements.end(),
                     [](const auto& a, const auto& b) { return a->GetTag() < b->GetTag(); });
    const CArrangeItems* previous = nullptr;
    for (auto& a : arrangements) {
        // The comparison is with the last listed row alone, so it relies on the sort to bring
        // equal circuits together.
        if (previous && !a->IsDifferent(previous))
            continue; // the same circuit once
        a->CopyColors(design->GetCircuitMap());
        const int row = mp_List->AddCircuit(a.get());
        previous = a.get();
        // Moving the pointer leaves the object where it is, so the addresses held by the list and
        // by `previous` stay valid.
        mC_Rows[row] = std::move(a);
    }

    // The list and the page grow with the widest circuit.
    const CWizDialogUnits du(this);
    const QSize extent = mp_List->GetExtent();
    const QSize listSize = du.Size(kListWidth, kListHeight);
    // Measured from the template size, not the present one, so repeated visits to the page do not
    // add up.
    const QSize extra(std::max(0, extent.width() - listSize.width()), std::max(0, extent.height() - listSize.height()));
    mp_List->resize(listSize + extra);
    resize(du.Size(kPageWidth, kPageHeight) + extra);
    mp_Preview->resize(du.X(201) + extra.width(), mp_Preview->height());
    PreviewSelected();
    return CZNTWizardPage::OnSetActive();
}

void CFunctionOrderPage::PreviewSelected()
{
    const QList<QListWidgetItem*> selected = mp_List->selectedItems();
    CArrangeItems* arrangement = selected.isEmpty() ? nullptr : Arrangement(mp_List->row(selected.first()));
    if (!arrangement)
        return;
    mp_Preview->Clear();
    for (CWizBlockItem* item : arrangement->Items())
        mp_Preview->AddItem(item);
    CWizBlockItem* out = nullptr;
    int pin = -1;
    // `out` belongs to the design, but the preview holds the arrangement's items, so the matching
    // item is looked up there.
    if (GetSheet() && GetSheet()->GetOutputPin(out, pin))
        mp_Preview->SetOutput(arrangement->FindSameItem(out), pin, false);
    mp_Preview->Play();
}

bool CFunctionOrderPage::OnKillActive(bool forward)
{
    // Going back discards the selection; with nothing selected, going forward leaves the design as
    // it is.
    if (forward)
        if (auto* chosen = dynamic_cast<CArrangeItems*>(mp_List->GetSelectedCircuit()))
            if (CWizBlockSet* design = GetDesignSet())
                design->ApplyArrangement(chosen);
    ClearArrangements();
    return CZNTWizardPage::OnKillActive(forward);
}

void CFunctionOrderPage::ClearArrangements()
{
    // The controls are null until CreateControls has run, and the destructor can come before that.
    if (mp_Preview)
        mp_Preview->Clear();
    if (mp_List)
        mp_List->Reset();
    mC_Rows.clear();
}
