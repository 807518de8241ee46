// The modem and GSM model files: the default files, the reader's verdicts
// and what is taken from and written into a model's line.
#include "online/modelfiles.h"

#include "platform/codepage.h"

#include <QFile>

#include <gtest/gtest.h>

using kal::online::CZNTModelFile;
using kal::online::ModelFileKind;
using Result = CZNTModelFile::ReadResult;

namespace {

// Expected texts are typed in UTF-8 and converted here, because the contents under test are
// compared as code page 1251 bytes, one byte to each Cyrillic letter.
QByteArray cp1251(const char* utf8) { return kal::platform::toCp1251(QString::fromUtf8(utf8)); }

TEST(ModelFiles, DefaultFilesByteForByte)
{
    // The comparison covers every byte, so the blank before some line ends and each \r\n count.
    // The doubled backslashes are C++ escapes: the AIWA command holds \Q0\J0 with single ones.
    EXPECT_EQ(CZNTModelFile::mfC_DefaultContents(ModelFileKind::Modem),
              cp1251("; Файл .ini инициализации модема, используется для отображения модели модема \r\n"
                     "; и команд их инициализации. Файл используется\r\n"
                     "; во время инициализации модема контроллера.\r\n"
                     ";\r\n"
                     "; Пожалуйста, добавьте любые новые модели модемов и команды инициализации\r\n"
                     "; только в конце файла. Ниже приводится пример:\r\n"
                     ";\r\n"
                     ";      \"USRoboticsXXX\" модель модема\r\n"
                     "; Здесь \"1\" - порядковый номер в порядке возрастания \r\n"
                     ";      \"USRoboticsXXX\" модель модема\r\n"
                     "; \"ATF\" - команда инициализации (Макс 64 символов).\r\n"
                     ";\r\n"
                     "[Modem]\r\n"
                     "1=\"New\",\"\"\r\n"
                     "2=\"3COM SP560V-P\",\"ATE0Q1&B1&D0&H0&I0&R1&S0S0=2S15=8&W\"\r\n"
                     "3=\"OMRON ME3314\",\"ATE0S0=2Q1&D0S15=8&R1&H0&W\"\r\n"
                     "4=\"AIWA PV-AF3360\",\"ATE0S0=2Q1&D0&M5\\Q0\\J0&W\"\r\n"));
    // The GSM text is not the modem text with another model list: the example line, several words
    // and some blanks at line ends differ too, so the two are spelled out separately.
    EXPECT_EQ(CZNTModelFile::mfC_DefaultContents(ModelFileKind::GSM),
              cp1251("; Файл .ini инициализации модема GSM, используется для отображения модели модема \r\n"
                     "; и команд инициализации. Файл используется \r\n"
                     "; во время инициализации модема контроллера.\r\n"
                     ";\r\n"
                     "; Пожалуйста, добавьте любые новые модели модемов и команды инициализации\r\n"
                     "; только в конце файла. Ниже приводится пример:\r\n"
                     ";\r\n"
                     ";1=\"USRoboticsXXX\",\"ATF\"\r\n"
                     "; Здесь \"1\" - порядковый номер в порядке возрастания \r\n"
                     ";      \"USRoboticsXXX\" модель GSM модема\r\n"
                     "; \"ATF\" - команда инициализации (макс 64 символа).\r\n"
                     ";\r\n"
                     "[Modem]\r\n"
                     "1=\"New\",\"\"\r\n"
                     "2=\"SIEMENS M20T\",\"ATE0S0=2&S0;+IFC=0,0;+CMEE=1;+IPR=9600&W\"\r\n"));
}

// Damaged does not empty the object: entries read before the bad line keep their names, which is
// why both the verdict and the names are compared.
TEST(ModelFiles, ReaderVerdicts)
{
    struct Case {
        const char* content;
        Result result;
        QStringList names;
    } cases[] = {
        {"; header\n[modem]\n1=\"A\",\"X\"\n", Result::Damaged, {}},       // the section line's case counts
        {"1=\"A\",\"X\"\n", Result::Damaged, {}},                           // no section line
        {"; header\n[Modem]", Result::NoEntries, {}},                       // section line last
        {"[Modem]\r\n\r\n  \r\n", Result::NoEntries, {}},                   // only empty lines
        {"[Modem]\n; a note\n", Result::Damaged, {}},                       // comments end before the section
        {"[Modem]\n;1=\"A\",\"X\"\n", Result::Read, {"A"}},                 // but a commented model line reads
        {"[Modem]\n 1 =  \" A \" ,  \"AT Z\"  \n", Result::Read, {"A"}},    // blanks around the parts
        {"[Modem]\n=\"A\",\"X\"\r\n2=\"\",\"Y\"", Result::Read, {"A", ""}}, // no number, no name, no final newline
        {"[Modem]\n1=\"A\",\"X\"\n2=\"B\"\"Y\"\n3=\"C\",\"Z\"\n", Result::Damaged, {"A", "B"}}, // no comma
        {"[Modem]\n1=\"A\",\"X\n", Result::Damaged, {"A"}},                 // no closing quote
        {"[Modem]\n1=A,\"X\"\n", Result::Damaged, {}},
    };
    for (const Case& c : cases) {
        // Each row gets its own object, so names from the row before cannot hide a missing result.
        CZNTModelFile file(ModelFileKind::Modem);
        EXPECT_EQ(file.mfe_Parse(c.content), c.result) << c.content;
        EXPECT_EQ(file.mfC_Names(), c.names) << c.content;
    }
}

// Lookup goes by text, not by a parsed name: the first kept line that contains the text is the one
// used, both for taking a command and for replacing a line.
TEST(ModelFiles, CommandsAreTakenAndLinesRebuiltByName)
{
    CZNTModelFile file(ModelFileKind::Modem);
    // Four lines are kept after the section line: index 0 is AB, index 1 is empty, index 2 is B
    // and index 3 has the 65-character name and command.
    ASSERT_EQ(file.mfe_Parse("[Modem]\n1=\"AB\",\"X1\"\n\n3=\"B\",\" Y \"\n4=\"" + QByteArray(65, 'C') + "\",\"" +
                             QByteArray(65, 'D') + "\""),
              Result::Read);
    EXPECT_EQ(file.mfC_TakeCommand(QStringLiteral("B")), QByteArray("X1")); // the name is inside an earlier line
    EXPECT_EQ(file.mfC_TakeCommand(QStringLiteral("AB")), QByteArray("X1"));
    // The default file's header speaks of 64 characters at most, yet a name and a command of 65
    // both come through uncut.
    EXPECT_EQ(file.mfC_TakeCommand(QString(65, QLatin1Char('C'))), QByteArray(65, 'D'));
    EXPECT_EQ(file.mfC_TakeCommand(QStringLiteral("Q")), std::nullopt);
    // The text given is a blank and Y, which occurs only in the command part of the B line. That
    // line is rebuilt whole, so its old name and command both give way to the new ones.
    file.mf_UpdateLine(QStringLiteral(" Y"), "ATZ"); // found in line 3 of the lines kept, the empty one counted
    EXPECT_EQ(file.mfC_Lines().at(2), QByteArray("3=\" Y\",\"ATZ\""));

    // An entry that stopped the reading gives no command.
    ASSERT_EQ(file.mfe_Parse("[Modem]\n1=\"A\" \"X\"\n"), Result::Damaged);
    // The name alone is not enough for an answer; the entry must have been read to its end.
    EXPECT_EQ(file.mfC_TakeCommand(QStringLiteral("A")), std::nullopt);
}

// Writing has two outcomes: an object without lines produces the default file and takes over its
// models, while an object with lines writes those lines.
TEST(ModelFiles, WritingKeepsTheLinesOrMakesTheDefaults)
{
    CZNTModelFile file(ModelFileKind::GSM);
    // The path is fixed for each kind, so a file left by another test would otherwise turn
    // NotFound into some other verdict.
    QFile::remove(file.mfs_Path());
    EXPECT_EQ(file.mfe_Read(), Result::NotFound);
    ASSERT_TRUE(file.mfb_Write());
    // No second read is needed: the names of the default models are in the object as soon as the
    // write has returned.
    EXPECT_EQ(file.mfC_Names(), (QStringList{"New", "SIEMENS M20T"}));
    QFile written(file.mfs_Path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), CZNTModelFile::mfC_DefaultContents(ModelFileKind::GSM));
    written.close();

    // Parsing fills the object from memory only, so the default file stays on disk until the write
    // below replaces it.
    ASSERT_EQ(file.mfe_Parse("; old header\n[Modem]\n1=\"New\",\"\"\n\n3=\"X\",\"AT\""), Result::Read);
    ASSERT_TRUE(file.mfb_Write());
    // A second object reads the file, so the lines compared come from the disk and not from what
    // the first object still holds. The empty line between the models must survive as an entry of
    // its own.
    CZNTModelFile again(ModelFileKind::GSM);
    ASSERT_EQ(again.mfe_Read(), Result::Read);
    EXPECT_EQ(again.mfC_Lines(), (QList<QByteArray>{"1=\"New\",\"\"", "", "3=\"X\",\"AT\""}));
    QFile::remove(file.mfs_Path());
}

} // namespace
