/*
 * Checks how paths are built below the base folder and how names from outside are held inside a
 * given one. Backslashes count as separators, fixed folder names are put in lower case while file
 * names keep theirs, and a refused name gives an empty path that callers have to test for.
 * KAL_HOME must be set and name a place where folders can be created.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "platform/codepage.h"
#include "platform/paths.h"

using namespace kal::platform;

TEST(Paths, BaseFolderIsKalHomeAndFoldersAreLowerCase)
{
    const QString home = qEnvironmentVariable("KAL_HOME");
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(baseDir(), home);
    EXPECT_EQ(folderPath(u"Library\\UserFunc"), home + "/library/userfunc");
    EXPECT_EQ(userFuncDir(), home + "/library/userfunc");
    EXPECT_EQ(bitmapDir(), home + "/library/bitmap");
    EXPECT_EQ(imageDir(), home + "/library/image");
    EXPECT_EQ(relDir(), home + "/rel");
    EXPECT_EQ(progDir(), home + "/prog");
    EXPECT_TRUE(folderPath(u"..\\etc").isEmpty());

    ASSERT_TRUE(createStandardFolders());
    for (const QString& dir : {userFuncDir(), bitmapDir(), imageDir(), relDir(), progDir()})
        EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();
}

TEST(Paths, NamesFromOutsideCannotLeaveTheirFolder)
{
    // Only the text of the path matters here; the folder need not exist.
    const QString folder = QStringLiteral("/data/lib");
    // A null expected is filled in from the name itself, placed unchanged behind the folder.
    struct Case { const char16_t* name; const char* expected; };
    const Case cases[] = {
        {u"Pump.ruf", "/data/lib/Pump.ruf"},
        {u"sub\\Pump_ON.bmp", "/data/lib/sub/Pump_ON.bmp"},
        {u"Насос.ruf", nullptr},
        {u"..", ""},
        {u"../x", ""},
        {u"a\\..\\..\\x", ""},
        {u"/etc/passwd", ""},
        {u"\\x", ""},
        {u"C:\\x", ""},
        {u"a//b", ""},
        {u"", ""},
        {u"bad\nname", ""},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        const QString expected = c.expected ? QString::fromUtf8(c.expected) : folder + "/" + name;
        EXPECT_EQ(pathInside(folder, name), expected) << name.toStdString();
    }
    EXPECT_TRUE(isPlainFileName(u"Modem.ini"));
    EXPECT_FALSE(isPlainFileName(u"a/b"));
    EXPECT_FALSE(isPlainFileName(u".."));
    EXPECT_EQ(baseFile(u"GSM.ini"), baseDir() + "/GSM.ini");
    EXPECT_TRUE(baseFile(u"../GSM.ini").isEmpty());
}

TEST(Paths, StoredNamesAreDecodedFromCodePage1251AndStayInTheirFolder)
{
    const QString folder = QStringLiteral("/data/lib");
    // Stored names are bytes in code page 1251, so the test encodes the name first and expects the
    // same letters back.
    const QByteArray cyrillic = kal::platform::toCp1251(u"Насос_ON.bmp");
    EXPECT_EQ(storedNameFile(folder, cyrillic), QString::fromUtf8("/data/lib/Насос_ON.bmp"));
    EXPECT_EQ(storedNameFile(folder, "PUMP 1.kal"), QStringLiteral("/data/lib/PUMP 1.kal"));
    // Stricter than pathInside, which accepts a name such as sub\Pump_ON.bmp: a stored name may
    // hold no separator of either kind.
    for (const QByteArray& bad : {QByteArray("../x_ON.bmp"), QByteArray("sub/x.kal"), QByteArray("a\\b.kal"),
                                  QByteArray(".."), QByteArray()})
        EXPECT_TRUE(storedNameFile(folder, bad).isEmpty()) << bad.constData();
}
