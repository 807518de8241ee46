// The palette-button registry's entries: their stored form, and a reload of
// the library's functions that replaces only the function entries.
#include "common/recordbytes.h"
#include "common/stateguard.h"
#include "model/accusiginfo.h"
#include "model/doc.h"

#include <gtest/gtest.h>

namespace {

TEST(ButtonRegistry, AnEntryStoresKindFlagAndName)
{
    CZNTAccUSigInfo info("Level", 0, 1);
    EXPECT_EQ(kal::test::store(info), kal::test::words({0, 1}) + kal::test::str("Level"));
    CZNTAccUSigInfo back;
    kal::test::load(back, kal::test::words({3, 1}) + kal::test::str("Pump"));
    EXPECT_EQ(back.mi_Kind, 3);
    EXPECT_EQ(back.mi_Flag, 1);
    EXPECT_EQ(back.mC_Name, QByteArray("Pump"));
    EXPECT_EQ(back.IsA(), 903u);
    CZNTAccUSigInfo fresh;
    EXPECT_EQ(fresh.mi_Kind, 0);
    EXPECT_EQ(fresh.mi_Flag, 0);
    EXPECT_TRUE(fresh.mC_Name.isEmpty());
}

} // namespace
