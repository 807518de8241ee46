// Rules and their conditions: equality, styles, editing and the stored form.
#include <gtest/gtest.h>

#include <QBuffer>

#include <memory>

#include "platform/archive.h"
#include "synthesis/rule.h"
#include "synthesis/wizardclasses.h"

using kal::platform::Archive;
using kal::platform::ArchiveError;

namespace {

// Adds the conditions in the order given, which fixes their positions; the tests of equality and
// of the stored bytes depend on it.
std::unique_ptr<CRule> makeRule(int target, std::initializer_list<std::pair<int, int>> conditions)
{
    auto rule = std::make_unique<CRule>();
    rule->SetTargetState(target);
    for (const auto& [input, state] : conditions)
        rule->SetNewAssoc(input, state);
    return rule;
}

// Writes all rules through one archive, so a later rule can refer back to a class that an earlier
// one has already named.
QByteArray store(const std::vector<const CRule*>& rules)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Mode::Store);
    for (const CRule* r : rules)
        ar.WriteObject(r);
    return bytes;
}

// Reads `count` rules through one archive, so back references between them resolve. The caller
// owns the results; if a record throws, the rules read before it are freed with the vector.
std::vector<std::unique_ptr<CRule>> load(const QByteArray& bytes, int count)
{
    // QBuffer needs a byte array it may modify, hence the copy of the const argument.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Mode::Load);
    std::vector<std::unique_ptr<CRule>> rules;
    for (int i = 0; i < count; ++i)
        rules.emplace_back(ar.ReadObjectAs<CRule>());
    return rules;
}

class RuleTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so the registration has to tolerate being repeated in
    // one process.
    void SetUp() override { RegisterWizardClasses(); }
};

} // namespace

TEST_F(RuleTest, EqualityComparesConditionsByPositionNotTargets)
{
    const auto onRule = makeRule(CRule::On, {{0, CRule::On}, {1, CRule::Off}});
    const auto offRule = makeRule(CRule::Off, {{0, CRule::On}, {1, CRule::Off}});
    // The same two conditions in the other order: not equal, because position 0 is compared with
    // position 0.
    const auto reordered = makeRule(CRule::On, {{1, CRule::Off}, {0, CRule::On}});
    const auto shorter = makeRule(CRule::On, {{0, CRule::On}});
    EXPECT_TRUE(*onRule == *offRule);
    EXPECT_FALSE(*onRule == *reordered);
    EXPECT_FALSE(*onRule == *shorter);
    EXPECT_TRUE(CRule() == CRule());

    const CRule copy(onRule.get());
    EXPECT_TRUE(copy == *onRule);
    EXPECT_EQ(copy.GetTargetState(), CRule::On);
    EXPECT_NE(copy.GetAssoc(0), onRule->GetAssoc(0)) << "a copy has conditions of its own";
}

TEST_F(RuleTest, StylesAndStatesConvertBothWays)
{
    // The four valid states map to styles 3 to 6; other states, such as 2 and 3, give -1.
    const std::vector<std::pair<int, int>> stateToStyle = {{0, 4}, {1, 3}, {5, 6}, {6, 5}, {2, -1}, {3, -1}};
    for (const auto& [state, style] : stateToStyle)
        EXPECT_EQ(CRule::GetStyle(state), style) << "state " << state;
    EXPECT_EQ(CRule::GetState(0), -1);
    EXPECT_EQ(CRule::GetState(7), -1);
    for (int s : {0, 1, 5, 6})
        EXPECT_EQ(CRule::GetState(CRule::GetStyle(s)), s);
}

TEST_F(RuleTest, AssocStateIsSetByPositionAndInputsAreFound)
{
    auto rule = makeRule(CRule::On, {{2, CRule::Off}, {3, CRule::Off}});
    // The first argument is a position, not an input number: position 1 holds input 3.
    rule->SetAssocState(1, CRule::OffToOn);
    EXPECT_EQ(rule->GetAssoc(0)->GetState(), CRule::Off);
    EXPECT_EQ(rule->GetAssoc(1)->GetInput(), 3);
    EXPECT_EQ(rule->GetAssoc(1)->GetState(), CRule::OffToOn);
    rule->SetAssocState(2, CRule::On); // no such position: nothing happens
    EXPECT_TRUE(rule->HaveAssoc(2));
    EXPECT_TRUE(rule->HaveAssoc(3));
    // HaveAssoc looks for an input number, so 1 isn't found although position 1 exists.
    EXPECT_FALSE(rule->HaveAssoc(1));
}

TEST_F(RuleTest, StoredFormIsTheFrameworkObjectRecord)
{
    const auto rule = makeRule(CRule::On, {{0, CRule::On}, {1, CRule::Off}});
    const auto empty = makeRule(CRule::Off, {});
    QByteArray want;
    // A class seen for the first time: tag ffff, schema 0, name length 5, then the name. Numbers
    // are stored low byte first.
    want += QByteArray::fromHex("ffff00000500") + "CRule";
    // The target state in four bytes (1, ON), then the number of conditions in two bytes.
    want += QByteArray::fromHex("010000000200");
    want += QByteArray::fromHex("ffff00000c00") + "CStateSignal";
    want += QByteArray::fromHex("0000000001000000");
    // Tag 8003 refers back to class index 3. Classes and objects share one numbering: CRule is 1,
    // the rule 2, CStateSignal 3 and its first condition 4. Input 1 and state 0 follow.
    want += QByteArray::fromHex("0380") + QByteArray::fromHex("0100000000000000");
    // The second rule refers back to the CRule class (index 1): target OFF, no condition.
    want += QByteArray::fromHex("0180") + QByteArray::fromHex("000000000000");
    const QByteArray bytes = store({rule.get(), empty.get()});
    EXPECT_EQ(bytes.toHex(), want.toHex());

    const auto back = load(bytes, 2);
    ASSERT_EQ(back[0]->GetAssocCount(), 2);
    EXPECT_TRUE(*back[0] == *rule);
    EXPECT_EQ(back[0]->GetTargetState(), CRule::On);
    EXPECT_EQ(back[1]->GetAssocCount(), 0);
    EXPECT_EQ(back[1]->GetTargetState(), CRule::Off);
}

TEST_F(RuleTest, DamagedRecordsAreArchiveErrors)
{
    const auto rule = makeRule(CRule::On, {{0, CRule::On}, {1, CRule::Off}});
    const QByteArray bytes = store({rule.get()});

    struct Case {
        const char* what;
        QByteArray bytes;
        ArchiveError::Cause cause;
    };
    // The last ten bytes are the second condition: a two-byte tag, then four bytes each for input
    // and state.
    QByteArray sharedCondition = bytes.left(bytes.size() - 10);
    sharedCondition += QByteArray::fromHex("0400"); // the first condition again
    // A zero tag stands for a null object in place of the second condition.
    QByteArray nullCondition = bytes.left(bytes.size() - 10) + QByteArray::fromHex("0000");
    // The first 15 bytes end after the target state: 6 for the class header, 5 for the name and 4
    // for the state. The count would come next.
    QByteArray hugeCount = bytes.left(15) + QByteArray::fromHex("feff"); // 65534 conditions, no bytes
    const std::vector<Case> cases = {
        {"stream ends inside a condition", bytes.left(bytes.size() - 3), ArchiveError::EndOfFile},
        {"a condition held twice", sharedCondition, ArchiveError::BadIndex},
        {"a missing condition", nullCondition, ArchiveError::Generic},
        {"a count the stream cannot hold", hugeCount, ArchiveError::EndOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ADD_FAILURE is reached if load() returns normally, so a damaged record that loads fails
        // the test.
        try {
            load(c.bytes, 1);
            ADD_FAILURE() << "no error";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), c.cause);
        }
    }
}
