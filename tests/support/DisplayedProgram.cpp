/*
 * Lets a test drive a program on a virtual display and watch it. Input goes to the display through
 * xdotool. Each watch loops over screenshots that the display writes through the scratch folder,
 * and between shots it polls whether the program has ended. The display and the process are held
 * by reference, so the caller's objects must stay alive. Each screenshot is held by a unique_ptr
 * with BitmapDeleter, so it is freed before the next one is taken.
 */
#include "support/DisplayedProgram.h"

#include "platform/BitmapDeleter.h"
#include "support/MemoryAllegro.h"

#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace partsprite::test {

namespace {

using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

// The pause between screenshots in both watches, so a one-second watch takes at most about 20
// shots, fewer when the screenshots themselves are slow.
constexpr std::chrono::milliseconds betweenShots{50};

} // namespace

DisplayedProgram::DisplayedProgram(const VirtualDisplay& programDisplay, ChildProcess& runningProgram,
                                   std::filesystem::path scratchFolder)
    : display(programDisplay), program(runningProgram), scratch(std::move(scratchFolder)) {}

::testing::AssertionResult DisplayedProgram::xdotool(const std::vector<std::string>& arguments) const {
    const int status = display.xdotool(arguments);
    if (status == 0) {
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure() << "xdotool";
    for (const std::string& argument : arguments) {
        failure << " " << argument;
    }
    return failure << " ended with status " << status;
}

bool DisplayedProgram::waitForScreen(const std::function<bool(BITMAP*)>& wanted,
                                     std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A zero-time waitFor only polls. A status means the program has ended, and no later screen
    // can be its own, so the wait gives up at once instead of running to the deadline.
    while (std::chrono::steady_clock::now() < deadline && !program.waitFor(std::chrono::milliseconds(0))) {
        Bitmap shot(display.screenshot(scratch));
        // A screenshot that could not be taken is not fatal here; the loop tries again after the
        // pause.
        if (shot != nullptr && wanted(shot.get())) {
            return true;
        }
        std::this_thread::sleep_for(betweenShots);
    }
    return false;
}

::testing::AssertionResult
DisplayedProgram::screenThroughout(const std::function<::testing::AssertionResult(BITMAP*)>& check,
                                   std::chrono::milliseconds duration) const {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    int taken = 0;
    // A do-while, so even a zero duration takes and checks one screenshot.
    do {
        Bitmap shot(display.screenshot(scratch));
        ++taken;
        // Asked after the screenshot, so that a screen left behind by an ended program never
        // counts as the program's.
        if (const std::optional<int> status = program.waitFor(std::chrono::milliseconds(0))) {
            return ::testing::AssertionFailure()
                   << "the program had ended with status " << *status << " by screenshot " << taken;
        }
        if (shot == nullptr) {
            return ::testing::AssertionFailure() << "screenshot " << taken << " could not be taken";
        }
        if (::testing::AssertionResult held = check(shot.get()); !held) {
            // The shot number is put before check's own message, so the trace shows which shot
            // failed and why.
            return ::testing::AssertionFailure() << "screenshot " << taken << ": " << held.message();
        }
        std::this_thread::sleep_for(betweenShots);
    } while (std::chrono::steady_clock::now() < deadline);
    return ::testing::AssertionSuccess() << taken << " screenshots";
}

} // namespace partsprite::test
