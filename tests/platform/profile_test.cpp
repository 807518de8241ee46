/*
 * Checks the reading and writing of ini files. Lookups ignore case, missing entries fall back to
 * the caller's default, and strings are cut to a buffer size. Writing changes the lines concerned
 * and keeps the others, and it refuses text that would break the line structure. Reads may be
 * served from an already parsed copy, which has to notice when the file changes.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/profile.h"

using namespace kal::platform;

namespace {

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content; f closes on return, so the caller's next read sees the new bytes. A
// failed ASSERT leaves this helper, not the calling test.
void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ProfileFile, MissingFileSectionOrKeyGivesTheDefault)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("UserFunc.inf");
    EXPECT_EQ(ReadProfileString(ini, "Button Info", "Button1", "NULL", 100), "NULL");
    EXPECT_EQ(ReadProfileInt(ini, "Button Info", "Button Count", 0), 0);
    put(ini, "[Other]\r\nButton Count=4\r\n");
    // The key now exists, but under [Other]; a key counts only in its own section.
    EXPECT_EQ(ReadProfileInt(ini, "Button Info", "Button Count", 7), 7);
    EXPECT_EQ(ReadProfileString(ini, "other", "Button1", "", 100), "");
    EXPECT_FALSE(QFile::exists(dir.filePath("none.ini")));
}

TEST(ProfileFile, ReadingFollowsTheProfileRules)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("RelFile.ini");
    put(ini, "; comment\n[RelocationFiles]\n  ABC.REL = 3 \r\n"
             "Quoted=\"  x  \"\nEmpty=\nText=abc\nNeg=-12z\n[Next]\nABC.REL=9\n");
    // Case differs in both names, and the blanks around the key and the value are dropped.
    EXPECT_EQ(ReadProfileInt(ini, "relocationfiles", "abc.rel", 0), 3);
    // The quotes are taken off and the blanks they enclose stay.
    EXPECT_EQ(ReadProfileString(ini, "RelocationFiles", "Quoted", "", 100), "  x  ");
    EXPECT_EQ(ReadProfileString(ini, "RelocationFiles", "Empty", "d", 100), "");
    // An empty value gives a number read its default, yet text without digits gives 0, and -12z is
    // read as far as its digits go.
    EXPECT_EQ(ReadProfileInt(ini, "RelocationFiles", "Empty", 5), 5);
    EXPECT_EQ(ReadProfileInt(ini, "RelocationFiles", "Text", 5), 0);
    EXPECT_EQ(ReadProfileInt(ini, "RelocationFiles", "Neg", 5), -12);
    EXPECT_EQ(ReadProfileInt(ini, "Next", "ABC.REL", 0), 9);
    EXPECT_EQ(ReadProfileSections(ini), (QList<QByteArray>{"RelocationFiles", "Next"}));
    EXPECT_EQ(ReadProfileKeys(ini, "RelocationFiles"),
              (QList<QByteArray>{"ABC.REL", "Quoted", "Empty", "Text", "Neg"}));
}

TEST(ProfileFile, LongValuesAreCutToTheBuffer)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("a.ini");
    ASSERT_TRUE(WriteProfileString(ini, "S", "K", "0123456789"));
    EXPECT_EQ(ReadProfileString(ini, "S", "K", "", 100), "0123456789");
    // The size includes a terminating zero: ten characters fit in 11, size 5 leaves four and size
    // 1 none.
    EXPECT_EQ(ReadProfileString(ini, "S", "K", "", 11), "0123456789");
    EXPECT_EQ(ReadProfileString(ini, "S", "K", "", 5), "0123");
    EXPECT_EQ(ReadProfileString(ini, "S", "K", "", 1), "");
    // The default is cut in the same way, to three characters for size 4.
    EXPECT_EQ(ReadProfileString(ini, "S", "none", "defaultvalue", 4), "def");
}

TEST(ProfileFile, WritingCreatesFileAndSectionAndKeepsTheRest)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Export_File_Info.inf");
    ASSERT_TRUE(WriteProfileString(ini, "Button Info", "Button Count", "1"));
    ASSERT_TRUE(WriteProfileString(ini, "Button Info", "Button1", "\xCD\xE0\xF1\xEE\xF1")); // 1251 text
    ASSERT_TRUE(WriteProfileString(ini, "Second", "A", "x"));
    // The section keeps its first spelling, while the key's line takes the new one.
    ASSERT_TRUE(WriteProfileString(ini, "button info", "BUTTON COUNT", "2")); // replaced in place
    ASSERT_TRUE(WriteProfileString(ini, "Button Info", "Button2", "y"));      // after the last key
    EXPECT_EQ(contents(ini), QByteArray("[Button Info]\r\nBUTTON COUNT=2\r\nButton1=\xCD\xE0\xF1\xEE\xF1\r\n"
                                        "Button2=y\r\n[Second]\r\nA=x\r\n"));
    EXPECT_EQ(ReadProfileString(ini, "Button Info", "button1", "", 100), "\xCD\xE0\xF1\xEE\xF1");

    ASSERT_TRUE(RemoveProfileKey(ini, "Button Info", "Button1"));
    // A section goes together with its keys, so A=x disappears too.
    ASSERT_TRUE(RemoveProfileSection(ini, "second"));
    EXPECT_EQ(contents(ini), QByteArray("[Button Info]\r\nBUTTON COUNT=2\r\nButton2=y\r\n"));
}

TEST(ProfileFile, TextThatWouldAddLinesIsRefused)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("a.ini");
    ASSERT_TRUE(WriteProfileString(ini, "S", "K", "v"));
    const QByteArray before = contents(ini);
    // A line break would start new lines, = would shift the split between key and value, and ]
    // would end the section name early. Each such write is refused whole.
    EXPECT_FALSE(WriteProfileString(ini, "S", "K", "v\r\n[Evil]\r\nK=1"));
    EXPECT_FALSE(WriteProfileString(ini, "S", "K=2", "v"));
    EXPECT_FALSE(WriteProfileString(ini, "S]x", "K", "v"));
    EXPECT_FALSE(WriteProfileString(ini, "S", "", "v"));
    EXPECT_EQ(contents(ini), before);
    // no folder, no file: the write fails and says so
    EXPECT_FALSE(WriteProfileString(dir.filePath("missing/a.ini"), "S", "K", "v"));
}

// Reads are served from the parsed file until the file changes: in place
// with the same size, twice within a moment, or through a write here.
TEST(ProfileFile, ReadsFollowEveryChangeOfTheFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("UserFunc.inf");
    put(ini, "[S]\r\nK=1\r\n");
    {
        // ReadWrite, because WriteOnly would empty the file.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // An hour-old time makes the file look long unchanged, so the second read may come from
        // the parsed copy.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(ReadProfileInt(ini, "S", "K", 0), 1);
    EXPECT_EQ(ReadProfileInt(ini, "S", "K", 0), 1);
    put(ini, "[S]\r\nK=2\r\n");
    EXPECT_EQ(ReadProfileInt(ini, "S", "K", 0), 2);
    // May fall in the same clock tick as the previous write, so an equal time stamp does not prove
    // an unchanged file.
    put(ini, "[S]\r\nK=3\r\n");
    EXPECT_EQ(ReadProfileString(ini, "s", "k", "", 10), "3");
    ASSERT_TRUE(WriteProfileString(ini, "S", "K", "4"));
    EXPECT_EQ(ReadProfileInt(ini, "S", "K", 0), 4);
    put(ini, "[S]\r\nK=5\r\n");
    EXPECT_EQ(ReadProfileInt(ini, "S", "K", 0), 5);
    // The parsed copy has to go with the file, or the read below would still give 5.
    ASSERT_TRUE(QFile::remove(ini));
    EXPECT_EQ(ReadProfileInt(ini, "S", "K", 9), 9);
}
