#pragma once
// Model tests put objects at exact points: they set grid snapping as they
// need it and give the setting back afterwards.
#include "model/grid.h"
#include "model/register.h"

#include <gtest/gtest.h>

#include <optional>

// Snapping on or off for the guard's lifetime.
struct SnapGuard {
    explicit SnapGuard(int on) : old(CZNTGrid::mb_GridChecked.load()) { CZNTGrid::mb_GridChecked = on; }
    ~SnapGuard() { CZNTGrid::mb_GridChecked = old; }
    SnapGuard(const SnapGuard&) = delete;
    SnapGuard& operator=(const SnapGuard&) = delete;
    int old;
};

// A fixture with the model's classes registered and snapping off.
class GridOffTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        m_Snap.emplace(0);
    }
    void TearDown() override { m_Snap.reset(); }

private:
    std::optional<SnapGuard> m_Snap;
};
