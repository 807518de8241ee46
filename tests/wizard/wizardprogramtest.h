#pragma once
// Base of the wizard tests that design into a program: the model's and the
// logic blocks' classes registered, the readers of the code blocks and the
// wizard's apply step installed, and a new program to work on.
#include "blocks/logic/logicclasses.h"
#include "common/testservices.h"
#include "app/midreaders.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "wizard/apply/wizardapply.h"

#include <gtest/gtest.h>

class WizardProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterLogicClasses();
        CZNTWizardApply::mf_Install();
        services.mp_WizardApplier = &applier;
        services.mp_CodeSize = &codeSize; // every program fits unless a test says otherwise
        sourceReader.mf_Serve(services);
        program = CZNTProgramFile::mfC_NewProgram(&services);
    }
    CFBDDoc& fbd() { return *program.mp_Fbd; }

    CZNTWizardResultApplier applier;
    ScriptedCodeSize codeSize;
    kal::app::MidSourceReader sourceReader;
    CZNTServices services;
    CZNTProgram program;
};
