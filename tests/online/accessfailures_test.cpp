// The controller access object when the link fails halfway through an
// operation, and a clear the controller refuses.
#include "onlinefixture.h"

#include "online/plcaccess.h"
#include "online/relfileinfo.h"

#include <QFile>

#include <functional>

namespace {

// A scripted user who may change the controller while the password dialog is open.
class AccessFailuresUi : public ScriptedOnlineUi {
public:
    std::function<void()> whilePasswordAsked;
    bool mfb_AskPassword(int mode, int series, unsigned& password) override
    {
        if (whilePasswordAsked)
            whilePasswordAsked();
        return ScriptedOnlineUi::mfb_AskPassword(mode, series, password);
    }
};

class AccessFailures : public OnlineTest {
protected:
    void setState(int state) { controller->setWord(8, state); }

    AccessFailuresUi askingUi;
};

// The relocation reference count of the program stored in the fake controller.
struct StoredProgramRef {
    QString name;
    CZNTRelFileInfo info;
    explicit StoredProgramRef(FakeController& c)
    {
        const std::uint8_t stamp[6] = {0x21, 0x12, 0x15, 0x03, 0x44, 0x07};
        c.setMemory(6, QByteArray(reinterpret_cast<const char*>(stamp), 6));
        c.setMemory(12, QByteArray("pump1", 5) + QByteArray(27, '\0'));
        name = RelocationName(stamp);
        info.mf_WriteCount(name, 2);
        QFile(info.mfC_Folder() + "/" + name).open(QIODevice::WriteOnly);
    }
    int count() const
    {
        int n = -1;
        info.mfb_ReadCount(name, n);
        return n;
    }
};
} // namespace

TEST_F(AccessFailures, ClearRefusedKeepsTheReference)
{
    StoredProgramRef ref(*controller);
    setPassword(1234);
    setState(0);
    // The controller goes into edit mode while the user types the password.
    askingUi.whilePasswordAsked = [this] { setState(1); };
    askingUi.passwords = {1234};
    CZNTPLCAccess access("COM1", &askingUi, 0);
    ASSERT_TRUE(access.mfb_IsOpened());
    EXPECT_FALSE(access.mfb_ClearPLC());
    EXPECT_EQ(messages.ids(), QList<unsigned>{13186});
    EXPECT_EQ(ref.count(), 2);
}

TEST_F(AccessFailures, LinkFailuresInTheMiddleTable)
{
    // Each failure shows one link error, gives FALSE and leaves the error cleared.
    struct Case {
        const char* name;
        bool password; // the fault comes while the password dialog is open
        std::function<bool(CZNTPLCAccess&)> op;
    };
    const Case cases[] = {
        {"run: run state after the password", true, [](CZNTPLCAccess& a) { return a.mfb_RunPLC(1); }},
        {"run: start command", false, [](CZNTPLCAccess& a) { return a.mfb_RunPLC(0); }},
        {"stop: stop command", false, [](CZNTPLCAccess& a) { return a.mfb_StopPLCChecked(0); }},
        {"write check: run state", false, [](CZNTPLCAccess& a) { return a.mfb_CheckRunState(1); }},
        {"link check", false, [](CZNTPLCAccess& a) { return a.mfb_CheckLink(); }},
        {"clear: erase after the password", true, [](CZNTPLCAccess& a) { return a.mfb_ClearPLC(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newController();
        controller->setStoppedFirstSeries();
        CLinkbox::mui_PLCPassword = 0xFFFF;
        messages.clear();
        if (c.password) {
            setPassword(1234);
            askingUi.passwords = {1234};
            askingUi.whilePasswordAsked = [this] { controller->queueFault(FakeController::Fault::Drop, 20); };
        } else {
            askingUi.whilePasswordAsked = nullptr;
        }
        CZNTPLCAccess access("COM1", &askingUi, 0);
        ASSERT_TRUE(access.mfb_IsOpened());
        if (!c.password)
            controller->queueFault(FakeController::Fault::Drop, 20);
        EXPECT_FALSE(c.op(access));
        EXPECT_EQ(messages.ids(), QList<unsigned>{13210}); // no answer
        EXPECT_EQ(access.mfpC_GetLink()->GetCommError(), 0);
    }
    askingUi.whilePasswordAsked = nullptr;
}


TEST_F(AccessFailures, ClearStopsWhenTheStoredNameCannotBeRead)
{
    StoredProgramRef ref(*controller);
    controller->setMemory(100, QByteArray("\x55\x66", 2));
    CZNTPLCAccess access("COM1", &askingUi, 0);
    ASSERT_TRUE(access.mfb_IsOpened());
    controller->queueFault(FakeController::Fault::Held); // the run state is answered
    controller->queueFault(FakeController::Fault::Drop, 20);
    EXPECT_FALSE(access.mfb_ClearPLC());
    EXPECT_EQ(messages.ids(), QList<unsigned>{13210});
    EXPECT_EQ(ref.count(), 2);
    EXPECT_EQ(controller->memory(100, 2), QByteArray("\x55\x66", 2));
}
