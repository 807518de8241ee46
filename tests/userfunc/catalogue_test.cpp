// The library catalogue and the export catalogue as one class.
#include <gtest/gtest.h>

#include "platform/profile.h"
#include "userfunc/catalogue.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

void touch(const QString& path)
{
    QFile f(path);
    // The file stays empty: the lookups below succeed without any content in it. A failed
    // assertion leaves only this helper, not the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(UFCatalogue, EntriesAreWrittenInOneReplaceInTheGivenOrder)
{
    QTemporaryDir dir;
    CZNTUFCatalogue cat(CZNTUFCatalogue::Library, dir.path());
    EXPECT_EQ(cat.mfi_GetCount(), 0);
    // Keys are given without a number and the entry number is appended, so "Version" for entry 1
    // is stored as "Version1".
    ASSERT_TRUE(cat.mfb_WriteEntry(1, {{"Controller Type", "0"}, {"Version", "350"}, {"", "1"}, {"Button", "Pump"},
                                       {"InputPin", "3"}, {"BitmapOff", "NULL"}}));
    EXPECT_EQ(cat.mfi_GetCount(), 1);
    QFile f(dir.path() + "/UserFunc.inf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Comparing the raw bytes also fixes the CRLF line ends and the key order, which reading
    // single keys would not show.
    EXPECT_EQ(f.readAll(), QByteArray("[Button Info]\r\nController Type1=0\r\nVersion1=350\r\nButton Count=1\r\n"
                                      "Button1=Pump\r\nInputPin1=3\r\nBitmapOff1=NULL\r\n"));
}

TEST(UFCatalogue, LookupsAreExactAndNeedTheFunctionFile)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/UserFunc.inf";
    const QByteArray longName(150, 'L');
    // "pump" and "Pump" differ only in case, and only entries 2 and 4 get a function file.
    kal::platform::WriteProfileStrings(file, "Button Info",
                                       {{"Button Count", "5"}, {"Button1", "pump"}, {"Button2", "Pump"},
                                        {"Controller Type2", "1"}, {"Button3", "../x"}, {"Button4", longName},
                                        {"Button5", "Valve"}, {"Controller Type5", "0"}});
    touch(dir.path() + "/Pump.ruf");
    touch(dir.path() + "/" + QString::fromLatin1(longName) + ".ruf");
    CZNTUFCatalogue cat(CZNTUFCatalogue::Library, dir.path());
    EXPECT_EQ(cat.mfi_GetIndex("Pump"), 2); // case counts
    // Entries count from 1, so 0 means not found.
    EXPECT_EQ(cat.mfi_GetIndex("PUMP"), 0);
    EXPECT_EQ(cat.mfi_GetIndex("../x"), 0); // never a file of the library
    EXPECT_EQ(cat.mfi_GetIndex(longName), 4); // read whole
    EXPECT_EQ(cat.mfi_GetType("Pump", dir.path()), 1);
    // Entry 5 does list type 0, yet the answer is -1.
    EXPECT_EQ(cat.mfi_GetType("Valve", dir.path()), -1); // no function file
    EXPECT_TRUE(cat.mfb_IsRegistered(longName));
    EXPECT_TRUE(CZNTUFCatalogue::mfs_RufFile(dir.path(), "a/b").isEmpty());

    // The same folder holds a library catalogue of five entries, and the export catalogue still
    // counts none.
    CZNTUFCatalogue empty(CZNTUFCatalogue::Export, dir.path());
    EXPECT_EQ(empty.mfi_GetCount(), 0);
    EXPECT_EQ(empty.mfi_GetIndex("Pump"), 0);
}
