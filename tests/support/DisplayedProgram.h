#pragma once

#include "support/ChildProcess.h"
#include "support/VirtualDisplay.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace partsprite::test {

/// A program running on a virtual display, driven through xdotool and seen through screenshots,
/// each watch bounded in time.
class DisplayedProgram {
public:
    /// Neither `display` nor `program` is owned; both must outlive this. The screenshots pass
    /// through a file in `scratchFolder`.
    DisplayedProgram(const VirtualDisplay& display, ChildProcess& program,
                     std::filesystem::path scratchFolder);

    /// Runs xdotool with `arguments` on the display: a failure naming them unless it exits with 0,
    /// so that input that never reached the display cannot pass for input the program ignored.
    ::testing::AssertionResult xdotool(const std::vector<std::string>& arguments) const;

    /// Takes screenshots until `wanted` holds for one (true), or the program ends or `timeout`
    /// passes (false).
    bool waitForScreen(const std::function<bool(BITMAP*)>& wanted, std::chrono::milliseconds timeout) const;

    /// Takes screenshots for `duration`, at least one. Fails, naming the first that did not, unless
    /// each was taken, the program still ran after it and `check` held for it.
    ::testing::AssertionResult
    screenThroughout(const std::function<::testing::AssertionResult(BITMAP*)>& check,
                     std::chrono::milliseconds duration) const;

private:
    const VirtualDisplay& display;
    ChildProcess& program;
    std::filesystem::path scratch;
};

} // namespace partsprite::test
