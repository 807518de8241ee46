// A noisy line: every transaction ends, with the right data or a link error.
#include "linktestsupport.h"

#include "appstate/zntapp.h"
#include "linkbox/linkbox.h"
#include "linkbox/linkerrors.h"

#include <chrono>
#include <future>
#include <set>

using namespace kal::link;

TEST_F(LinkTest, NoisyLineNeverHangsAndNeverGivesWrongData)
{
    for (int i = 0; i < 20; ++i)
        controller->setWord(40 + i, 3000 + 7 * i);
    controller->setByteErrorRate(0.01, 7);

    CLinkbox link;
    link.mf_SetControllerType(3);
    ASSERT_EQ(link.Open(QStringLiteral("com1")), 0);
    const std::set<int> linkErrors = {LinkNoResponse, LinkSendFailed, LinkParityError, LinkOverrunError,
                                      LinkFramingError, LinkBadReply, LinkReplyBroken, LinkRefused,
                                      LinkSumError};
    tagPLCDev words[20];
    for (int i = 0; i < 20; ++i)
        words[i] = {'R', 40 + i};

    int succeeded = 0;
    for (int round = 0; round < 80; ++round) {
        auto work = std::async(std::launch::async, [&] {
            if (round % 2 == 0) {
                int values[20] = {};
                const int result = link.GetWordDevices(words, values, 20);
                if (result == 0) {
                    for (int i = 0; i < 20; ++i)
                        EXPECT_EQ(values[i], 3000 + 7 * i) << "round " << round;
                }
                return result;
            }
            const tagPLCDev marker{'M', 1 + round % 8};
            const std::uint8_t on = std::uint8_t(round & 2);
            return link.SetBitDevices(&marker, &on, 1);
        });
        // Three attempts within their time limits; far less than this.
        ASSERT_EQ(work.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "round " << round;
        const int result = work.get();
        if (result == 0) {
            ++succeeded;
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(linkErrors.count(link.GetCommError())) << link.GetCommError();
            link.ClearCommError();
        }
    }
    EXPECT_GT(succeeded, 40);
    EXPECT_EQ(link.Close(), 0);
}

TEST_F(LinkTest, AReplyAfterTheTimeOutIsNeverTakenForTheNextRequest)
{
    controller->setWord(33, 1111);
    controller->setWord(34, 2222);
    CLinkbox link;
    link.mf_SetControllerType(3);
    ASSERT_EQ(link.Open(QStringLiteral("com1")), 0);
    const int ackTimeout = shortLinkTimings().ackTimeout;
    // The controller holds its answer; the link's clock passes the limit by
    // a little, by half the limit and by nearly the limit again (a controller
    // answers within twice the limit). The answer goes out once the link has
    // given up, before the next request.
    for (const int late : {ackTimeout + 60, ackTimeout + 150, ackTimeout + 250}) {
        SCOPED_TRACE(late);
        controller->holdAnswers();
        controller->queueFault(FakeController::Fault::Held);
        const int seen = controller->lineFrameCount();
        const tagPLCDev r33{'R', 33}, r34{'R', 34};
        auto first = std::async(std::launch::async, [&] {
            int value = 0;
            return link.GetWordDevices(&r33, &value, 1);
        });
        ASSERT_TRUE(controller->waitForFrames(seen + 1));
        // The limit starts once the link saw the frame leave, which a starved
        // link thread may do after the controller took it. From then on it
        // reads its clock at least once on its way into the wait for the
        // answer and on every turn of that wait: after four reads it surely
        // waits, and the clock moves once. Moving it again after the link
        // gave up would make the answer later than any controller's, which
        // the link no longer waits out.
        ASSERT_TRUE(waitForClockReads(clockReads() + 4));
        skipLinkClock(std::uint64_t(late));
        ASSERT_EQ(first.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        ASSERT_EQ(first.get(), -1);
        EXPECT_EQ(link.GetCommError(), LinkNoResponse);
        link.ClearCommError();
        controller->releaseAnswers();
        // The next read of the same kind and length gets its own value.
        int value = 0;
        const int result = link.GetWordDevices(&r34, &value, 1);
        EXPECT_EQ(result, 0) << link.GetCommError();
        if (result == 0) {
            EXPECT_EQ(value, 2222);
        }
        link.ClearCommError();
    }
    EXPECT_EQ(link.Close(), 0);
}
