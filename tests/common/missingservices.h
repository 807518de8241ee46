#pragma once
// In tests, reaching for a service the test did not install is a fault: the
// test binaries fail the running test. A test that checks what happens
// without a service records the reports instead.
#include "platform/missingservice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline void FailOnMissingService()
{
    kal::platform::setMissingServiceHandler(
        [](const char* service) { ADD_FAILURE() << "service not installed: " << service; });
}

// The services reported missing while the recorder lives.
class MissingServiceRecorder {
public:
    MissingServiceRecorder()
    {
        kal::platform::setMissingServiceHandler([this](const char* service) { missing.emplace_back(service); });
    }
    ~MissingServiceRecorder() { FailOnMissingService(); }
    MissingServiceRecorder(const MissingServiceRecorder&) = delete;
    MissingServiceRecorder& operator=(const MissingServiceRecorder&) = delete;

    std::vector<std::string> missing;
};
