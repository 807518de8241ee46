#pragma once
// What a search for a wire's way keeps while it runs: the states it has
// still to take up, and what it found of each state it reached.
#include "routing/largearray.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <queue>
#include <tuple>
#include <utility>
#include <vector>

namespace kal::routing {

// The states a search has still to take up: the least promise first and,
// of equal promise, the one put in last. That one goes on from where the
// search just was, so of many equally short ways one is followed to its
// end before the next is tried. Promises up to a span above the least
// stand in buckets, taken and put in a step each; the rest (ways through
// what they should keep off) wait in a heap until the buckets run dry.
// Each state keeps the cost it was reached at: one reached again more
// cheaply since is stale, which the search tells by that cost alone,
// without working out the promise again.
class OpenStates {
public:
    // `least`: no promise put in will be lower. `led`: promises are
    // kLeadUnit times a route's cost and may fall a little along a way (see
    // FindRoute): a bucket then holds a unit of cost, and a state put in
    // below the one taken up last is taken up next.
    void reset(long long least, bool led)
    {
        m_Shift = led ? kLeadShift : 0;
        m_Buckets.resize(kSpan);
        for (auto& bucket : m_Buckets)
            bucket.clear();
        m_Far = {};
        m_FarStarts.clear();
        m_Base = least >> m_Shift;
        m_Current = 0;
    }
    // Puts in the states a search starts from, at cost 0, in their order:
    // each is taken up as if put in before any other state of its bucket,
    // so it goes in first, under every state put in later. Called once,
    // after reset.
    void putStarts(const std::vector<std::pair<long long, int>>& starts)
    {
        for (const auto& [promise, state] : starts) {
            const long long at = std::max((promise >> m_Shift) - m_Base, 0LL);
            if (at < kSpan)
                m_Buckets[size_t(at)].push_back({0, state});
            else
                m_FarStarts.push_back({promise, state, 0});
        }
    }
    void push(long long promise, int state, long long cost)
    {
        long long at = (promise >> m_Shift) - m_Base;
        if (at < m_Current) {
            at = std::max(at, 0LL);
            if (m_Shift != 0)
                m_Current = int(at);
            else
                at = m_Current;
        }
        if (at < kSpan)
            m_Buckets[size_t(at)].push_back({cost, state});
        else
            m_Far.push({promise, state, cost});
    }
    bool pop(int& state, long long& cost)
    {
        while (m_Current < kSpan && m_Buckets[size_t(m_Current)].empty())
            ++m_Current;
        if (m_Current == kSpan && !refill())
            return false;
        std::vector<Waiting>& bucket = m_Buckets[size_t(m_Current)];
        state = bucket.back().state;
        cost = bucket.back().cost;
        bucket.pop_back();
        return true;
    }

    // A led search's promise counts a unit of cost this many times over.
    static constexpr int kLeadShift = 4;
    static constexpr int kLeadUnit = 1 << kLeadShift;

private:
    // A state in a bucket: the bucket's place and the order within it
    // stand for its promise, which is not asked again, so it keeps none,
    // and the buckets take a third less memory to write to.
    struct Waiting {
        long long cost;
        int state;
    };
    // A state in the heap.
    struct Far {
        long long promise;
        int state;
        long long cost;
        // Of equal promise, the lower state first: one state's promise
        // grows with its cost, so the cost never decides.
        bool operator>(const Far& other) const { return std::tie(promise, state) > std::tie(other.promise, other.state); }
    };
    static constexpr int kSpan = 2048;
    // Where the buckets ran dry, those from the least promise in the heap
    // on get what it holds within their span (the first its least): kept
    // out of pop(), which the search calls for every state it takes up.
    // FALSE when nothing waits.
    bool refill()
    {
        // The starts beyond the buckets join the heap only now: most
        // searches end before, and putting them in took longer than many
        // searches.
        for (const Far& start : m_FarStarts)
            m_Far.push(start);
        m_FarStarts.clear();
        if (m_Far.empty())
            return false;
        m_Base = m_Far.top().promise >> m_Shift;
        m_Current = 0;
        for (; !m_Far.empty() && (m_Far.top().promise >> m_Shift) - m_Base < kSpan; m_Far.pop())
            m_Buckets[size_t((m_Far.top().promise >> m_Shift) - m_Base)].push_back({m_Far.top().cost, m_Far.top().state});
        return true;
    }
    std::vector<std::vector<Waiting>> m_Buckets;
    std::priority_queue<Far, std::vector<Far>, std::greater<>> m_Far;
    // Starts beyond the buckets, not yet in the heap.
    std::vector<Far> m_FarStarts;
    long long m_Base = 0;
    int m_Current = 0;
    int m_Shift = 0;
};

// What one search leaves in its nodes, kept for the next wire: filling
// arrays over the whole lattice for every wire took longer than the
// searches. A state (node x 2 + 0 when it was entered along its row, 1
// along its column) counts as reached only when stamped by the current
// search. Turning back is never the cheaper way, so the direction along the
// line need not be told apart. A led search takes up no state twice: it
// may reach one more cheaply after taking it up, and going on from there
// again would cost more than the shorter way saves.
struct SearchSlots {
    struct Slot {
        long long dist;
        int prev;
        unsigned stamp : 31;
        unsigned takenUp : 1;
    };
    LargeArray<Slot> slots;
    unsigned current = 0;
    OpenStates open;
    // For each node, the least penalty of a way from it to the search's
    // target found so far (ApproachPenalties in wiresearch.cpp), where
    // stamped `learnt` (by the current search, or the one it started again
    // from), and whether no way takes less. One record a node: the search
    // looks at all three together.
    struct Approach {
        unsigned stamp : 31;
        unsigned settled : 1;
        int penalty;
    };
    LargeArray<Approach> approach;
    unsigned learnt = 0;

    // Slots kept from a larger lattice serve a smaller one: their stamps
    // are old.
    void begin(size_t states)
    {
        // Stamps have 31 bits: past them, every slot starts anew.
        if (slots.size() < states || current + 1 == 1u << 31) {
            slots.assign(states, {0, -1, 0, 0});
            approach.assign(states / 2, {0, 0, 0});
            current = 0;
        }
        learnt = ++current;
    }
    // A search on the same lattice starts again and keeps what the one
    // before learnt of the way to the target; FALSE where the stamps run
    // out first (then begin() starts every slot anew).
    bool again()
    {
        if (current + 1 == 1u << 31)
            return false;
        ++current;
        return true;
    }
    // TRUE when they take so much memory that the program gives them back
    // once a layout ends.
    bool large() const { return slots.size() * sizeof(Slot) >= kLargeArrayBytes; }
    long long reached(size_t state) const { return slots[state].stamp == current ? slots[state].dist : LLONG_MAX; }
    int prev(size_t state) const { return slots[state].prev; }
    void reach(size_t state, long long d, int from)
    {
        const bool takenUp = slots[state].stamp == current && slots[state].takenUp;
        slots[state] = {d, from, current, takenUp};
    }
    // FALSE when the state was taken up before.
    bool takeUp(size_t state)
    {
        const bool first = !slots[state].takenUp;
        slots[state].takenUp = 1;
        return first;
    }
};

// The search's slots a thread keeps from one sheet it lays to the next:
// writing them anew for every sheet (the wizard and the read-back lay one
// several times, making more room between) took several per cent of laying
// it. A sheet takes them while it is laid and gives them back after; one
// laid meanwhile on the same thread (from a progress report's events) gets
// slots of its own. A large sheet's take tens of megabytes: those are kept
// only while a layout (a SearchSlotsKept) runs on the thread, and given
// back when the last one ends.
class KeptSearchSlots {
public:
    KeptSearchSlots() : m_Slots(t_Kept ? std::move(t_Kept) : std::make_unique<SearchSlots>()) {}
    ~KeptSearchSlots()
    {
        if (t_Layouts > 0 || !m_Slots->large())
            t_Kept = std::move(m_Slots);
    }
    KeptSearchSlots(const KeptSearchSlots&) = delete;
    KeptSearchSlots& operator=(const KeptSearchSlots&) = delete;
    SearchSlots& operator*() const { return *m_Slots; }

private:
    friend class SearchSlotsKept;
    static inline thread_local std::unique_ptr<SearchSlots> t_Kept;
    static inline thread_local int t_Layouts = 0;
    std::unique_ptr<SearchSlots> m_Slots;
};

// While it lives, a large sheet laid on this thread keeps the search's
// slots for the next.
class SearchSlotsKept {
public:
    SearchSlotsKept() { ++KeptSearchSlots::t_Layouts; }
    ~SearchSlotsKept()
    {
        if (--KeptSearchSlots::t_Layouts == 0 && KeptSearchSlots::t_Kept && KeptSearchSlots::t_Kept->large())
            KeptSearchSlots::t_Kept.reset();
    }
    SearchSlotsKept(const SearchSlotsKept&) = delete;
    SearchSlotsKept& operator=(const SearchSlotsKept&) = delete;
};

} // namespace kal::routing
