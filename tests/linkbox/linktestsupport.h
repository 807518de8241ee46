#pragma once
// Shared set-up of the link tests: a fake controller on COM1 and short time
// limits, restored afterwards.
#include "fakecontroller.h"

#include "linkbox/portmap.h"
#include "linkbox/seriallink.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller = std::make_unique<FakeController>();
        const QString path = controller->devicePath();
        kal::link::SetPortSettingLookup([path](const QString& key) {
            return key == QLatin1String("Ports/COM1") ? path : QString();
        });
        kal::link::LinkSetTimings(shortTimings());
    }

    void TearDown() override
    {
        kal::link::LinkDetach();
        kal::link::LinkSetTimings(kal::link::LinkDefaultTimings());
        kal::link::SetPortSettingLookup({});
        controller.reset();
    }

    static kal::link::LinkTimings shortTimings()
    {
        kal::link::LinkTimings t;
        t.ackTimeout = 300;
        t.modemAckTimeout = 600;
        t.bodyTimeout = 600;
        t.breakOffTimeout = 150;
        t.sendTimeout = 500;
        t.repeatWindow = 400;
        t.purgeQuiet = 100;
        t.attemptPause = 20;
        return t;
    }

    // Payloads the controller received, by command byte.
    std::vector<QByteArray> framesOf(char command) const
    {
        std::vector<QByteArray> found;
        for (const QByteArray& f : controller->frames())
            if (f[0] == command)
                found.push_back(f);
        return found;
    }

    std::unique_ptr<FakeController> controller;
};
