#pragma once
// A controller of the first series on COM1 (the fake controller behind a
// pseudo-terminal), the scripted message service and scripted dialogs.
#include "../linkbox/linktestsupport.h"
#include "common/scriptedmessages.h"

#include "appstate/zntapp.h"
#include "linkbox/linkbox.h"
#include "linkbox/linkencoder.h"
#include "linkbox/plcdiagnosis.h"
#include "linkbox/portmap.h"
#include "linkbox/seriallink.h"
#include "model/doc.h"
#include "model/programfile.h"
#include "storedblockclasses.h"
#include "online/onlineui.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <QDir>

#include <deque>
#include <memory>

class ScriptedOnlineUi : public CZNTOnlineUi {
public:
    // Passwords to enter, in order; an empty queue cancels.
    std::deque<unsigned> passwords;
    int passwordAsks = 0;
    bool optionsOk = true;
    int relocation = 1, start = 0;
    int optionAsks = 0;
    int passwordSeries = -1;  // the series the last password was asked for
    int diagnosisSeries = -1; // the series the diagnosis was laid out for
    int lastProgress = -1;
    bool writeFlagSeen = false; // the word inputs' write flag, as the sending found it
    const CZNTDoc* writtenProgram = nullptr; // whose write flag the sending looks at

    bool mfb_AskPassword(int, int series, unsigned& password) override
    {
        ++passwordAsks;
        passwordSeries = series;
        if (passwords.empty())
            return false;
        password = passwords.front();
        passwords.pop_front();
        return true;
    }
    bool mfb_AskWriteOptions(int& r, int& s) override
    {
        ++optionAsks;
        r = relocation;
        s = start;
        return optionsOk;
    }
    void mf_Progress(int done, int total) override
    {
        lastProgress = done * 100 / total;
        writeFlagSeen = writtenProgram && writtenProgram->mfr_ProgramData().mb_ProgramWritten.load() != 0;
    }
    void mf_ShowDiagnosis(const CPLCDiagnosis& d, int gsmStatus, int series) override
    {
        ++diagnosisShown;
        diagnosisSeries = series;
        diagnosis = d;
        diagnosisGsmStatus = gsmStatus;
    }
    int diagnosisShown = 0;
    CPLCDiagnosis diagnosis;
    int diagnosisGsmStatus = -1;
};

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kal::link::LinkSetTimings(shortLinkTimings());
        newController();
        CLinkbox::mui_PLCPassword = 0xFFFF;
        theApp().mb_ProgramOpen = 0;
        controller->setStoppedFirstSeries();
    }
    void TearDown() override
    {
        CLinkbox::mui_PLCPassword = 0xFFFF;
        kal::link::LinkDetach();
        kal::link::LinkSetTickSource({});
        kal::link::LinkSetTimings(kal::link::LinkDefaultTimings());
        kal::link::SetPortSettingLookup({});
        controller.reset();
    }
    // A new controller on COM1, the link's clock its line's; only while no
    // link is open (the old controller's clock goes with it).
    void newController()
    {
        kal::link::LinkSetTickSource({});
        controller = std::make_unique<FakeController>();
        routeCom1To(controller->devicePath());
        timeLinkOnLineOf(*controller);
    }

    void setPassword(int value)
    {
        controller->setMemory(kal::link::HEADER_PASSWORD, QByteArray(1, char(value & 0xFF)) + char(value >> 8));
    }
    int runCommands() const
    {
        int n = 0;
        for (const QByteArray& f : controller->frames())
            n += f.size() > 0 && f[0] == char(0x14);
        return n;
    }

    std::unique_ptr<FakeController> controller;
    kal::testfakes::ScriptedMessages messages;
    ScriptedOnlineUi ui;
};

// A new program open in the window, as the online commands find it, and no
// relocation copies left by an earlier test. As in the program, stored
// blocks are known by their class names (a relocation block map is read).
class OpenProgramTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        RegisterStoredBlockClasses();
        QDir(kal::platform::relDir()).removeRecursively();
        program = CZNTProgramFile::mfC_NewProgram();
        ASSERT_TRUE(program);
        theApp().mb_ProgramOpen = 1;
    }
    void TearDown() override
    {
        program.mf_Close();
        OnlineTest::TearDown();
    }

    CZNTProgram program;
};
