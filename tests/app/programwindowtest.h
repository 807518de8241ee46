#pragma once
// Base of the main-window tests over one new program: the application
// started as the window tests start it and a program of the given controller
// type made by File New; at the end the program is closed without its save
// question and the application left.
#include "shellstart.h"

#include "app/appshell.h"
#include "app/mainframe.h"
#include "app/modelprogram.h"
#include "model/fbddoc.h"

#include <gtest/gtest.h>

class ProgramWindowTest : public ::testing::Test {
protected:
    explicit ProgramWindowTest(int controllerType) : mi_ControllerType(controllerType) {}

    void SetUp() override
    {
        ASSERT_TRUE(mfb_StartTestShell(shell));
        ASSERT_TRUE(NewTestProgram(shell, mi_ControllerType));
    }
    void TearDown() override
    {
        CloseTestProgram(shell);
        shell.ExitInstance();
    }

    CMainFrame* frame() const { return shell.mfpC_MainFrame(); }
    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }

    CZNTAppShell shell;

private:
    int mi_ControllerType;
};
