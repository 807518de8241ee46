// Linked into every test binary, this runs every test inside the state guard: a
// test that changes program-wide state never changes what the next test sees,
// whatever order --gtest_shuffle picks.
#include "common/stateguard.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class PerTestGuard : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_Guard.emplace();
        // Code size is the code generator's to judge; every test starts with
        // every program fitting, and a test of the limit installs its own.
        CZNTDoc::ms_CodeFitsCalculator = [](CZNTDoc*) { return true; };
    }
    void OnTestEnd(const ::testing::TestInfo&) override { m_Guard.reset(); }
    std::optional<StateGuard> m_Guard;
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestGuard);
    return true;
}();

} // namespace
