#pragma once
// Base of the arithmetic blocks' parameter dialog tests: the block classes
// registered, a document with the word editors `Edit` answers for, no
// simulation, monitoring or write protection, blocks put into the document
// under their own number and their dialog opened by a double click.
#include "appstate/zntapp.h"
#include "blocks/arith/register.h"
#include "blocks/logic/logicclasses.h"
#include "common/modaldialogs.h"
#include "common/scriptedmessages.h"
#include "common/testservices.h"
#include "model/blockitem.h"
#include "appstate/runstate.h"
#include "model/fbddoc.h"
#include "model/register.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <functional>

template <class Edit>
class ArithDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterArithClasses();
        RegisterLogicClasses();
        services.services.mp_WordEdit = &edit;
        services.services.mp_RunState = &runState;
    }

    // The block as number `number` (its id) on the first sheet.
    template <class Block>
    Block* put(Block* block, unsigned number)
    {
        block->mf_SetId(int(number));
        block->mf_SetWndId(0);
        doc.mf_AddBlockItem(int(number), block);
        return block;
    }

    // Runs the block's double click with `act` on the dialog it opens.
    void doubleClick(CZNTBlockItem* block, std::function<void(QDialog*)> act)
    {
        bool opened = false;
        kal::testfakes::WhenDialog([&opened, act](QDialog* d) {
            opened = true;
            act(d);
        });
        block->OnLButtonDblClk(0);
        EXPECT_TRUE(opened);
    }

    CFBDDoc doc;
    TestServices services{&doc};
    CZNTRunState runState; // edited until the test starts a run
    Edit edit;
    kal::testfakes::ScriptedMessages messages;
};
