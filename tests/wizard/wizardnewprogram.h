#pragma once
// Base of the wizard tests over a new program: the model's and the logic
// blocks' classes registered, a new program whose inputs and outputs stand
// as blocks 10001.. and 11001.., and the wizard not aborted from the test's
// start to its end.
#include "blocks/logic/logicclasses.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "wizard/model/wizservices.h"
#include "wizard/model/wizsig.h"

#include <gtest/gtest.h>

class WizardNewProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterLogicClasses();
        program = CZNTProgramFile::mfC_NewProgram();
        kal::wizard::ClearWizardAborted();
    }
    void TearDown() override { kal::wizard::ClearWizardAborted(); }

    CFBDDoc& fbd() { return *program.mp_Fbd; }
    CZNTBlockItem* in(int n) { return fbd().mfpC_GetBlockItem(10000 + n); }
    CZNTBlockItem* out(int n) { return fbd().mfpC_GetBlockItem(11000 + n); }

    CZNTProgram program;
};

// The same with the wizard's output O01 made on the program, the signal the
// functions it chains are put in front of.
class WizardOutputTest : public WizardNewProgramTest {
protected:
    void SetUp() override
    {
        WizardNewProgramTest::SetUp();
        output.SetDeviceInfo('O', 1);
        output.InitNewItem(program.mp_Fbd.get());
    }

    CWizSig output;
};
