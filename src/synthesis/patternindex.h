#pragma once
// A hash index of short texts (the minimiser's patterns) that does not own
// them: each distinct text keeps the number it was first added with, later
// equal texts are chained behind it. Open addressing in one array, so the
// minimiser's many small lookups allocate nothing once the table is sized.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

class CPatternIndex {
public:
    explicit CPatternIndex(size_t expected = 16)
    {
        mf_Resize(expected * 2);
        m_next.reserve(expected);
    }

    // Forgets every text, keeping the arrays for the next `expected` ones.
    void mf_Clear(size_t expected)
    {
        m_used = 0;
        m_next.clear();
        const size_t size = mf_SlotsFor(expected * 2);
        if (m_slots.size() < size)
            m_slots.assign(size, Slot{});
        else
            std::fill(m_slots.begin(), m_slots.end(), Slot{});
    }

    // Adds `text` under `number`; FALSE when an equal text was there already.
    bool mfb_Add(std::string_view text, int number)
    {
        if ((m_used + 1) * 2 > m_slots.size())
            mf_Resize(m_slots.size() * 2);
        const std::uint64_t hash = mf_Hash(text);
        Slot& slot = m_slots[mf_Find(text, hash)];
        if (slot.first >= 0) {
            mf_Chain(number, slot.last);
            slot.last = number;
            return false;
        }
        slot = {text, hash, number, number};
        mf_Chain(number, -1);
        ++m_used;
        return true;
    }

    // The number an equal text was first added with; -1 when there is none.
    int mfi_First(std::string_view text) const { return m_slots[mf_Find(text, mf_Hash(text))].first; }

    bool mfb_Contains(std::string_view text) const { return m_slots[mf_Find(text, mf_Hash(text))].first >= 0; }

    // Calls `visit` with the number of every text equal to `text`, in the
    // order they were added.
    template <typename Visit>
    void mf_ForEqual(std::string_view text, Visit visit) const
    {
        for (int n = m_slots[mf_Find(text, mf_Hash(text))].first; n >= 0; n = m_next[size_t(n)])
            visit(n);
    }

private:
    struct Slot {
        std::string_view text;
        std::uint64_t hash = 0; // compared before the texts
        int first = -1;
        int last = -1;
    };

    // Eight characters at a time: patterns are at most 15 long, so a hash
    // takes two or three multiplications instead of one per character.
    static std::uint64_t mf_Hash(std::string_view text)
    {
        std::uint64_t h = text.size() * 0x9E3779B97F4A7C15ull;
        for (size_t i = 0; i < text.size(); i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + i, std::min<size_t>(8, text.size() - i));
            h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        }
        return h ^ (h >> 29);
    }

    size_t mf_Find(std::string_view text, std::uint64_t hash) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask)
            if (m_slots[i].first < 0 || (m_slots[i].hash == hash && m_slots[i].text == text))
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

    // A power of two, at least 16.
    static size_t mf_SlotsFor(size_t wanted)
    {
        size_t size = 16;
        while (size < wanted)
            size *= 2;
        return size;
    }

    void mf_Resize(size_t wanted)
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(mf_SlotsFor(wanted), Slot{});
        for (const Slot& s : old)
            if (s.first >= 0)
                m_slots[mf_Find(s.text, s.hash)] = s;
    }

    std::vector<Slot> m_slots;
    std::vector<int> m_next; // the next number with an equal text; -1 none
    size_t m_used = 0;
};
