// The loading pause lasts as long as the plain one unless the user asks to leave, and then ends
// at once, also in the middle of a load.
#include "app/LeavablePause.h"

#include "app/Demo.h"
#include "app/Startup.h"
#include "platform/Sleep.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <allegro.h>

#include <chrono>
#include <thread>

namespace partsprite {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The ways to ask, each undone at the end of its case.
enum class Ask { nothing, closeButton, f12 };

void ask(Ask how, bool on) {
    if (how == Ask::closeButton) {
        closeRequested.store(on);
    } else if (how == Ask::f12) {
        key[KEY_F12] = on ? 1 : 0;
    }
}

struct Asked {
    Ask how;
    ~Asked() { ask(how, false); }
};

TEST(LeavablePause, LastsItsTimeUnlessAskedAndThenEndsWithinASlice) {
    struct Case {
        const char* name;
        Ask how;
        std::chrono::milliseconds askedAfter; // from the start of a 600 ms pause
        bool leaves;
    };
    const Case cases[] = {
        {"nobody asks", Ask::nothing, 0ms, false},
        {"the close button before the pause", Ask::closeButton, 0ms, true},
        {"F12 down before the pause", Ask::f12, 0ms, true},
        {"the close button during the pause", Ask::closeButton, 200ms, true},
        {"F12 down during the pause", Ask::f12, 200ms, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Asked undo{c.how};
        if (c.askedAfter == 0ms) {
            ask(c.how, true);
        }
        const Clock::time_point start = Clock::now();
        // When the ask was made, which on a busy machine may be well after the time asked for.
        Clock::time_point askedAt = start;
        std::thread asker([&c, &askedAt] {
            if (c.askedAfter > 0ms) {
                std::this_thread::sleep_for(c.askedAfter);
                askedAt = Clock::now();
                ask(c.how, true);
            }
        });
        bool left = false;
        try {
            LeavablePause::pause(600);
        } catch (const LeavablePause::Left&) {
            left = true;
        }
        const Clock::time_point end = Clock::now();
        asker.join();
        EXPECT_EQ(left, c.leaves);
        if (c.leaves) {
            // A slice is 10 ms after the ask; the rest is room for a busy machine.
            EXPECT_GE(end - start, c.askedAfter);
            EXPECT_LT(end - askedAt, 250ms);
        } else {
            const auto took = end - start;
            EXPECT_GE(took, 600ms);
        }
    }
}

// Eight records, not a billion, so that a pause that cannot be left fails the test in seconds
// instead of holding it; the real window is given a billion.
TEST(LeavablePause, EndsTheLoadInThePauseWhereItIsAsked) {
    test::FixtureFolder folder;
    const SleepHandler previous = setSleepHandler(LeavablePause::pause);
    const Asked undo{Ask::closeButton};
    const Clock::time_point start = Clock::now();
    // When the ask was made, which on a busy machine may be well after the time asked for.
    Clock::time_point askedAt = start;
    std::thread asker([&askedAt] {
        std::this_thread::sleep_for(1500ms);
        askedAt = Clock::now();
        ask(Ask::closeButton, true);
    });
    bool left = false;
    Demo demo;
    try {
        demo.load(folder.write("charparts.txt", "1,\nhead\n1,3,0,0,32,32,\n").c_str(),
                  folder.write("sprits.txt", "8,\n1,0,0,0,1,1,0,0,\n").c_str());
    } catch (const LeavablePause::Left&) {
        left = true;
    }
    const Clock::time_point end = Clock::now();
    asker.join();
    setSleepHandler(previous);
    EXPECT_TRUE(left);
    // The catalogue's one record and the first sprite or two had their whole second; the load
    // ended within a slice of the ask.
    EXPECT_GE(end - start, 1500ms);
    EXPECT_LT(end - askedAt, 250ms);
    EXPECT_GE(demo.getParts().count(), 1);
}

} // namespace
} // namespace partsprite
