// A message box shows the caption its message names, else the program's name.
#include "app/messagebox.h"
#include "platform/strings.h"

#include <QMessageBox>
#include <gtest/gtest.h>

#include <memory>

TEST(MessageCaption, NamedCaptionOrTheProgramsName)
{
    kal::platform::Message warning;
    warning.text = kal::platform::LoadString(24669);
    warning.captionId = 24660;
    std::unique_ptr<QMessageBox> box(kal::app::MessageBoxService::buildBox(warning));
    EXPECT_EQ(box->windowTitle(), "WARNING");
    warning.captionId = 0;
    box.reset(kal::app::MessageBoxService::buildBox(warning));
    EXPECT_EQ(box->windowTitle(), kal::platform::messageCaption());
}
