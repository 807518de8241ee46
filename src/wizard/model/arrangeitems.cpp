/*
 * Builds the possible wirings of a group of function items as separate circuits.
 * CreateArrangements starts a recursive search in which Permute picks the next item and
 * PlaceAndGoOn wires it to an open input of the items placed so far, then calls Permute again.
 * When no item remains, the current wiring is copied into a CArrangeItems, which owns its copies
 * and adds the output item. The search shares one order list and one set of pin connections, so
 * each step is undone before the next is tried.
 */
#include "wizard/model/arrangeitems.h"

#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizpin.h"

#include <algorithm>

namespace {

std::unique_ptr<CWizBlockItem> CopyOf(const CWizBlockItem* item)
{
    std::unique_ptr<CWizBlockItem> copy(item->CreateSameKind());
    copy->CopyItem(item);
    return copy;
}

// One enumeration: the order placed so far and where arrangements go.
struct Enumeration {
    const CWizBlockItem* output;
    int outputPin;
    CArrangementList& result;
    std::vector<CWizBlockItem*> order;

    void Permute(const std::vector<CWizBlockItem*>& remaining);
    void PlaceAndGoOn(CWizBlockItem* copy, const std::vector<CWizBlockItem*>& rest);
};

// The temporary copy belongs to one pass of the loop and must outlive the nested calls, which hold
// it as a raw pointer in order. A finished arrangement copies the items again, so it doesn't
// depend on these temporaries. Three items with two bit inputs each give 6 orders times 2 pins for
// the second item times 3 for the third, 36 wirings before duplicates are dropped.
void Enumeration::Permute(const std::vector<CWizBlockItem*>& remaining)
{
    if (remaining.empty()) {
        result.push_back(std::make_unique<CArrangeItems>(output, outputPin, order));
        return;
    }
    for (size_t i = 0; i < remaining.size(); ++i) {
        std::unique_ptr<CWizBlockItem> copy = CopyOf(remaining[i]);
        copy->DisconnectAll();
        std::vector<CWizBlockItem*> rest = remaining;
        rest.erase(rest.begin() + long(i));
        PlaceAndGoOn(copy.get(), rest);
    }
}

// The first item feeds the output; every later one goes, in turn, on each
// open bit input of each item placed before it.
void Enumeration::PlaceAndGoOn(CWizBlockItem* copy, const std::vector<CWizBlockItem*>& rest)
{
    if (order.empty()) {
        order.push_back(copy);
        Permute(rest);
        order.pop_back();
        return;
    }
    // The nested calls push to and pop from order, so the loop runs over a snapshot. If no placed
    // item has an open bit input, this branch produces no arrangement.
    const std::vector<CWizBlockItem*> placed = order;
    for (CWizBlockItem* c : placed) {
        for (int pin = 0; pin < c->GetNoOfPins(); ++pin) {
            CWizPin* p = c->GetPinObj(pin);
            if (p->GetPinType() != CWizPin::BitIn || p->IsConnected())
                continue;
            c->Connect(pin, copy, copy->GetOutputPinIndex());
            order.push_back(copy);
            Permute(rest);
            p->Disconnect();
            order.pop_back();
        }
    }
}

} // namespace

// InsertItem returns an item other than the copy when it doesn't take the copy, which then has to
// be deleted here. If the output is already among the items, its copied wiring is kept and
// outputPin is not used.
CArrangeItems::CArrangeItems(const CWizBlockItem* output, int outputPin, const std::vector<CWizBlockItem*>& items)
{
    CWizBlockItem* first = nullptr;
    for (const CWizBlockItem* item : items) {
        CWizBlockItem* copy = CopyOf(item).release();
        if (InsertItem(copy) != copy) {
            delete copy;
            continue;
        }
        if (!first)
            first = copy;
    }
    CWizBlockItem* out = FindSameItem(output);
    if (!out) {
        out = CopyOf(output).release();
        if (first)
            out->Connect(outputPin, first, first->GetOutputPinIndex());
        InsertItem(out);
    }
    SetOutputItem(out);
}

CArrangeItems::~CArrangeItems()
{
    ClearLayout();
    for (CWizBlockItem* item : Items())
        delete item;
    RemoveAll();
}

void CArrangeItems::UnlinkRevisited()
{
    std::vector<const CWizBlockItem*> visited;
    if (m_Output)
        UnlinkFrom(m_Output, visited);
    ClearLayout();
}

// Walks depth first, and visited is never shortened, so a source reached again by a second path is
// cut just like a real loop.
void CArrangeItems::UnlinkFrom(CWizBlockItem* item, std::vector<const CWizBlockItem*>& visited)
{
    visited.push_back(item);
    for (int i = 0; i < item->GetNoOfPins(); ++i) {
        CWizPin* pin = item->GetPinObj(i);
        CWizBlockItem* source = FindPinConnected(pin);
        if (!source || pin->GetPinType() != CWizPin::BitIn)
            continue;
        if (std::find(visited.begin(), visited.end(), source) == visited.end()) {
            UnlinkFrom(source, visited);
            continue;
        }
        // A back link: cut both of its ends.
        if (CWizPin* out = source->GetPinObj(source->GetOutputPinIndex()); out && out->IsConnectedTo(item)) {
            unsigned code = 0, number = 0;
            int farPin = -1;
            out->GetConnectedDeviceInfo(code, number, farPin);
            // The output pin is cut only if it records this very input as its far end; a link it
            // records to another pin of the item stays.
            if (farPin == i)
                out->Disconnect();
        }
        pin->Disconnect();
    }
}

bool CreateArrangements(CArrangementList& result, const std::vector<CWizBlockItem*>& items,
                        const CWizBlockItem* output, int outputPin)
{
    if (items.size() < 2)
        return false;
    CArrangementList made;
    Enumeration e{output, outputPin, made, {}};
    e.Permute(items);
    // Of equivalent wirings reached in different orders the first stays.
    for (auto& arrangement : made) {
        // Compares with everything in result, including arrangements that were there before the
        // call, so true can be returned with nothing appended.
        const bool seen = std::any_of(result.begin(), result.end(), [&](const auto& kept) {
            return !kept->IsDifferent(arrangement.get());
        });
        if (!seen)
            result.push_back(std::move(arrangement));
    }
    return true;
}
