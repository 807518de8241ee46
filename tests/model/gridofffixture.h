#pragma once
// Model tests put objects at exact points: they run with grid snapping off
// and give the setting back afterwards.
#include "model/grid.h"
#include "model/register.h"

#include <gtest/gtest.h>

class GridOffTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        m_OldSnap = CZNTGrid::mb_GridChecked.load();
        CZNTGrid::mb_GridChecked = 0;
    }
    void TearDown() override { CZNTGrid::mb_GridChecked = m_OldSnap; }

private:
    int m_OldSnap = 1;
};
