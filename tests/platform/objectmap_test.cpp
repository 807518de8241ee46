/*
 * Pins down the order in which the two pointer maps iterate, which is also the order their entries
 * are written to an archive. Keys fall into 17 buckets walked from 0 upwards, the newest entry
 * first within a bucket. Small cases worked out by hand come first, then random changes compared
 * with a plain model of the chains, and walks that remove entries on the way. The maps hold plain
 * pointers, so the items have to outlive their use in a map.
 */
#include <gtest/gtest.h>

#include "archivefixture.h"
#include "platform/objectmap.h"

#include <array>
#include <memory>
#include <random>

using namespace archivetest;
using kal::platform::StringObjectMap;
using kal::platform::WordObjectMap;

namespace {

// The classes are registered before each test because loading has to find them by the name in the
// archive. TearDown runs after the test body has returned, so items on its stack are already gone
// when deleteAllLive is called.
class ObjectMapTest : public ::testing::Test {
protected:
    void SetUp() override { registerTestClasses(); }
    void TearDown() override { TestItem::deleteAllLive(); }
};

template <class Map>
auto keysOf(const Map& map)
{
    return map.keys();
}

} // namespace

TEST_F(ObjectMapTest, WordMapIteratesInBucketOrderNewestFirst)
{
    TestItem a, b, c;
    WordObjectMap<TestItem> map;
    map.SetAt(1, &a);
    map.SetAt(2, &b);
    map.SetAt(3, &c);
    // 1, 2 and 3 shifted right by 4 all give 0, so they share bucket 0 and the last one added
    // leads.
    EXPECT_EQ(keysOf(map), (std::vector<quint16>{3, 2, 1}));

    WordObjectMap<TestItem> spread;
    spread.SetAt(16, &a);
    spread.SetAt(1, &b);
    spread.SetAt(17 * 16, &c); // (272 >> 4) % 17 == 0: bucket 0, in front of 1
    // 16 >> 4 is 1, so 16 lies in bucket 1 and comes last although it was added first.
    EXPECT_EQ(keysOf(spread), (std::vector<quint16>{272, 1, 16}));

    // replacing keeps the place; removing unlinks
    spread.SetAt(1, &c);
    EXPECT_EQ(keysOf(spread), (std::vector<quint16>{272, 1, 16}));
    EXPECT_EQ(spread.Lookup(1), &c);
    EXPECT_TRUE(spread.RemoveKey(272));
    EXPECT_FALSE(spread.RemoveKey(272));
    EXPECT_EQ(keysOf(spread), (std::vector<quint16>{1, 16}));
    EXPECT_EQ(spread.GetCount(), 2);
    EXPECT_EQ(spread.Lookup(272), nullptr);
}

TEST_F(ObjectMapTest, WalkMayRemoveTheKeyItJustReturned)
{
    std::vector<std::unique_ptr<TestItem>> items;
    WordObjectMap<TestItem> map;
    for (quint16 key : {1, 2, 16, 40, 272, 500}) {
        items.push_back(std::make_unique<TestItem>(key));
        map.SetAt(key, items.back().get());
    }
    // Taken beforehand, since the walk itself shrinks the map.
    const std::vector<quint16> order = map.keys();
    std::vector<quint16> walked;
    auto pos = map.GetStartPosition();
    while (pos) {
        quint16 key;
        TestItem* value;
        // The position handed back must not depend on the entry just returned, because that entry
        // may be removed before the next call.
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(value->value, key);
        walked.push_back(key);
        if (key % 2 == 0)
            map.RemoveKey(key);
    }
    EXPECT_EQ(walked, order);
    EXPECT_EQ(map.keys(), (std::vector<quint16>{1}));
    EXPECT_FALSE(WordObjectMap<TestItem>().GetStartPosition());
}

TEST_F(ObjectMapTest, WordMapWrittenInMapOrderAndReadBackReversedWithinABucket)
{
    TestItem a(1), b(2), c(3);
    WordObjectMap<TestItem> map;
    map.SetAt(1, &a);
    map.SetAt(2, &b);
    map.SetAt(3, &c);
    const QByteArray bytes = store([&](Archive& ar) { map.Serialize(ar); });
    // Little-endian: the count 3, then each key followed by its object, in map order 3, 2, 1. The
    // class name is spelled out with the first object; the later ones refer back to it.
    EXPECT_EQ(bytes, hex("0300 0300 FFFF 0000 0800") + "TestItem" + hex("03000000 0000")
                         + hex("0200 0180 02000000 0000") + hex("0100 0180 01000000 0000"));

    WordObjectMap<TestItem> back;
    load(bytes, [&](Archive& ar) { back.Serialize(ar); });
    // Loading adds 3, 2 and 1 in turn, each in front of the one before, so the shared bucket comes
    // back reversed.
    EXPECT_EQ(keysOf(back), (std::vector<quint16>{1, 2, 3}));
    EXPECT_EQ(back.Lookup(3)->value, 3);
    // Fits back, whose items the load created; map points at objects on the stack and must not get
    // this call.
    back.deleteAll();
    EXPECT_TRUE(back.IsEmpty());
}

TEST_F(ObjectMapTest, StringMapHashesSignedBytes)
{
    // h = h*33 + c; "A" = 65 -> bucket 14; "B" = 66 -> 15; "AB" = 65*33+66 = 2211 -> 1
    // "\xC0" = -64 -> 0xFFFFFFC0 % 17 = 4294967232 % 17 = 13
    EXPECT_EQ(kal::platform::stringMapBucket("A"), 14);
    EXPECT_EQ(kal::platform::stringMapBucket("AB"), 2211 % 17);
    EXPECT_EQ(kal::platform::stringMapBucket("\xC0"), int(0xFFFFFFC0u % 17));

    TestItem a, b, c, d;
    StringObjectMap<TestItem> map;
    map.SetAt("B", &a);
    map.SetAt("A", &b);
    map.SetAt("\xC0", &c);
    map.SetAt("AB", &d);
    // Each key has a bucket of its own, so the order of insertion plays no part: AB is in 1, A in
    // 14 and B in 15.
    EXPECT_EQ(keysOf(map), (std::vector<QByteArray>{"AB", "\xC0", "A", "B"}));

    const QByteArray bytes = store([&](Archive& ar) { map.Serialize(ar); });
    StringObjectMap<TestItem> back;
    load(bytes, [&](Archive& ar) { back.Serialize(ar); });
    // With one entry per bucket there is nothing for a load to reverse, unlike the word map above.
    EXPECT_EQ(keysOf(back), keysOf(map));
    EXPECT_EQ(back.Lookup("\xC0")->value, 0);
    // RemoveAll empties the map without deleting, so the loaded items are left to TearDown.
    back.RemoveAll();
}

TEST_F(ObjectMapTest, MapOfAnotherClassIsRefused)
{
    TestItem a;
    WordObjectMap<TestItem> map;
    map.SetAt(1, &a);
    const QByteArray bytes = store([&](Archive& ar) { map.Serialize(ar); });
    WordObjectMap<TestDerived> wrong;
    try {
        load(bytes, [&](Archive& ar) { wrong.Serialize(ar); });
        // The check sits in the catch block, so a load that accepts the bytes would otherwise pass
        // unnoticed.
        FAIL() << "no error";
    } catch (const kal::platform::ArchiveError& e) {
        EXPECT_EQ(e.cause(), kal::platform::ArchiveError::BadClass);
    }
}

namespace {

// The order a map must iterate in, kept the plain way: 17 chains, a new key
// at the front of its chain, a replaced key where it was.
template <class Key>
class ChainModel {
public:
    // The model is given the map's own bucket function, so it checks chaining and order but not
    // the hash values themselves.
    explicit ChainModel(int (*bucket)(const Key&)) : m_bucket(bucket) {}
    void set(const Key& key, TestItem* value)
    {
        auto& chain = m_chains[m_bucket(key)];
        for (auto& e : chain)
            if (e.first == key) {
                e.second = value;
                return;
            }
        chain.insert(chain.begin(), {key, value});
    }
    bool remove(const Key& key)
    {
        auto& chain = m_chains[m_bucket(key)];
        for (auto it = chain.begin(); it != chain.end(); ++it)
            if (it->first == key) {
                chain.erase(it);
                return true;
            }
        return false;
    }
    TestItem* value(const Key& key) const
    {
        for (const auto& e : m_chains[m_bucket(key)])
            if (e.first == key)
                return e.second;
        return nullptr;
    }
    std::vector<Key> keys() const
    {
        std::vector<Key> out;
        for (const auto& chain : m_chains)
            for (const auto& e : chain)
                out.push_back(e.first);
        return out;
    }
    void clear() { m_chains = {}; }

private:
    // Must return 0 to kMapBuckets - 1, as the result indexes m_chains without a range check.
    int (*m_bucket)(const Key&);
    std::array<std::vector<std::pair<Key, TestItem*>>, kal::platform::kMapBuckets> m_chains;
};

// Random changes to a map (growing well past the size at which its lookups
// go through an index and shrinking back, copied, moved and emptied on the
// way), each checked against the model: the same entries, the same order.
template <class Map, class Key, class MakeKey>
void changeAndCompare(int (*bucket)(const Key&), MakeKey makeKey, int keyRange)
{
    // Eight items serve the whole key range, so many keys share a value. The vector is never
    // resized, which keeps the pointers valid.
    std::vector<TestItem> values(8);
    ChainModel<Key> model(bucket);
    Map map;
    // The fixed seed repeats the same run each time, so the step number in a failure leads back to
    // the same state.
    std::mt19937 random(4711);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int step = 0; step < 6000; ++step) {
        const Key key = makeKey(pick(keyRange));
        const int action = pick(100);
        // Mostly additions in the first half, mostly removals in the second.
        const bool growing = (step / 1500) % 2 == 0;
        // The halves are those of each 3000-step cycle: steps 0-1499 and 3000-4499 grow, the rest
        // shrink. Of 100 draws, growing gives 60 to SetAt and 35 to RemoveKey, shrinking 25 and
        // 70.
        if (action < (growing ? 60 : 25)) {
            TestItem* value = &values[size_t(pick(int(values.size())))];
            map.SetAt(key, value);
            model.set(key, value);
        } else if (action < 95) {
            ASSERT_EQ(map.RemoveKey(key), model.remove(key)) << "step " << step;
        } else if (action < 97) {
            Map copy(map); // the copy goes on; the original must stay whole
            ASSERT_EQ(map.keys(), model.keys());
            map = std::move(copy);
            // A map that was moved from has to be empty, which is more than C++ asks of a
            // moved-from object in general.
            EXPECT_TRUE(copy.IsEmpty());
        } else if (action < 99) {
            Map other;
            // other needs entries of its own here, for map is emptied before it gets them back.
            other = map;
            map.RemoveAll();
            map = std::move(other);
        } else if (step % 1500 > 1400) {
            // Reached only with action 99 in the last 99 steps of a phase, so a growing map has
            // had time to become large.
            map.RemoveAll();
            model.clear();
        }
        ASSERT_EQ(map.Lookup(key), model.value(key)) << "step " << step;
        // Stored values are addresses within values and never null, so a null from the model can
        // stand for an absent key.
        ASSERT_EQ(map.Contains(key), model.value(key) != nullptr) << "step " << step;
        const std::vector<Key> keys = model.keys();
        ASSERT_EQ(map.GetCount(), int(keys.size())) << "step " << step;
        if (step % 50 == 0) {
            ASSERT_EQ(map.keys(), keys) << "step " << step;
            for (const Key& k : keys)
                ASSERT_EQ(map.Lookup(k), model.value(k)) << "step " << step;
        }
    }
}

} // namespace

TEST_F(ObjectMapTest, LookupsAndOrderFollowTheChainsThroughEveryChange)
{
    // The largest key is 399 * 7 = 2793, so the cast to quint16 loses nothing and the keys stay
    // distinct.
    changeAndCompare<WordObjectMap<TestItem>, quint16>(
        &kal::platform::detail::wordBucket, [](int n) { return quint16(n * 7); }, 400);
    // Base 36 turns 0 to 299 into "0" to "8b", keys of one or two characters.
    changeAndCompare<StringObjectMap<TestItem>, QByteArray>(
        &kal::platform::detail::stringBucket, [](int n) { return QByteArray::number(n, 36); }, 300);
}

TEST_F(ObjectMapTest, WalkOfALargeMapMayRemoveTheKeyItJustReturned)
{
    std::vector<std::unique_ptr<TestItem>> items;
    WordObjectMap<TestItem> map;
    // 200 keys, alternately even and odd, so 100 removals happen during the walk.
    for (int key = 0; key < 600; key += 3) {
        items.push_back(std::make_unique<TestItem>(key));
        map.SetAt(quint16(key), items.back().get());
    }
    const std::vector<quint16> order = map.keys();
    std::vector<quint16> walked, kept;
    auto pos = map.GetStartPosition();
    while (pos) {
        quint16 key;
        TestItem* value;
        map.GetNextAssoc(pos, key, value);
        walked.push_back(key);
        if (key % 2 == 0)
            map.RemoveKey(key);
        else
            kept.push_back(key);
    }
    EXPECT_EQ(walked, order);
    // Removing neighbours must not reorder the entries that stay.
    EXPECT_EQ(map.keys(), kept);
    for (quint16 key : order)
        EXPECT_EQ(map.Lookup(key) != nullptr, key % 2 == 1) << key;
}
