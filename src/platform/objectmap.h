#pragma once
// Word-keyed and string-keyed object maps that iterate in the framework's
// hash order: 17 buckets, a new entry at the front of its bucket's chain,
// buckets visited 0..16, each chain front to back. Record order in program
// files, code images and monitor requests follows this order.
//
// Like the framework's maps they hold pointers and do not own them; deleteAll()
// deletes the values and empties the map.
#include <QByteArray>
#include <array>
#include <list>
#include <optional>
#include <vector>

#include "platform/archive.h"

namespace kal::platform {

constexpr int kMapBuckets = 17;

int wordMapBucket(quint16 key);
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
        auto& chain = m_buckets[Bucket(key)];
        for (Entry& e : chain) {
            if (e.key == key) {
                e.value = value;
                return;
            }
        }
        chain.push_front(Entry{key, value});
        ++m_count;
    }

    T* Lookup(const Key& key) const
    {
        for (const Entry& e : m_buckets[Bucket(key)]) {
            if (e.key == key)
                return e.value;
        }
        return nullptr;
    }

    bool Lookup(const Key& key, T*& value) const
    {
        for (const Entry& e : m_buckets[Bucket(key)]) {
            if (e.key == key) {
                value = e.value;
                return true;
            }
        }
        return false;
    }

    bool Contains(const Key& key) const
    {
        T* unused = nullptr;
        return Lookup(key, unused);
    }

    bool RemoveKey(const Key& key)
    {
        auto& chain = m_buckets[Bucket(key)];
        for (auto it = chain.begin(); it != chain.end(); ++it) {
            if (it->key == key) {
                chain.erase(it);
                --m_count;
                return true;
            }
        }
        return false;
    }

    void RemoveAll()
    {
        for (auto& chain : m_buckets)
            chain.clear();
        m_count = 0;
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
