// The used memory shown while the fake controller on COM1 is monitored.
#include "controllershell.h"

#include "appstate/zntapp.h"
#include "appstate/commandids.h"
#include "online/onlineuiimpl.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

using namespace kal::app;

namespace {

class UsedMemoryMonitoring : public ControllerShell {
protected:
    void TearDown() override
    {
        CZNTOnlineUiImpl::ms_Exec = &CZNTOnlineUiImpl::mfi_Exec;
        m_PollTimer.stop();
        mfn_Act = nullptr;
        ControllerShell::TearDown();
    }
    // Every dialog the command opens gets `act`, whichever way it is run.
    void onDialogs(std::function<void(QDialog&)> act)
    {
        CZNTOnlineUiImpl::ms_Exec = [act, this](QDialog& d) {
            d.show();
            opened << d.objectName();
            mfn_Act = nullptr;
            m_PollTimer.stop();
            act(d);
            const int result = d.isVisible() ? QDialog::Rejected : d.result();
            d.hide();
            return result;
        };
        mfn_Act = act;
        mf_Poll();
    }
    // A modal dialog run by the command itself is found by polling; the
    // timer goes with the fixture.
    void mf_Poll()
    {
        if (!mb_PollConnected) {
            mb_PollConnected = true;
            m_PollTimer.setInterval(5);
            QObject::connect(&m_PollTimer, &QTimer::timeout, [this] {
                auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!mfn_Act || !d)
                    return;
                opened << d->objectName();
                auto act = mfn_Act;
                mfn_Act = nullptr;
                m_PollTimer.stop();
                act(*d);
                if (d->isVisible())
                    d->reject();
            });
        }
        m_PollTimer.start();
    }
    QTimer m_PollTimer;
    bool mb_PollConnected = false;
    QStringList opened;
    std::function<void(QDialog&)> mfn_Act;
};

} // namespace

// While the used memory is shown the monitoring asks the controller
// nothing; afterwards it goes on.
TEST_F(UsedMemoryMonitoring, UsedMemoryHoldsTheMonitoringWhileItWorks)
{
    action(cmd::MonitoringStart)->trigger();
    ASSERT_TRUE(RunStateOf(shell).mfb_IsMonitoring());
    long before = controller->bytesReceived();
    ASSERT_TRUE(waitFor([&] { return controller->bytesReceived() > before; })) << "monitoring asks";
    long during = -1;
    bool shown = false;
    onDialogs([&](QDialog&) {
        shown = true;
        // A pass on the line takes a few milliseconds; give the thread
        // time for several before looking.
        const long start = controller->bytesReceived();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 400)
            QApplication::processEvents();
        during = controller->bytesReceived() - start;
    });
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::OptUsedMemory);
    EXPECT_TRUE(shown) << "the used memory was shown";
    EXPECT_EQ(during, 0);
    before = controller->bytesReceived();
    EXPECT_TRUE(waitFor([&] { return controller->bytesReceived() > before; })) << "monitoring goes on";
    EXPECT_TRUE(RunStateOf(shell).mfb_IsMonitoring());
    action(cmd::MonitoringStop)->trigger();
    waitFor([&] { return RunStateOf(shell).mfb_IsEditMode(); });
}

