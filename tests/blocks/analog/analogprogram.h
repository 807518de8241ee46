#pragma once
// A new second-series program whose FBD document the analog blocks are
// added to and wired on, as the editor leaves them.
#include "blocks/analog/register.h"
#include "blocks/arith/register.h"
#include "blocks/logic/logicclasses.h"
#include "common/fbdwiring.h"
#include "model/fakes.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"

#include <gtest/gtest.h>

class AnalogProgram : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterLogicClasses();
        RegisterArithClasses();
        RegisterAnalogClasses();
        // Type 3, the first controller of the second series.
        program = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
        ASSERT_TRUE(program);
        fbd = program.mp_Fbd.get();
        ASSERT_EQ(fbd->mfi_Series(), 1);
    }

    // A block under the next 'B' number on the main sheet.
    template <class T>
    T* add(T* block)
    {
        return kal::testfakes::AddUnderNextNumber(*fbd, block);
    }
    void wire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
    {
        kal::testfakes::AddWire(*fbd, from, fromPin, to, toPin);
        to->mf_WireConnected(toPin);
    }

    FakeMessages messages;
    CZNTProgram program;
    CFBDDoc* fbd = nullptr;
};
