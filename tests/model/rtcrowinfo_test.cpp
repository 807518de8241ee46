// The time-switch row: its stored bytes and when two rows are the same.
#include "fakes.h"

#include "model/register.h"
#include "model/rtcrowinfo.h"

#include <gtest/gtest.h>

TEST(TimeSwitchRow, StoresItsNineteenFieldsUnchecked)
{
    RegisterModelClasses();
    CZNTrtcRowInfo row;
    row.m_nRowType = 7; // no range check either way
    row.m_nOnOff = 1;
    row.m_nYear = -3;
    row.m_nMonth = 13;
    row.m_nDay = 40;
    row.m_nWeekDay = {1, 0, 1, 0, 1, 0, 1};
    row.m_nHour = 99;
    row.m_nMinute = 60;
    const QByteArray bytes = storeBytes([&](kal::platform::Archive& ar) { ar.WriteObject(&row); });
    Bytes expected;
    expected.cls("CZNTrtcRowInfo").i32(7).i32(1).i32(-3).i32(13).i32(40);
    // Seven week-day flags as set above, then five week-of-month flags the test leaves alone, so a
    // new row has them all at 1. With five values before and two after, that makes nineteen.
    for (int flag : {1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1})
        expected.i32(flag);
    expected.i32(99).i32(60);
    EXPECT_EQ(bytes.toHex(' '), expected.data.toHex(' '));
    CZNTrtcRowInfo* loaded = nullptr;
    loadBytes(bytes, [&](kal::platform::Archive& ar) { loaded = ar.ReadObjectAs<CZNTrtcRowInfo>(); });
    ASSERT_NE(loaded, nullptr);
    // The copy is checked by storing it again, since operator== passes over fields that the row
    // type does not use and would miss a loss there.
    const QByteArray again = storeBytes([&](kal::platform::Archive& ar) { ar.WriteObject(loaded); });
    EXPECT_EQ(again, bytes);
    delete loaded;
}

TEST(TimeSwitchRow, Equality)
{
    const auto weekly = [] {
        CZNTrtcRowInfo row;
        row.m_nWeekDay = {0, 1, 1, 1, 1, 1, 0};
        row.m_nHour = 7;
        return row;
    };
    const auto dated = [] {
        CZNTrtcRowInfo row;
        row.m_nRowType = 1;
        row.m_nYear = 2054, row.m_nMonth = 0, row.m_nDay = 15;
        return row;
    };
    struct Case {
        const char* name;
        CZNTrtcRowInfo a, b;
        bool equal;
    };
    // Both rows of a pair start out the same; the lines below change b by index, so the indexes
    // must follow if the order of the cases changes.
    std::vector<Case> cases{
        {"week flags of a new row against none", CZNTrtcRowInfo(), CZNTrtcRowInfo(), true},
        {"date rows with other flags", dated(), dated(), true},
        {"weekly rows with other dates", weekly(), weekly(), true},
        {"date rows on another day", dated(), dated(), false},
        {"weekly rows on another day", weekly(), weekly(), false},
        {"another action", weekly(), weekly(), false},
    };
    cases[0].b.m_nWeekOfMonth.fill(0);
    cases[0].equal = false;
    // Row type 1 goes by its date, so other flags in b leave the rows equal.
    cases[1].b.m_nWeekDay.fill(1);
    cases[1].b.m_nWeekOfMonth.fill(0);
    // A row left at the default type goes by its flags, so year and day do not count.
    cases[2].b.m_nYear = 2001;
    cases[2].b.m_nDay = 5;
    cases[3].b.m_nDay = 16;
    cases[4].b.m_nWeekDay[0] = 1;
    cases[5].b.m_nOnOff = 1;
    for (const Case& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
}
