/*
 * Checks the stored program settings, the date order and the list of recent files. A SettingsStore
 * brings its writes to the file when it goes out of scope; inside a SettingsBatch that waits until
 * the thread's outermost batch ends. The tests share one settings file, so they remove values or
 * stamp them afresh rather than rely on what an earlier test or run left there.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <thread>

#include "platform/recentfiles.h"
#include "platform/settings.h"
#include "platform/settingsnames.h"

using namespace kal::platform;

TEST(SettingsStore, ValuesRoundTripAndFailedReadsKeepTheDefault)
{
    {
        SettingsStore reg;
        EXPECT_TRUE(reg.WriteInt("HorzSpace", 12));
        EXPECT_TRUE(reg.WriteString("FontName", QStringLiteral("Times New Roman CYR")));
        // Comma, quote, = and brackets can have a meaning of their own in a settings file, so
        // these values come back whole only if they are written with care for that.
        EXPECT_TRUE(reg.WriteString("CommPort", QStringLiteral("COM10, x")));
        EXPECT_TRUE(reg.WriteString("DirectedName", QStringLiteral("Насос \"=[x]")));
    }
    SettingsStore reg;
    quint32 space = 8;
    EXPECT_TRUE(reg.ReadInt("HorzSpace", space));
    EXPECT_EQ(space, 12u);

    QString font = QStringLiteral("default");
    EXPECT_TRUE(reg.ReadString(settings::FontName, font, settings::FontNameBuffer)); // 19 characters fit 20
    EXPECT_EQ(font, QStringLiteral("Times New Roman CYR"));
    font = QStringLiteral("default");
    // The 19 characters need 20 with the terminating zero. Where ReadProfileString would cut the
    // text, this read fails and leaves font alone.
    EXPECT_FALSE(reg.ReadString("FontName", font, 19)); // too long counts as missing
    EXPECT_EQ(font, QStringLiteral("default"));

    QString port;
    EXPECT_TRUE(reg.ReadString("CommPort", port, 100));
    EXPECT_EQ(port, QStringLiteral("COM10, x"));

    QString name;
    EXPECT_TRUE(reg.ReadString("DirectedName", name, 21));
    EXPECT_EQ(name, QStringLiteral("Насос \"=[x]"));

    int missing = 3;
    EXPECT_FALSE(reg.ReadInt("NoSuchValue", missing));
    EXPECT_EQ(missing, 3);
    quint32 notANumber = 5;
    // A value that is present but not a number counts as a failed read.
    EXPECT_FALSE(reg.ReadInt("FontName", notANumber));
    EXPECT_EQ(notANumber, 5u);
    // Other tests of this binary store these; gone, they read as the default.
    reg.Remove("VertSpace");
    reg.Remove("TelephoneNumber");
    EXPECT_EQ(reg.intOr("VertSpace", 8), 8u);
    EXPECT_EQ(reg.stringOr("TelephoneNumber", QString(), 31), QString());

    EXPECT_TRUE(QFile::exists(settingsFilePath()));
    EXPECT_TRUE(settingsFilePath().contains("Morvik"));
}

TEST(SettingsStore, DateFormatFollowsTheShortDateOrder)
{
    // The part that comes first decides: year gives 0, day 1 and month 2. An empty pattern falls
    // back to 1.
    EXPECT_EQ(DateFormatOfPattern("dd.MM.yyyy"), 1);
    EXPECT_EQ(DateFormatOfPattern("yyyy-MM-dd"), 0);
    EXPECT_EQ(DateFormatOfPattern("M/d/yy"), 2);
    EXPECT_EQ(DateFormatOfPattern(""), 1);
    // Depends on the machine the test runs on, so just the range is checked.
    const int d = DefaultDateFormat();
    EXPECT_TRUE(d >= 0 && d <= 2);
}

TEST(RecentFileList, NewestFirstNoDuplicatesAtMostEight)
{
    RecentFileList list;
    for (int i = 1; i <= 9; ++i)
        list.Add(QStringLiteral("/p/f%1.kal").arg(i));
    // The ninth addition pushes out f1, the oldest.
    EXPECT_EQ(list.count(), 8);
    EXPECT_EQ(list.at(0), "/p/f9.kal");
    EXPECT_EQ(list.at(7), "/p/f2.kal");
    // A path already in the list moves to the front instead of being entered twice.
    list.Add("/p/f5.kal");
    EXPECT_EQ(list.at(0), "/p/f5.kal");
    EXPECT_EQ(list.count(), 8);
    // Takes a position, not a path: index 1 is f9 here, since f5 has moved ahead of it.
    list.Remove(1);
    list.Save();

    RecentFileList again;
    again.Load();
    EXPECT_EQ(again.files(), list.files());
    EXPECT_EQ(again.count(), 7);
}

namespace {
QByteArray settingsFileBytes()
{
    QFile f(settingsFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The file is written once per store, or once per batch however many stores
// write meanwhile; stores inside a batch read what the batch holds.
TEST(SettingsStore, WritesReachTheFileOncePerStoreOrBatch)
{
    // Values no earlier run left in the file.
    const quint32 stamp = quint32(QDateTime::currentMSecsSinceEpoch() % 1000000000);
    // Reads the raw bytes of the file, because a store inside the batch would also show values not
    // yet written.
    auto inFile = [](const char* name, quint32 value) {
        return settingsFileBytes().contains(QByteArray(name) + '=' + QByteArray::number(value));
    };
    {
        SettingsStore store;
        store.WriteInt("HorzSpace", stamp);
        store.WriteInt("VertSpace", stamp + 1);
    }
    EXPECT_TRUE(inFile("HorzSpace", stamp));
    EXPECT_TRUE(inFile("VertSpace", stamp + 1));
    {
        SettingsBatch batch;
        {
            // Neither the end of the temporary store nor that of the inner batch writes the file
            // while the outer batch is open.
            SettingsBatch inner;
            SettingsStore().WriteInt("HorzSpace", stamp + 2);
        }
        SettingsStore().WriteInt("VertSpace", stamp + 3);
        EXPECT_FALSE(inFile("HorzSpace", stamp + 2));
        EXPECT_EQ(SettingsStore().intOr("HorzSpace", 0), stamp + 2);
        // The batch is this thread's: a store on another thread neither
        // shares its values nor waits for it.
        std::thread([&] { SettingsStore().WriteInt("FontSize", stamp + 4); }).join();
        // The join guarantees that the other thread's store has ended, so its value is in the file
        // while this batch still holds back its own.
        EXPECT_TRUE(inFile("FontSize", stamp + 4));
    }
    EXPECT_TRUE(inFile("HorzSpace", stamp + 2));
    EXPECT_TRUE(inFile("VertSpace", stamp + 3));
}
