// Registering a program's user function in the library, and moving library
// functions out to exchange folders and back in: the catalogues' entries,
// the files, and the refusals.
#include "common/scriptedmessages.h"
#include "common/stateguard.h"
#include "common/testservices.h"
#include "common/wordprogram.h"

#include "appstate/zntapp.h"
#include "model/fbddoc.h"
#include "model/userfunc.h"
#include "platform/profile.h"
#include "userfunc/userfunclib.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using kal::platform::ReadProfileString;

// Stands in for the dialogs and the palette. A test sets the answer and the paths before it starts
// an operation, then reads what was asked and which reloads were requested.
class ScriptedLibServices : public CZNTUserFuncLibServices {
public:
    bool mfb_RunRegDialog(ZNTUFRegRequest& r) override
    {
        ++dialogs;
        // Copied before the answer edits it, so a test sees what the library offered and not what
        // was chosen.
        request = r;
        // With no answer set the dialog counts as cancelled, and the request is left untouched.
        if (!answer)
            return false;
        answer(r);
        return true;
    }
    // The path stays in force for later operations until a test changes it.
    QString mfC_AskExportPath(const QString&, const QString&) override { return exportPath; }
    QString mfC_AskImportPath(const QString&) override { return importPath; }
    void mf_ReloadUserFuncPalette(bool now) override { reloads.push_back(now); }

    std::function<void(ZNTUFRegRequest&)> answer;
    ZNTUFRegRequest request;
    int dialogs = 0;
    QString exportPath, importPath;
    // One element for each reload request, holding its flag, in call order.
    std::vector<bool> reloads;
};

// Gives each test an empty library folder, a program and scripted user answers. Tests act through
// operation() or registerAs() and then check the catalogue on disk, the messages and the program's
// own objects.
class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A library of the test's own (the guard gives the folder back).
        ASSERT_TRUE(home.isValid());
        // Must come before any catalogue access, since catalogue() asks the application for the
        // folder on each call.
        theApp().setBaseDir(home.path());
        services.services.mp_UserFuncLib = &lib;
        series(1);
    }
    // The program's controller becomes one of the series.
    void series(int s) { p.doc.mf_SetTargetPLC(s ? 3 : 0); }
    static QString catalogue() { return QDir(theApp().userFuncDir()).filePath(QStringLiteral("UserFunc.inf")); }
    // A negative n reads the key as it stands, as for "Button Count"; otherwise ("Button", 2)
    // reads "Button2". An absent key gives "<missing>", which keeps it apart from a stored "NULL".
    static QByteArray entry(const char* key, int n = -1)
    {
        QByteArray k(key);
        if (n >= 0)
            k += QByteArray::number(n);
        return ReadProfileString(catalogue(), "Button Info", k, "<missing>", 100);
    }
    // The same key rule as entry(), applied to the export catalogue in the given folder.
    static QByteArray exported(const QString& folder, const char* key, int n = -1)
    {
        QByteArray k(key);
        if (n >= 0)
            k += QByteArray::number(n);
        return ReadProfileString(QDir(folder).filePath(QStringLiteral("Export_File_Info.inf")), "Exported Userfunc Info", k,
                                 "<missing>", 100);
    }
    CZNTUserFunc* userFunc(int wnd = 0) { return p.userFunc(wnd); }
    // A new library object serves each operation, so what one operation leaves for the next is
    // held in the document, the files and the scripted services. The callbacks do nothing here; a
    // test that watches them has to build its own object.
    void operation(int op, CZNTUserFunc* selected = nullptr)
    {
        CZNTUserFuncLib l;
        l.mp_Doc = &p.doc;
        l.mp_Selected = selected;
        l.mfn_ClearSelection = [] {};
        l.mfn_ClearPaletteTool = [] {};
        l.mf_DoOperation(op);
    }
    void registerAs(CZNTUserFunc* uf, const QByteArray& name, bool replace = false)
    {
        // Captured by value because the answer stays stored after this function returns.
        lib.answer = [name, replace](ZNTUFRegRequest& r) {
            r.name = name;
            r.replace = replace;
        };
        operation(CZNTUserFuncLib::Register, uf);
    }

    // Members are built in this order and destroyed in reverse, so the guard is there before SetUp
    // changes the folder and goes last.
    StateGuard guard;
    QTemporaryDir home;
    kal::testfakes::ScriptedMessages messages;
    kal::testfakes::WordProgram p;
    // Takes the address of the program's document, so p has to be declared above it.
    TestServices services{&p.doc};
    ScriptedLibServices lib;
};

TEST_F(Library, TheFirstRegistrationWritesEntryOneAndTheFile)
{
    CZNTUserFunc* uf = userFunc();
    registerAs(uf, "Pump");
    EXPECT_EQ(entry("Button Count"), QByteArray("1"));
    EXPECT_EQ(entry("Button", 1), QByteArray("Pump"));
    // SetUp chose series 1, and the entry takes over that number.
    EXPECT_EQ(entry("Controller Type", 1), QByteArray("1"));
    EXPECT_EQ(entry("Version", 1), QByteArray("350"));
    EXPECT_EQ(entry("InputPin", 1), QByteArray("1"));
    EXPECT_EQ(entry("OutputPin", 1), QByteArray("1"));
    EXPECT_EQ(entry("WordInputPin", 1), QByteArray("1"));
    EXPECT_EQ(entry("WordOutputPin", 1), QByteArray("1"));
    // The time differs from run to run, so only its presence is checked.
    EXPECT_NE(entry("Button Time", 1), QByteArray("<missing>"));
    EXPECT_EQ(entry("BitmapOn", 1), QByteArray("NULL"));
    EXPECT_EQ(entry("BitmapOff", 1), QByteArray("NULL"));
    EXPECT_TRUE(QFile::exists(QDir(theApp().userFuncDir()).filePath(QStringLiteral("Pump.ruf"))));
    // Registration also changes the function in the program, which takes the registered name as
    // its icon name.
    EXPECT_EQ(uf->mfC_GetIconName(), QByteArray("Pump"));
    EXPECT_TRUE(uf->mfb_IsRegdFunc());
    ASSERT_FALSE(lib.reloads.empty());
    EXPECT_TRUE(lib.reloads.back());
}

TEST_F(Library, AFunctionHoldingAnotherCannotBeRegistered)
{
    CZNTUserFunc* outer = userFunc();
    // The outer function's device number serves as the sheet for the second one, which puts it
    // inside the first.
    userFunc(int(outer->mfui_GetDeviceNo()));
    registerAs(outer, "Pump");
    EXPECT_TRUE(messages.ids().contains(61476u));
    // The refusal comes before any write: not even an empty catalogue is created.
    EXPECT_FALSE(QFile::exists(catalogue()));
    EXPECT_EQ(outer->mfC_GetIconName(), QByteArray("UserFunc"));
}

TEST_F(Library, ReplacingKeepsTheEntryItsSeriesAndItsPictures)
{
    registerAs(userFunc(), "Alpha");
    registerAs(userFunc(), "Pump");
    // Planted by hand so that a rewritten entry would show; a fresh registration stores "NULL"
    // here.
    kal::platform::WriteProfileString(catalogue(), "Button Info", "BitmapOn2", "/old/Pump_ON.bmp");
    // The program now differs from the series 1 stored in entry 2, so the type read below shows
    // which of the two wins.
    series(0);
    CZNTUserFunc* again = userFunc();
    registerAs(again, "Pump", true);
    // Alpha is entry 1 and Pump entry 2; an appended entry would have made the count 3.
    EXPECT_EQ(entry("Button Count"), QByteArray("2"));
    EXPECT_EQ(entry("Button", 2), QByteArray("Pump"));
    EXPECT_EQ(entry("Controller Type", 2), QByteArray("1"));
    EXPECT_EQ(entry("BitmapOn", 2), QByteArray("/old/Pump_ON.bmp"));
}

TEST_F(Library, ExportWritesTheSetAndRewritesAListedEntry)
{
    registerAs(userFunc(), "Pump");
    QTemporaryDir out;
    p.doc.mf_SetSelectedItemName(QStringLiteral("Pump"));
    // The file is named differently from the selected function, which shows that the listed name
    // comes from the chosen path.
    lib.exportPath = QDir(out.path()).filePath(QStringLiteral("Valve.ruf"));
    operation(CZNTUserFuncLib::Export);
    EXPECT_TRUE(QFile::exists(lib.exportPath));
    EXPECT_EQ(exported(out.path(), "File Count"), QByteArray("1"));
    EXPECT_EQ(exported(out.path(), "File Name", 1), QByteArray("Valve"));
    EXPECT_TRUE(messages.ids().contains(61950u));
    // A completed export clears the selected name, so it is set again before the second export.
    EXPECT_EQ(p.doc.mfC_GetSelectedItemName(), QString());

    // A name already listed as entry 1 of 3 is rewritten in place.
    const QString info = QDir(out.path()).filePath(QStringLiteral("Export_File_Info.inf"));
    // Raising the count to 3 with two more names makes the outcomes distinct: rewriting Valve
    // keeps 3, appending it would give 4.
    kal::platform::WriteProfileString(info, "Exported Userfunc Info", "File Count", "3");
    kal::platform::WriteProfileString(info, "Exported Userfunc Info", "File Name2", "Other");
    kal::platform::WriteProfileString(info, "Exported Userfunc Info", "File Name3", "More");
    p.doc.mf_SetSelectedItemName(QStringLiteral("Pump"));
    // Queued beforehand, because the question comes up inside the operation.
    messages.answer(kal::platform::IdYes);
    operation(CZNTUserFuncLib::Export);
    EXPECT_TRUE(messages.ids().contains(61939u));
    EXPECT_EQ(exported(out.path(), "File Count"), QByteArray("3"));
    EXPECT_EQ(exported(out.path(), "File Name", 1), QByteArray("Valve"));
}

TEST_F(Library, ImportTakesTheProgramsSeriesAndRefusesWhatDoesNotFit)
{
    // Pump is registered under series 0, so the type 1 found after the import can only come from
    // the program's later change of series.
    series(0);
    registerAs(userFunc(), "Pump");
    QTemporaryDir out;
    p.doc.mf_SetSelectedItemName(QStringLiteral("Pump"));
    lib.exportPath = QDir(out.path()).filePath(QStringLiteral("Valve.ruf"));
    operation(CZNTUserFuncLib::Export);
    ASSERT_TRUE(QFile::exists(lib.exportPath));

    // Into a second-series program: a new entry of that series, no pictures.
    series(1);
    lib.importPath = lib.exportPath;
    operation(CZNTUserFuncLib::Import);
    EXPECT_TRUE(messages.ids().contains(61954u));
    // Pump keeps entry 1 and the imported Valve becomes entry 2.
    EXPECT_EQ(entry("Button Count"), QByteArray("2"));
    EXPECT_EQ(entry("Button", 2), QByteArray("Valve"));
    EXPECT_EQ(entry("Controller Type", 2), QByteArray("1"));
    EXPECT_EQ(entry("BitmapOn", 2), QByteArray("NULL"));
    EXPECT_EQ(entry("BitmapOff", 2), QByteArray("NULL"));

    // A set the export catalogue lists for the second series, into the first.
    const QString info = QDir(out.path()).filePath(QStringLiteral("Export_File_Info.inf"));
    // The file itself is unchanged; only its listed type moves from the first series to the
    // second.
    kal::platform::WriteProfileString(info, "Exported Userfunc Info", "Controller Type1", "1");
    // The copy and the renamed entry belong together: the import is to find Gate.ruf listed under
    // its own name with type 1.
    QFile::copy(lib.exportPath, QDir(out.path()).filePath(QStringLiteral("Gate.ruf")));
    kal::platform::WriteProfileString(info, "Exported Userfunc Info", "File Name1", "Gate");
    series(0);
    // Cleared so that the number checked next can only come from this import.
    messages.clear();
    lib.importPath = QDir(out.path()).filePath(QStringLiteral("Gate.ruf"));
    operation(CZNTUserFuncLib::Import);
    EXPECT_TRUE(messages.ids().contains(61952u));
    EXPECT_EQ(entry("Button Count"), QByteArray("2"));

    // Not a function file.
    QFile txt(QDir(out.path()).filePath(QStringLiteral("Pump.txt")));
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.close();
    messages.clear();
    lib.importPath = txt.fileName();
    operation(CZNTUserFuncLib::Import);
    EXPECT_TRUE(messages.ids().contains(61941u));
}

// The catalogue decides whether a name is registered, not the function file:
// an entry whose file went missing is asked about and replaced, never listed twice.
TEST_F(Library, ImportingANameListedWithoutItsFileReplacesTheEntry)
{
    registerAs(userFunc(), "Pump");
    QTemporaryDir out;
    p.doc.mf_SetSelectedItemName(QStringLiteral("Pump"));
    lib.exportPath = QDir(out.path()).filePath(QStringLiteral("Valve.ruf"));
    operation(CZNTUserFuncLib::Export);
    lib.importPath = lib.exportPath;
    operation(CZNTUserFuncLib::Import);
    // The rest depends on Valve being entry 2, so the test stops here if the first import failed.
    ASSERT_EQ(entry("Button", 2), QByteArray("Valve"));

    // Removes the file alone and leaves entry 2 in the catalogue.
    ASSERT_TRUE(QFile::remove(QDir(theApp().userFuncDir()).filePath(QStringLiteral("Valve.ruf"))));
    messages.clear();
    // Accepts the question about the listed name; the same import path is still set.
    messages.answer(kal::platform::IdOk);
    operation(CZNTUserFuncLib::Import);
    EXPECT_TRUE(messages.ids().contains(61953u));
    EXPECT_EQ(entry("Button Count"), QByteArray("2"));
    // With the count still 2, this also rules out a stray third entry left behind in the file.
    EXPECT_EQ(entry("Button", 3), QByteArray("<missing>"));
    EXPECT_TRUE(QFile::exists(QDir(theApp().userFuncDir()).filePath(QStringLiteral("Valve.ruf"))));
}

// The hundredth sheet's label is "(F100)": the dialog is given the whole of it.
TEST_F(Library, TheLastSheetNumberKeepsItsLabelWhole)
{
    // Even with a next id of 9999 the new function gets number 100, as the assertion below
    // confirms.
    p.doc.mfr_ProgramData().mi_NextUserFuncId = 9999;
    CZNTUserFunc* uf = userFunc();
    ASSERT_EQ(uf->mfui_GetDeviceNo(), 100u);
    registerAs(uf, "Pump");
    // Six characters of label and twelve blanks make 18 in all, so a label cut to a two-digit
    // width would fail.
    EXPECT_EQ(lib.request.blockLabel, QByteArray("(F100)") + QByteArray(12, ' '));
    EXPECT_EQ(lib.request.initialText, QByteArray());
}

// A refusal before anything is chosen ends the command and leaves the view's
// selection and palette tool as they were.
TEST_F(Library, RefusalsBeforeAChoiceKeepTheSelectionAndTheTool)
{
    QTemporaryDir out;
    QFile txt(QDir(out.path()).filePath(QStringLiteral("Pump.txt")));
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.close();
    // This one has the right suffix but unusable content, while the text file above fails with a
    // different suffix and no content. Both end in the same message.
    QFile bad(QDir(out.path()).filePath(QStringLiteral("Bad.ruf")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a function");
    bad.close();
    // Each case pairs an operation with the one message expected. The export case needs no path,
    // since it is refused for the empty selected name.
    const struct {
        int op;
        QString importPath;
        unsigned message;
    } cases[] = {
        {CZNTUserFuncLib::Export, QString(), 61473u},
        {CZNTUserFuncLib::Import, txt.fileName(), 61941u},
        {CZNTUserFuncLib::Import, QDir(out.path()).filePath(QStringLiteral("Gone.ruf")), 61702u},
        {CZNTUserFuncLib::Import, bad.fileName(), 61941u},
    };
    for (const auto& c : cases) {
        p.doc.mf_SetSelectedItemName(QString());
        lib.importPath = c.importPath;
        messages.clear();
        // Both callbacks raise the same counter, so zero means that neither ran.
        int cleared = 0;
        // Built here and not through operation(), whose empty callbacks would hide a call.
        CZNTUserFuncLib l;
        l.mp_Doc = &p.doc;
        l.mfn_ClearSelection = [&] { ++cleared; };
        l.mfn_ClearPaletteTool = [&] { ++cleared; };
        l.mf_DoOperation(c.op);
        // Compares the whole list, so a second message after the refusal would fail too.
        EXPECT_EQ(messages.ids(), QList<unsigned>{c.message});
        EXPECT_EQ(cleared, 0) << c.importPath.toStdString();
    }
}

} // namespace
