#include <gtest/gtest.h>

#include "platform/strings.h"

using kal::platform::LoadString;

TEST(StringTable, ProductTitleAndLineBreaks)
{
    EXPECT_EQ(LoadString(3), QStringLiteral("MORVIK KALDOR - Software"));
    // "\n" in the table is a real line break in the text.
    EXPECT_TRUE(LoadString(1004).startsWith(QStringLiteral("\nKAL\nKAL\n")));
    EXPECT_TRUE(LoadString(999999).isEmpty());
}
