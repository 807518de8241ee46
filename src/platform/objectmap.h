#pragma once
// Word-keyed and string-keyed object maps that iterate in the framework's
// hash order: 17 buckets, a new entry at the front of its bucket's chain,
// buckets visited 0..16, each chain front to back. Record order in program
// files, code images and monitor requests follows this order.
//
// Like the framework's maps they hold pointers and do not own them; deleteAll()
// deletes the values and empties the map.
#include <QByteArray>
#include <QHashFunctions>
#include <array>
#include <list>
#include <optional>
#include <utility>
#include <vector>

#include "platform/archive.h"

namespace kal::platform {

constexpr int kMapBuckets = 17;

inline int wordMapBucket(quint16 key) { return (key >> 4) % kMapBuckets; }
int stringMapBucket(QByteArrayView key);

template <class Key, class T, int (*Bucket)(const Key&)>
class HashObjectMap {
public:
    struct Entry {
        Key key;
        T* value;
    };

    class const_iterator {
    public:
        using Chain = std::list<Entry>;
        const_iterator(const HashObjectMap* map, int bucket)
            : m_map(map), m_bucket(bucket)
        {
            if (m_bucket < kMapBuckets)
                m_it = m_map->m_buckets[m_bucket].begin();
            skipEmpty();
        }
        const Entry& operator*() const { return *m_it; }
        const Entry* operator->() const { return &*m_it; }
        const_iterator& operator++() { ++m_it; skipEmpty(); return *this; }
        bool operator==(const const_iterator& o) const
        {
            return m_bucket == o.m_bucket && (m_bucket >= kMapBuckets || m_it == o.m_it);
        }
        bool operator!=(const const_iterator& o) const { return !(*this == o); }

    private:
        void skipEmpty()
        {
            while (m_bucket < kMapBuckets && m_it == m_map->m_buckets[m_bucket].end()) {
                if (++m_bucket < kMapBuckets)
                    m_it = m_map->m_buckets[m_bucket].begin();
            }
        }
        const HashObjectMap* m_map;
        int m_bucket;
        typename Chain::const_iterator m_it;
    };

    HashObjectMap() = default;
    // A copy has entries of its own: its index points at them.
    HashObjectMap(const HashObjectMap& other) : m_buckets(other.m_buckets), m_count(other.m_count) { rebuildIndex(); }
    HashObjectMap& operator=(const HashObjectMap& other)
    {
        if (this != &other) {
            m_buckets = other.m_buckets;
            m_count = other.m_count;
            rebuildIndex();
        }
        return *this;
    }
    // Moving hands the chains' nodes over, so the index stays valid.
    HashObjectMap(HashObjectMap&& other) noexcept
        : m_buckets(std::move(other.m_buckets)), m_count(std::exchange(other.m_count, 0)),
          m_index(std::exchange(other.m_index, {})), m_shift(std::exchange(other.m_shift, 0))
    {
        other.clearChains();
    }
    HashObjectMap& operator=(HashObjectMap&& other) noexcept
    {
        if (this != &other) {
            m_buckets = std::move(other.m_buckets);
            m_count = std::exchange(other.m_count, 0);
            m_index = std::exchange(other.m_index, {});
            m_shift = std::exchange(other.m_shift, 0);
            other.clearChains();
        }
        return *this;
    }
    ~HashObjectMap() = default;

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, kMapBuckets); }

    // The framework's walk: the position names the next entry, so removing
    // the key just returned does not disturb the walk. Empty when done.
    using Position = std::optional<const_iterator>;
    Position GetStartPosition() const { return m_count ? Position(begin()) : Position(); }
    void GetNextAssoc(Position& pos, Key& key, T*& value) const
    {
        key = (*pos)->key;
        value = (*pos)->value;
        ++*pos;
        if (*pos == end())
            pos.reset();
    }

    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // Sets the value of a key: an existing entry keeps its place.
    void SetAt(const Key& key, T* value)
    {
        if (Entry* e = find(key)) {
            e->value = value;
            return;
        }
        auto& chain = m_buckets[Bucket(key)];
        chain.push_front(Entry{key, value});
        ++m_count;
        if (!m_index.empty())
            index(&chain.front());
        else if (m_count > kUnindexedEntries)
            rebuildIndex();
    }

    T* Lookup(const Key& key) const
    {
        const Entry* e = find(key);
        return e ? e->value : nullptr;
    }

    bool Lookup(const Key& key, T*& value) const
    {
        const Entry* e = find(key);
        if (e)
            value = e->value;
        return e != nullptr;
    }

    bool Contains(const Key& key) const { return find(key) != nullptr; }

    bool RemoveKey(const Key& key)
    {
        auto& chain = m_buckets[Bucket(key)];
        for (auto it = chain.begin(); it != chain.end(); ++it) {
            if (it->key == key) {
                if (!m_index.empty())
                    unindex(&*it);
                chain.erase(it);
                --m_count;
                return true;
            }
        }
        return false;
    }

    void RemoveAll()
    {
        clearChains();
        m_count = 0;
        m_index = {};
        m_shift = 0;
    }

    void deleteAll()
    {
        for (auto& chain : m_buckets) {
            for (Entry& e : chain)
                delete e.value;
        }
        RemoveAll();
    }

    // Keys in iteration order.
    std::vector<Key> keys() const
    {
        std::vector<Key> out;
        out.reserve(m_count);
        for (const Entry& e : *this)
            out.push_back(e.key);
        return out;
    }

protected:
    // Count, then per entry its key and an object record of class T (else a
    // bad-class error). A map read from a file owns what it reads, so an
    // entry that refers back to an object read before is a bad-index error
    // (it would be freed twice). Loading adds the entries in file order, so they
    // iterate reversed within a bucket. The count is checked against what is
    // left in the stream at minEntryBytes an entry.
    void SerializeEntries(Archive& ar, quint32 minEntryBytes)
    {
        if (ar.IsStoring()) {
            ar.WriteCount(quint32(GetCount()));
            for (const Entry& e : *this) {
                ar << e.key;
                ar.WriteObject(e.value);
            }
            return;
        }
        quint32 count = ar.ReadCount(minEntryBytes);
        while (count--) {
            Key key;
            ar >> key;
            SetAt(key, ar.template ReadOwnedObjectAs<T>());
        }
    }

    // Chains are lists so an entry stays where it is while others come and go.
    std::array<std::list<Entry>, kMapBuckets> m_buckets;
    int m_count = 0;

private:
    // Seventeen chains grow long in a large program (a thousand wires put
    // about sixty entries in each), and the chains keep the order files and
    // code images are written in. Lookups in a map of more entries than
    // this go through an index of its entries instead: open addressing with
    // linear probing, kept at most half full. The chains alone decide the
    // order. (Sixteen keys in a row share a chain: a smaller map is quicker
    // to walk than to index.)
    static constexpr int kUnindexedEntries = 16;

    struct Slot {
        quint32 hash = 0;
        Entry* entry = nullptr;
    };

    static quint32 hashOf(const Key& key) { return quint32(qHash(key)) * 0x9E3779B1u; }
    size_t home(quint32 hash) const { return hash >> m_shift; }
    size_t next(size_t slot) const { return (slot + 1) & (m_index.size() - 1); }

    Entry* find(const Key& key) const
    {
        if (m_index.empty()) {
            for (const Entry& e : m_buckets[Bucket(key)])
                if (e.key == key)
                    return const_cast<Entry*>(&e);
            return nullptr;
        }
        const quint32 hash = hashOf(key);
        for (size_t i = home(hash);; i = next(i)) {
            const Slot& s = m_index[i];
            if (!s.entry)
                return nullptr;
            if (s.hash == hash && s.entry->key == key)
                return s.entry;
        }
    }

    // Adds an entry that is not in the index yet.
    void index(Entry* entry)
    {
        if (size_t(m_count) * 2 > m_index.size()) {
            rebuildIndex(); // the new entry is in its chain already
            return;
        }
        place(Slot{hashOf(entry->key), entry});
    }

    void place(Slot slot)
    {
        size_t i = home(slot.hash);
        while (m_index[i].entry)
            i = next(i);
        m_index[i] = slot;
    }

    // Takes an entry out, moving back the entries after it that probed past
    // its slot, so no probe run is broken.
    void unindex(const Entry* entry)
    {
        size_t hole = home(hashOf(entry->key));
        while (m_index[hole].entry != entry)
            hole = next(hole);
        for (size_t j = next(hole); m_index[j].entry; j = next(j)) {
            const size_t k = home(m_index[j].hash);
            // The entry at j stays when its home lies cyclically in (hole, j].
            const bool stays = hole <= j ? (hole < k && k <= j) : (hole < k || k <= j);
            if (!stays) {
                m_index[hole] = m_index[j];
                hole = j;
            }
        }
        m_index[hole] = Slot{};
    }

    // The index for the entries the chains hold: none for a small map.
    void rebuildIndex()
    {
        m_index = {};
        m_shift = 0;
        if (m_count <= kUnindexedEntries)
            return;
        int bits = 5;
        while ((size_t(1) << bits) < size_t(m_count) * 4)
            ++bits;
        m_index.assign(size_t(1) << bits, Slot{});
        m_shift = 32 - bits;
        for (auto& chain : m_buckets)
            for (Entry& e : chain)
                place(Slot{hashOf(e.key), &e});
    }

    void clearChains()
    {
        for (auto& chain : m_buckets)
            chain.clear();
    }

    std::vector<Slot> m_index; // empty, or a power of two of slots
    int m_shift = 0;           // 32 less the index's bits
};

namespace detail {
inline int wordBucket(const quint16& key) { return wordMapBucket(key); }
inline int stringBucket(const QByteArray& key) { return stringMapBucket(key); }
} // namespace detail

// Count, then per entry a WORD key and an object record.
template <class T = Object>
class WordObjectMap : public HashObjectMap<quint16, T, &detail::wordBucket> {
public:
    // An entry takes at least its two key bytes and an object tag.
    void Serialize(Archive& ar) { this->SerializeEntries(ar, 4); }
};

// Count, then per entry a string key and an object record.
template <class T = Object>
class StringObjectMap : public HashObjectMap<QByteArray, T, &detail::stringBucket> {
public:
    // An entry takes at least its key's length byte and an object tag.
    void Serialize(Archive& ar) { this->SerializeEntries(ar, 3); }
};

} // namespace kal::platform
