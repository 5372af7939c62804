/*
 * Tests TickPhase, which runs a step once for each tick counted in a shared atomic counter and
 * reads elapsed time from a clock function passed in. It stops when the counter is drained or a
 * time budget is used up, and counts any ticks still pending as dropped. Each step here moves a
 * fake clock forward by a fixed amount, so the time at which the budget runs out is exact. The
 * first step can also add ticks, standing in for a timer that fires while the phase runs.
 */
#include "app/TickPhase.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using std::chrono::milliseconds;

// The fake clock's current time. Each test resets it to the epoch before making a TickPhase, and
// only the steps move it forward.
TickPhase::Clock::time_point fakeTime;
TickPhase::Clock::time_point fakeNow() {
    return fakeTime;
}

// One scenario. ticksArrivingInFirstStep is added during the first step only. In the last case, 4
// pending plus 60 arriving make 64; the one step that fits the budget leaves 63 dropped.
struct Case {
    const char* name;
    std::int32_t pendingAtStart;
    milliseconds stepTime; // on the fake clock, for every step
    std::int32_t ticksArrivingInFirstStep;
    std::int32_t expectedSteps;
    std::int64_t expectedDropped;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class TickPhaseCases : public ::testing::TestWithParam<Case> {};

TEST_P(TickPhaseCases, RunsOneStepPerPendingTickWithinTheBudget) {
    const Case& c = GetParam();
    std::atomic<std::int32_t> pending{c.pendingAtStart};
    fakeTime = {};
    TickPhase phase(pending, fakeNow);
    std::vector<std::int32_t> pendingSeenByStep;

    // Each step records the counter as it sees it, so the test can tell when the counter is
    // lowered.
    const std::int32_t steps = phase.run([&] {
        pendingSeenByStep.push_back(pending.load());
        fakeTime += c.stepTime;
        if (pendingSeenByStep.size() == 1) {
            pending += c.ticksArrivingInFirstStep;
        }
    });

    EXPECT_EQ(steps, c.expectedSteps);
    EXPECT_EQ(static_cast<std::int32_t>(pendingSeenByStep.size()), c.expectedSteps);
    EXPECT_EQ(phase.droppedTicks(), c.expectedDropped);
    // Whether caught up or cut short, nothing is left for the next pass.
    EXPECT_EQ(pending.load(), 0);
    if (!pendingSeenByStep.empty()) {
        // The count is lowered only after a step has run.
        EXPECT_EQ(pendingSeenByStep.front(), c.pendingAtStart);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TickPhase, TickPhaseCases,
    ::testing::Values(
        Case{"no tick pending runs nothing", 0, milliseconds(1), 0, 0, 0},
        Case{"every pending tick is one step", 5, milliseconds(1), 0, 5, 0},
        Case{"one-second stall of 60 ticks is caught up whole", 60, milliseconds(2), 0, 60, 0},
        Case{"ticks arriving during the phase are processed in it", 3, milliseconds(1), 2, 5, 0},
        Case{"budget ends the phase and drops the rest", 10, milliseconds(100), 0, 3, 7},
        Case{"a step slower than the budget still runs once", 4, milliseconds(1000), 60, 1, 63}),
    [](const ::testing::TestParamInfo<Case>& param) {
        // Test names may hold only letters, digits and underscores, so every other character of
        // the case's name becomes '_'.
        std::string name = param.param.name;
        for (char& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
        }
        return name;
    });

// Two steps of half the budget reach the budget exactly and both run, so elapsed time equal to the
// budget does not end the phase.
TEST(TickPhase, ExactlyTheBudgetDoesNotEndThePhase) {
    std::atomic<std::int32_t> pending{2};
    fakeTime = {};
    TickPhase phase(pending, fakeNow);
    EXPECT_EQ(phase.run([] { fakeTime += TickPhase::budget / 2; }), 2);
    EXPECT_EQ(phase.droppedTicks(), 0);
}

} // namespace
} // namespace partsprite
