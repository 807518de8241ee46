// User icons: which picture stands in for a missing state, ownership of
// pictures, and icons travelling in a program's shared data.
#include <gtest/gtest.h>

#include "bmpfiles.h"
#include "common/scriptedmessages.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "platform/archive.h"
#include "userfunc/register.h"
#include "userfunc/usericon.h"

#include <QBuffer>
#include <QPointer>

namespace {

// Returns a picture filled with one index, by which it can be recognised after a round trip. The
// caller holds a bare pointer and must hand it to an icon, which then frees it.
CZNTUserDIB* pictureOf(int index)
{
    bmptest::Spec s;
    s.width = s.height = 24;
    s.pixel = [index](int, int) { return index; };
    auto* dib = new CZNTUserDIB;
    EXPECT_TRUE(dib->mfb_LoadBmpBytes(bmptest::makeBmp(s), 24, 24));
    return dib;
}

} // namespace

TEST(UserIcon, SubstitutesFollowTheKind)
{
    struct Case {
        int kind;
        std::vector<int> held;
        int asked;
        int given; // the held state whose picture comes back, -1 none
    };
    // Only one substitute is tried. Kind 2 asked for state 2 looks to state 3, finds it missing
    // and gives nothing, although state 0 is held. Kind 3 has no substitutes but still returns a
    // state of its own.
    const Case cases[] = {
        {2, {2}, 3, 2},  {2, {2}, 4, -1}, {2, {1}, 0, 1},  {2, {0}, 2, -1},
        {0, {1}, 0, 1},  {1, {1}, 0, 1},  {0, {0}, 1, 0},  {0, {0}, 5, 0},
        {3, {1}, 0, -1}, {3, {0}, 0, 0},
    };
    for (const Case& c : cases) {
        CZNTUserIcon icon(c.kind);
        // Keeps the addresses for comparison only; the icon owns the pictures, so nothing is
        // deleted through this map.
        std::map<int, CZNTUserDIB*> pictures;
        for (int s : c.held) {
            pictures[s] = pictureOf(s + 1);
            icon.mfb_SetStateDIB(pictures[s], s);
        }
        const CZNTUserDIB* want = c.given < 0 ? nullptr : pictures[c.given];
        EXPECT_EQ(icon.mfpC_GetPicture(c.asked), want) << "kind " << c.kind << " asked " << c.asked;
        // The image must follow the same choice as the pointer, and is null exactly when no
        // picture is found.
        EXPECT_EQ(icon.mfC_GetImage(c.asked).isNull(), want == nullptr);
    }
}

TEST(UserIcon, AStateKeepsItsOwnPictureAndFreesAReplacedOne)
{
    kal::testfakes::ScriptedMessages messages;
    CZNTUserIcon icon(0);
    CZNTUserDIB* first = pictureOf(1);
    icon.mfb_SetStateDIB(first, 0);
    icon.mfb_SetStateDIB(first, 0); // the same picture again: kept
    EXPECT_EQ(icon.mfpC_GetStateDIB(0), first);
    // Reading through the pointer touches the picture again, so a sanitizer build would catch it
    // if setting it twice had freed it.
    EXPECT_EQ(icon.mfpC_GetStateDIB(0)->mfs_GetHeader().width, 24);
    icon.mfb_SetStateDIB(pictureOf(2), 0); // the first is freed (sanitizer builds see a leak or a double free)
    EXPECT_EQ(icon.mfi_GetStateCount(), 1);
    EXPECT_TRUE(icon.mfb_RemoveState(0));
    // Removing a state that is already empty also counts as success.
    EXPECT_TRUE(icon.mfb_RemoveState(0));
    EXPECT_FALSE(icon.mfb_HasAnyPicture());
}

TEST(UserIcon, IconsTravelInTheSharedDataAndAReplacedIconIsFreed)
{
    // Comes before the map is stored or read, since loading has to build CZNTUserIcon objects
    // again, as the casts below check.
    RegisterUserFuncClasses();
    kal::testfakes::ScriptedMessages messages;
    auto* pump = new CZNTUserIcon(0);
    pump->mfb_SetStateDIB(pictureOf(3), 0);
    pump->mfb_SetStateDIB(pictureOf(4), 1);
    auto* delay = new CZNTUserIcon(2);
    delay->mfb_SetStateDIB(pictureOf(5), 2);
    CFBDDoc program;
    program.mfb_AddUserIcon("PUMP", new CZNTUserIcon(0));
    program.mfb_AddUserIcon("PUMP", pump); // the empty one is freed
    program.mfb_AddUserIcon("DELAY", delay);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
        program.mfpC_GetUserIconMap()->Serialize(ar);
    }
    // Emptying the map first means that any icon found later came from the buffer. It also frees
    // pump and delay, so neither pointer may be used after this.
    program.mfpC_GetUserIconMap()->deleteAll();

    // The buffer must be closed to change its mode; opening it again starts reading from the first
    // byte.
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Load);
    program.mfpC_GetUserIconMap()->Serialize(ar);
    auto* back = dynamic_cast<CZNTUserIcon*>(program.mfpC_GetUserIcon("PUMP"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mfi_GetKind(), 0);
    EXPECT_EQ(back->mfi_GetStateCount(), 2);
    // State 1 was given the picture with index 4, so the two states were not swapped on the way.
    EXPECT_EQ(back->mfC_GetImage(1).pixelIndex(0, 0), 4);
    auto* backDelay = dynamic_cast<CZNTUserIcon*>(program.mfpC_GetUserIcon("DELAY"));
    ASSERT_NE(backDelay, nullptr);
    // State 3 was not stored, so the picture of state 2 stands in under the rule for kind 2, and
    // its index is 5.
    EXPECT_EQ(backDelay->mfC_GetImage(3).pixelIndex(0, 0), 5);
}
