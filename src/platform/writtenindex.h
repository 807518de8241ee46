#pragma once
// The numbers an archive gave the objects and classes it has written, by
// address. Saving a large program writes thousands of objects and looks each
// one up first; a general-purpose hash table spent more time there than
// the objects took to write. This is open addressing with linear probing
// over a flat array kept at most half full; entries are never removed.
#include <QtGlobal>

#include <bit>
#include <cstdint>
#include <vector>

namespace kal::platform {

class WrittenIndex {
public:
    // The number given to `key`, or 0 when it has none.
    quint32 find(const void* key) const
    {
        if (m_slots.empty())
            return 0;
        for (size_t i = home(key);; i = next(i)) {
            const Slot& s = m_slots[i];
            if (s.key == key)
                return s.number;
            if (!s.key)
                return 0;
        }
    }

    // Gives `key`, which has no number yet, its `number` (never 0).
    void insert(const void* key, quint32 number)
    {
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        place(Slot{key, number});
        ++m_count;
    }

private:
    // Plain, so a new array of them is zeroed in one go.
    struct Slot {
        const void* key;
        quint32 number;
    };

    static constexpr int kFirstBits = 8;

    // The high bits of the address times an odd constant: addresses from
    // the allocator differ mostly in their middle bits.
    size_t home(const void* key) const
    {
        return size_t((quint64(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    size_t next(size_t slot) const { return (slot + 1) & (m_slots.size() - 1); }

    void place(Slot slot)
    {
        size_t i = home(slot.key);
        while (m_slots[i].key)
            i = next(i);
        m_slots[i] = slot;
    }

    void grow()
    {
        const int bits = m_slots.empty() ? kFirstBits : std::countr_zero(m_slots.size()) + 1;
        std::vector<Slot> old(size_t(1) << bits);
        old.swap(m_slots);
        m_shift = 64 - bits;
        for (const Slot& s : old)
            if (s.key)
                place(s);
    }

    std::vector<Slot> m_slots; // empty, or a power of two of slots
    size_t m_count = 0;
    int m_shift = 64;
};

} // namespace kal::platform
