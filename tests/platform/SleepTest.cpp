/*
 * Tests sleepFor with the real pause, timed as a lower bound with steady_clock, and with a handler
 * swapped in through setSleepHandler, which hands back the handler it replaces.
 */
#include "platform/Sleep.h"

#include <gtest/gtest.h>

#include <chrono>

namespace partsprite {
namespace {

std::uint32_t lastRequest = 0;
void recordRequest(std::uint32_t milliseconds) {
    lastRequest = milliseconds;
}

TEST(Sleep, RealPauseBlocksForAtLeastTheTimeAsked) {
    const auto start = std::chrono::steady_clock::now();
    sleepFor(120);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(120));
}

TEST(Sleep, ReplacedHandlerGetsTheRequestAndNullRestoresTheRealPause) {
    lastRequest = 0;
    const SleepHandler original = setSleepHandler(recordRequest);
    sleepFor(1000);
    EXPECT_EQ(lastRequest, 1000u);

    // Passing null returns the recording handler and restores the real pause, which lastRequest
    // staying at 1000 confirms.
    EXPECT_EQ(setSleepHandler(nullptr), recordRequest);
    const auto start = std::chrono::steady_clock::now();
    sleepFor(60);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
    EXPECT_EQ(lastRequest, 1000u);
    // Puts back the handler found at the start, so later tests get the same pause.
    EXPECT_EQ(setSleepHandler(original), original);
}

} // namespace
} // namespace partsprite
