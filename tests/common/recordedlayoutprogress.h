#pragma once
// A layout progress that records what the layout told it, and the check
// that one layout was watched from its start to its end with steps that
// count up through each pass.
#include "routing/layoutprogress.h"

#include <gtest/gtest.h>

#include <vector>

namespace kal::testfakes {

class RecordedLayoutProgress : public CZNTLayoutProgress {
public:
    struct Step {
        int done = 0;
        int total = 0;
    };
    void mf_Begin() override { ++begun; }
    void mf_Step(int done, int total) override
    {
        if (begun == ended)
            ++outside;
        steps.push_back({done, total});
    }
    void mf_End() override { ++ended; }

    int begun = 0;
    int ended = 0;
    int outside = 0; // steps told while no layout was begun
    std::vector<Step> steps;
};

// One layout, ended, whose steps count 1, 2, ... up to their pass's total,
// each pass finished before the next starts again from 1.
inline void ExpectOneWatchedLayout(const RecordedLayoutProgress& progress)
{
    EXPECT_EQ(progress.begun, 1);
    EXPECT_EQ(progress.ended, 1);
    EXPECT_EQ(progress.outside, 0);
    ASSERT_FALSE(progress.steps.empty());
    RecordedLayoutProgress::Step last{0, 0};
    for (const RecordedLayoutProgress::Step& step : progress.steps) {
        const bool next = step.done == last.done + 1 && step.total == last.total;
        const bool newPass = step.done == 1 && last.done == last.total;
        EXPECT_TRUE(next || newPass) << last.done << "/" << last.total << " then " << step.done << "/" << step.total;
        EXPECT_LE(step.done, step.total);
        last = step;
    }
    EXPECT_EQ(last.done, last.total) << "the last pass ended";
}

} // namespace kal::testfakes
