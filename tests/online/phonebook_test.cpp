// The phone book file: what is read from it and what is written.
#include "online/phonebook.h"

#include <gtest/gtest.h>

using namespace kal::online;

namespace {

TEST(PhoneBook, ReadsQuotedAndPlainLinesUpToTheFirstIncompleteOne)
{
    // Blanks around a plain field are dropped, a comma inside quotes belongs to the text, and a
    // doubled quote stands for one. An empty line is skipped, but a line short of a field stops
    // the reading, so C is lost although its own line is complete.
    struct Case {
        QByteArray content;
        std::vector<ZNTPhoneEntry> entries;
    } cases[] = {
        {"1,Office,123\n2,Home, 456 \n", {{"Office", "123"}, {"Home", "456"}}},
        {"1,\"Plant, north\",\"8 800\"\r\n", {{"Plant, north", "8 800"}}},
        {"1,\"Say \"\"hi\"\"\",1", {{"Say \"hi\"", "1"}}},   // no final newline
        {"1,O'Neil,\"1\"\n", {{"ONeil", "1"}}},               // a hand-written line
        {"1,A,1\n2,B\n3,C,3\n", {{"A", "1"}}},                // no second comma ends the book
        {"1,A,1\n\n2,B,2\n", {{"A", "1"}, {"B", "2"}}},
        {"1,A," + QByteArray(200, '7') + "\n", {{"A", QString(200, QLatin1Char('7'))}}},
        {"1,\xcf\xf3\xed\xea\xf2,5\n", {{QStringLiteral("Пункт"), "5"}}}, // code page 1251
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePhoneBook(c.content), c.entries) << c.content.constData();
}

TEST(PhoneBook, WritesRunningNumbersAndQuotedTextsThatReadBack)
{
    const std::vector<ZNTPhoneEntry> entries{{"Plant, north", "123"}, {QStringLiteral("Дом"), "4 5"}, {"x\"y", "6"}};
    const QByteArray bytes = FormatPhoneBook(entries);
    // The numbers come from the position in the list, as an entry holds only name and number.
    // Every text is quoted, and the quote in x"y is doubled so that it reads back as one.
    EXPECT_EQ(bytes, QByteArray("1,\"Plant, north\",\"123\"\n2,\"\xc4\xee\xec\",\"4 5\"\n3,\"x\"\"y\",\"6\"\n"));
    EXPECT_EQ(ParsePhoneBook(bytes), entries);
    // Blanks at the ends of the number sought are ignored, but the one inside "4 5" counts, so
    // "45" finds nothing and gives -1. The result is an index from 0.
    EXPECT_EQ(FindPhoneEntry(entries, QStringLiteral("Дом"), QStringLiteral(" 4 5 ")), 1);
    EXPECT_EQ(FindPhoneEntry(entries, QStringLiteral("Дом"), QStringLiteral("45")), -1);
}

} // namespace
