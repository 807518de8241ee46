// The application as a program opens: it starts on the controller type
// last used, and an opened program's windows come back where they lay when
// it was saved.
#include "common/scriptedmessages.h"

#include "app/appshell.h"
#include "app/childframe.h"
#include "appstate/zntapp.h"
#include "editor/zntview.h"
#include "model/fbddoc.h"
#include "platform/settings.h"
#include "platform/settingsnames.h"
#include "shellstart.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ProgramLifeStart, TheApplicationStartsOnTheLastControllerType)
{
    kal::platform::SettingsStore().WriteInt(kal::platform::settings::LastOrlanControllerType, 7);
    theApp().mi_TargetPLCType = 0;
    CZNTAppShell shell;
    ASSERT_TRUE(mfb_StartTestShell(shell));
    EXPECT_EQ(theApp().mi_TargetPLCType.load(), 7);
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
    shell.ExitInstance();
}

TEST(ProgramLifeOpen, AnOpenedProgramsWindowsTakeTheirSavedPlaceAndZoom)
{
    kal::testfakes::ScriptedMessages messages;
    QTemporaryDir dir;
    CZNTAppShell shell;
    ASSERT_TRUE(mfb_StartTestShell(shell));
    ASSERT_TRUE(mfb_NewTestProgram(shell, 0));
    shell.mfpC_SchematicFrame()->setGeometry(QRect(30, 20, 400, 300));
    shell.mfpC_FbdFrame(0)->setGeometry(QRect(90, 70, 500, 320));
    shell.mfpC_Program()->mfpC_FbdDoc()->mi_ZoomIndex = 4;
    QApplication::processEvents();
    const QRect schematicSaved = shell.mfpC_SchematicFrame()->geometry();
    const QRect fbdSaved = shell.mfpC_FbdFrame(0)->geometry();
    const QString path = dir.filePath("Placed.kal");
    ASSERT_TRUE(shell.mfpC_Program()->mfb_Write(path));
    mf_CloseTestProgram(shell);

    ASSERT_TRUE(shell.OpenDocumentFile(path));
    QApplication::processEvents();
    EXPECT_EQ(shell.mfpC_SchematicFrame()->geometry(), schematicSaved);
    EXPECT_EQ(shell.mfpC_FbdFrame(0)->geometry(), fbdSaved);
    auto* view = qobject_cast<CZNTView*>(shell.mfpC_FbdFrame(0)->widget());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->mfi_GetZoomIndex(), 4);
    mf_CloseTestProgram(shell);
    shell.ExitInstance();
}
