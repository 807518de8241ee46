#pragma once
// Model tests put objects at exact points: their documents' grids snap only
// where a test switches snapping on.
#include "model/doc.h"
#include "model/grid.h"
#include "model/register.h"

#include <gtest/gtest.h>

// A fixture with the model's classes registered; its documents' grids are
// put off with `mf_GridOff`.
class GridOffTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterModelClasses(); }
    static void mf_GridOff(CZNTDoc& doc) { doc.mfr_Grid().mb_GridChecked = 0; }
};
