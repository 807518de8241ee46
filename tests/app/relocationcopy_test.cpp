// The stored copy of a written program opens as a program again; a copy
// that is damaged or gone is refused with a message.
#include "shellstart.h"

#include "appstate/zntapp.h"
#include "common/scriptedmessages.h"
#include "common/testhome.h"
#include "model/fbddoc.h"
#include "online/relfileinfo.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(RelocationCopy, OpensAsTheWrittenProgramOrIsRefused)
{
    TestHome home;
    ASSERT_TRUE(home.isValid());
    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
    ASSERT_TRUE(mfb_StartTestShell(shell));
    ASSERT_TRUE(NewTestProgram(shell, 1));
    auto* fbd = static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc());
    // A text set only here, by which the reopened program is told from a fresh one.
    fbd->mf_SetModemInitStr("ATX9");
    CZNTRelFileInfo info(home.filePath("rel"));
    ASSERT_EQ(PrepareRelocation(*fbd, info), 1);
    ASSERT_TRUE(SaveRelocationFiles(*fbd, info));
    // The name is made from the document's stamp, so it is read only after the relocation has been
    // prepared and saved.
    const QString copy = info.mfC_Folder() + QLatin1Char('/') + RelocationName(fbd->m_TimeStamp.data());
    ASSERT_TRUE(QFile::exists(copy));
    // Closed first, so that what opens next comes from the file and not from the program in
    // memory.
    CloseTestProgram(shell);

    EXPECT_TRUE(shell.mf_OpenRelocationCopy(copy));
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    // Fetched again, because the earlier pointer belongs to the closed program.
    fbd = static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc());
    EXPECT_EQ(fbd->mfC_GetModemInitStr(), QByteArray("ATX9"));
    EXPECT_EQ(fbd->mui_TargetPLC, 1u);
    CloseTestProgram(shell);

    const QString bad = info.mfC_Folder() + QStringLiteral("/000000000000.REL");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a program");
    f.close();
    // The first file exists but holds plain text; the second was not created.
    for (const QString& path : {bad, info.mfC_Folder() + QStringLiteral("/111111111111.REL")}) {
        SCOPED_TRACE(path.toStdString());
        // Drops the messages of the previous path, so each refusal has to show its own.
        messages.clear();
        EXPECT_FALSE(shell.mf_OpenRelocationCopy(path));
        EXPECT_FALSE(messages.shown().empty());
    }
    shell.ExitInstance();
}
