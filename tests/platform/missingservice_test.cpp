// A service the application has not installed: the program tells the user
// once per service, a test handler hears every report.
#include "common/missingservices.h"
#include "common/scriptedmessages.h"
#include "platform/missingservice.h"

#include <gtest/gtest.h>

using kal::platform::RequireService;

TEST(MissingService, TheProgramSaysTheFunctionIsNotAvailableOncePerService)
{
    kal::testfakes::ScriptedMessages messages;
    // With a null handler the report takes the form of a message to the user.
    kal::platform::setMissingServiceHandler(nullptr);
    int* none = nullptr;
    EXPECT_EQ(RequireService(none, "first service"), nullptr);
    // Same name again: the pointer is still null, but no further message appears, so three calls
    // leave two ids.
    EXPECT_EQ(RequireService(none, "first service"), nullptr);
    EXPECT_EQ(RequireService(none, "second service"), nullptr);
    // Stands before the ASSERT, which leaves the test on failure and would skip a call placed
    // after it.
    FailOnMissingService();
    ASSERT_EQ(messages.ids(), (QList<unsigned>{kal::platform::kFunctionNotAvailableMessage,
                                               kal::platform::kFunctionNotAvailableMessage}));
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Information);
    EXPECT_FALSE(messages.last().text.isEmpty());
}

TEST(MissingService, AnInstalledServiceIsReturnedAndEveryMissingOneReported)
{
    MissingServiceRecorder recorder;
    int service = 5;
    int* none = nullptr;
    EXPECT_EQ(RequireService(&service, "installed"), &service);
    RequireService(none, "absent");
    RequireService(none, "absent");
    // The recorder hears both reports of the same name, so the once-per-service limit belongs to
    // the message, not to the reporting.
    EXPECT_EQ(recorder.missing, (std::vector<std::string>{"absent", "absent"}));
}
