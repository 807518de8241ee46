// The controller access object before a write or a clear: a running
// controller is refused, one being edited is stopped only when the user agrees.
#include "onlinefixture.h"

#include "online/plcaccess.h"

using kal::platform::IdNo;
using kal::platform::IdYes;

namespace {

class ControllerAccessTest : public OnlineTest {
protected:
    void setRunState(int r8) { controller->setWord(8, r8); }
    // The run/stop commands the controller received, by their argument.
    std::vector<int> runStopSent() const
    {
        std::vector<int> sent;
        for (const QByteArray& f : controller->frames())
            if (f.size() >= 2 && f[0] == char(0x14))
                sent.push_back(f[1]);
        return sent;
    }
};

} // namespace

TEST_F(ControllerAccessTest, WriteAndClearRefuseARunningController)
{
    struct Case {
        int forWrite;
        int state;
        int answer;
        bool result;
        unsigned message;
        std::vector<int> sent;
    } cases[] = {
        {1, 0, 0, true, 0, {}},
        {1, 2, 0, false, 13201, {}},
        {0, 2, 0, false, 13186, {}},
        {1, 1, IdYes, true, 13261, {0}},
        {0, 1, IdNo, false, 13261, {}},
    };
    for (const Case& c : cases) {
        messages.clear();
        controller->clearLog();
        setRunState(c.state);
        if (c.answer)
            messages.answer(c.answer);
        CZNTPLCAccess access(QStringLiteral("COM1"), &ui, 0);
        EXPECT_EQ(access.mfb_CheckRunState(c.forWrite), c.result) << c.forWrite << "/" << c.state;
        EXPECT_EQ(runStopSent(), c.sent) << c.forWrite << "/" << c.state;
        if (c.message) {
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.last().stringId, c.message);
        } else {
            EXPECT_TRUE(messages.shown().empty());
        }
    }
}

