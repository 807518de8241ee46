#pragma once
// A hash index of short texts (the minimiser's patterns) that does not own
// them: each distinct text keeps the number it was first added with, later
// equal texts are chained behind it. Open addressing in one array, so the
// minimiser's many small lookups allocate nothing once the table is sized.
#include <cstdint>
#include <string_view>
#include <vector>

class CPatternIndex {
public:
    explicit CPatternIndex(size_t expected = 16) { mf_Resize(expected * 2); }

    // Adds `text` under `number`; FALSE when an equal text was there already.
    bool mfb_Add(std::string_view text, int number)
    {
        if ((m_used + 1) * 2 > m_slots.size())
            mf_Resize(m_slots.size() * 2);
        Slot& slot = m_slots[mf_Find(text)];
        if (slot.first >= 0) {
            mf_Chain(number, slot.last);
            slot.last = number;
            return false;
        }
        slot = {text, number, number};
        mf_Chain(number, -1);
        ++m_used;
        return true;
    }

    bool mfb_Contains(std::string_view text) const { return m_slots[mf_Find(text)].first >= 0; }

    // Calls `visit` with the number of every text equal to `text`, in the
    // order they were added.
    template <typename Visit>
    void mf_ForEqual(std::string_view text, Visit visit) const
    {
        for (int n = m_slots[mf_Find(text)].first; n >= 0; n = m_next[size_t(n)])
            visit(n);
    }

private:
    struct Slot {
        std::string_view text;
        int first = -1;
        int last = -1;
    };

    static std::uint64_t mf_Hash(std::string_view text)
    {
        std::uint64_t h = 14695981039346656037ull;
        for (char c : text)
            h = (h ^ std::uint8_t(c)) * 1099511628211ull;
        return h;
    }

    size_t mf_Find(std::string_view text) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = size_t(mf_Hash(text)) & mask;; i = (i + 1) & mask)
            if (m_slots[i].first < 0 || m_slots[i].text == text)
                return i;
    }

    void mf_Chain(int number, int after)
    {
        if (size_t(number) >= m_next.size())
            m_next.resize(size_t(number) + 1, -1);
        m_next[size_t(number)] = -1;
        if (after >= 0)
            m_next[size_t(after)] = number;
    }

    void mf_Resize(size_t wanted)
    {
        size_t size = 16;
        while (size < wanted)
            size *= 2;
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(size, Slot{});
        for (const Slot& s : old)
            if (s.first >= 0)
                m_slots[mf_Find(s.text)] = s;
    }

    std::vector<Slot> m_slots;
    std::vector<int> m_next; // the next number with an equal text; -1 none
    size_t m_used = 0;
};
