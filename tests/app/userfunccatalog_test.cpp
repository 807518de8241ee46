// Reading the user-function catalogue: present entries, command ids, the
// first series' filter, pictures and the first visible entry after a load.
#include "app/userfunccatalog.h"
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kal::app;
using kal::platform::WriteProfileString;

namespace {

// Each test gets a temporary folder of its own, removed with the fixture, holding a library folder
// and a picture folder. Tests fill them with entry, count and touch, then read the catalogue from
// there.
class Catalog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ufDir = dir.path() + "/userfunc";
        bmpDir = dir.path() + "/bitmap";
        QDir().mkpath(ufDir);
        QDir().mkpath(bmpDir);
    }
    // Writes the four keys of button n, and with withRuf also the .ruf file that makes the
    // function present. The button count is not touched, so count must be called too. The default
    // picture name "x" has no file behind it.
    void entry(int n, const QByteArray& name, bool withRuf, int controllerType = 0,
               const QByteArray& off = "x", const QByteArray& on = "x")
    {
        const QString inf = ufDir + "/UserFunc.inf";
        WriteProfileString(inf, "Button Info", "Button" + QByteArray::number(n), name);
        WriteProfileString(inf, "Button Info", "BitmapOff" + QByteArray::number(n), off);
        WriteProfileString(inf, "Button Info", "BitmapOn" + QByteArray::number(n), on);
        WriteProfileString(inf, "Button Info", "Controller Type" + QByteArray::number(n), QByteArray::number(controllerType));
        if (withRuf)
            touch(ufDir + "/" + QString::fromLatin1(name) + ".ruf");
    }
    void count(int n) { WriteProfileString(ufDir + "/UserFunc.inf", "Button Info", "Button Count", QByteArray::number(n)); }
    static void touch(const QString& path)
    {
        // Opening for writing is enough to create an empty file. The folder must exist already,
        // which SetUp sees to.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    QString ufDir, bmpDir;
};

TEST_F(Catalog, ACountBeyondTheCommandIdsIsCutAndIdsNeverWrap)
{
    count(100000);
    entry(1, "PUMP", true);
    const ZNTUserFuncCatalog cat = mfs_ReadUserFuncCatalog(ufDir, bmpDir, 1);
    // Button n has the id 20500 + n, so 65535 - 20500 = 45035 entries fit and the last gets
    // 0xFFFF. One more would wrap to 0 in 16 bits.
    EXPECT_EQ(cat.mi_Count, 0xFFFF - 20500);
    ASSERT_FALSE(cat.mC_Items.empty());
    EXPECT_EQ(cat.mC_Items.back().mw_CommandId, 0xFFFF);
    EXPECT_EQ(cat.mi_PresentCount(), 1);
}

TEST_F(Catalog, AMissingFunctionStillUsesUpItsCommandId)
{
    count(3);
    entry(1, "PUMP", true);
    entry(2, "FAN", false);
    entry(3, "MIX", true);
    const ZNTUserFuncCatalog cat = mfs_ReadUserFuncCatalog(ufDir, bmpDir, 1);
    const auto present = cat.mfC_Present();
    ASSERT_EQ(present.size(), 2u);
    // Ids follow the button number here: FAN has no .ruf file, but 20502 stays reserved for it and
    // MIX keeps 20503.
    EXPECT_EQ(present[0]->mw_CommandId, 20501);
    EXPECT_EQ(present[1]->mw_CommandId, 20503);
    EXPECT_EQ(cat.mi_PresentCount(), 2);
}

TEST_F(Catalog, TheFirstSeriesTakesOnlyItsOwnEntriesWithConsecutiveIds)
{
    count(4);
    entry(1, "A1", true, 1);
    entry(2, "A2", true, 0);
    entry(3, "A3", true, 3);
    entry(4, "A4", true, 0);
    const ZNTUserFuncCatalog cat = mfs_ReadUserFuncCatalog(ufDir, bmpDir, 0);
    // With 0 as the last argument only entries of controller type 0 are taken, and ids count the
    // taken ones: A2 is button 2 but gets 20501, A4 gets 20502. With 1, all four entries are
    // present.
    ASSERT_EQ(cat.mi_Processed, 2);
    EXPECT_EQ(cat.mC_Items[0].mC_Name, QByteArray("A2"));
    EXPECT_EQ(cat.mC_Items[0].mw_CommandId, 20501);
    EXPECT_EQ(cat.mC_Items[1].mw_CommandId, 20502);
    EXPECT_EQ(mfs_ReadUserFuncCatalog(ufDir, bmpDir, 1).mi_PresentCount(), 4);
}

TEST_F(Catalog, PicturesOfNullOrMissingFilesAreLeftOut)
{
    count(1);
    entry(1, "PUMP", true, 0, "PUMP_OFF", "NULL");
    touch(bmpDir + "/PUMP_OFF.bmp");
    // This file exists although the entry says "NULL", so the empty mC_OnFile below comes from the
    // name and not from a missing picture.
    touch(bmpDir + "/PUMP_ON.bmp");
    const ZNTUserFuncCatalog cat = mfs_ReadUserFuncCatalog(ufDir, bmpDir, 1);
    ASSERT_EQ(cat.mC_Items.size(), 1u);
    EXPECT_EQ(cat.mC_Items[0].mC_OffFile, bmpDir + "/PUMP_OFF.bmp");
    EXPECT_TRUE(cat.mC_Items[0].mC_OnFile.isEmpty());
}

TEST_F(Catalog, NamesThatWouldLeaveTheLibraryFolderCountAsMissing)
{
    count(2);
    // From the library folder this name leads to outside.ruf one level up, which the next line
    // creates. A mere check that the file exists would accept it.
    entry(1, "../outside", false);
    touch(dir.path() + "/outside.ruf");
    entry(2, "", false);
    const ZNTUserFuncCatalog cat = mfs_ReadUserFuncCatalog(ufDir, bmpDir, 1);
    EXPECT_EQ(cat.mi_PresentCount(), 0);
    EXPECT_EQ(cat.mi_Missing, 2);
}

TEST_F(Catalog, AMissingCatalogueIsAnEmptyPalette)
{
    const ZNTUserFuncCatalog cat = mfs_ReadUserFuncCatalog(ufDir + "/none", bmpDir, 1);
    EXPECT_EQ(cat.mi_Count, 0);
    EXPECT_TRUE(cat.mC_Items.empty());
}

TEST(UserFuncFirst, LastPageAfterARegistration)
{
    struct Case { int n; bool toEnd; int first; };
    // The expected values match n - 6 rounded down to an even number, but not below 0: 13 gives 7
    // and so 6, 9 gives 3 and so 2, 3 gives 0. Without toEnd, 12 entries start at 0.
    for (const Case& c : {Case{12, true, 6}, Case{13, true, 6}, Case{14, true, 8}, Case{9, true, 2},
                          Case{12, false, 0}, Case{3, true, 0}, Case{7, true, 0}})
        EXPECT_EQ(mfi_UserFuncFirstAfterLoad(c.n, c.toEnd), c.first) << c.n << " " << c.toEnd;
}

} // namespace
