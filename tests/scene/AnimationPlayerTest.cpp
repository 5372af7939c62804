/*
 * Checks how AnimationPlayer moves through an animation's frames over three loaded sprites, by
 * reading its frame index, the sprite it shows and its tick count after start and after each tick,
 * pause, resume, step or restart. The parameterised table drives one loop: start the player, then
 * tick until as many values are recorded as the row expects, and compare both the index sequence
 * and the shown-id sequence. SetUp writes and loads the sprite list before every test, so the ids
 * 10, 20 and 30 exist and any other id is missing. Each test calls start with the list before it
 * ticks or steps.
 */
#include "scene/AnimationPlayer.h"

#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::PauseCounter;

// The fake clock is the count of ticks handed to the player; every row's rule is read off the
// frame shown after each tick.
struct Case {
    // Serves both as the printed label and, through the name generator below, as the test's name.
    const char* rule;
    std::vector<std::int32_t> ids;
    // Parallel to ids: the build loop runs over ids and indexes durations with the same index, so
    // durations must be at least as long.
    std::vector<std::int32_t> durations;
    // After start, then after each tick: the frame index and the id of the sprite shown (0: none).
    std::vector<std::int32_t> frames;
    std::vector<std::int32_t> shownIds;
    // Passed to the player as it stands; a word the player does not know plays forward, as the
    // "sideways" row expects.
    std::string direction = "forward";
};

// gtest finds this overload by argument lookup, so a failing row prints its rule instead of raw
// bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.rule;
}

// Three sprites of one part each, told apart by id.
class AnimationPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string file = folder.path("sprits.txt");
        // The leading 3 is the record count the assertion below expects, and each line begins with
        // its id, so an id such as 99 in the table names no sprite.
        std::ofstream(file) << "3,\n10,1,32,32,1,1,0,0,\n20,2,32,32,1,1,0,0,\n30,3,32,32,1,1,0,0,\n";
        PauseCounter loading;
        list.load(file.c_str());
        // An ASSERT in SetUp stops the test before its body runs, so no case is run against a
        // partly loaded list.
        ASSERT_EQ(list.count(), 3);
    }

    test::FixtureFolder folder;
    SpriteList list;
};

class AnimationPlayerCases : public AnimationPlayerTest, public ::testing::WithParamInterface<Case> {};

std::int32_t shownId(const AnimationPlayer& player) {
    // A sprite with no parts counts as nothing shown and maps to 0, which no table id uses.
    return player.shown().getPartCount() == 0 ? 0 : player.shown().getId();
}

TEST_P(AnimationPlayerCases, ShowsEachFrameForItsDuration) {
    const Case& c = GetParam();
    // The two expected sequences are recorded in step; unequal lengths would make one comparison
    // fail for a reason unrelated to the rule.
    ASSERT_EQ(c.frames.size(), c.shownIds.size());
    Animation animation;
    animation.direction = c.direction;
    for (std::size_t i = 0; i < c.ids.size(); ++i) {
        // As the file keeps a duration: its low 16 bits.
        animation.frames.push_back(AnimationFrame{c.ids[i], static_cast<std::uint16_t>(c.durations[i])});
    }
    AnimationPlayer player(animation);
    PauseCounter pauses;
    player.start(list);
    // The first entry is taken straight after start, before any tick, so each row's first value is
    // the starting frame.
    std::vector<std::int32_t> frames{player.frameIndex()};
    std::vector<std::int32_t> shown{shownId(player)};
    while (frames.size() < c.frames.size()) {
        player.tick();
        frames.push_back(player.frameIndex());
        shown.push_back(shownId(player));
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(shown, c.shownIds);
}

// Trace of the first row, durations 2, 1, 3: frame 0 shows at start and after tick 1 and gives way
// on tick 2; frame 1 holds for tick 2 only; frame 2 holds for ticks 3 to 5; tick 6 wraps to frame
// 0.
INSTANTIATE_TEST_SUITE_P(
    AnimationPlayer, AnimationPlayerCases,
    ::testing::Values(
        Case{"frame 0 comes first and each frame lasts its duration",
             {10, 20, 30},
             {2, 1, 3},
             {0, 0, 1, 2, 2, 2, 0, 0, 1},
             {10, 10, 20, 30, 30, 30, 10, 10, 20}},
        Case{"a duration of 0 lasts one tick", {10, 20}, {0, 2}, {0, 1, 1, 0, 1}, {10, 20, 20, 10, 20}},
        Case{"a single frame stays", {20}, {2}, {0, 0, 0, 0, 0}, {20, 20, 20, 20, 20}},
        Case{"no frames show nothing and never move", {}, {}, {0, 0, 0}, {0, 0, 0}},
        Case{"ten frames of one tick each loop back to frame 0",
             {10, 20, 30, 10, 20, 30, 10, 20, 30, 10},
             std::vector<std::int32_t>(10, 1),
             {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1},
             {10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 10, 20}},
        Case{"a duration keeps its low 16 bits", {10, 20}, {65536 + 3, 1}, {0, 0, 0, 1}, {10, 10, 10, 20}},
        Case{"a frame whose sprite is missing holds the frame before",
             {10, 99, 30},
             {1, 2, 1},
             {0, 1, 1, 2, 0},
             {10, 10, 10, 30, 10}},
        Case{"a missing first frame shows nothing until a sprite comes",
             {99, 20},
             {1, 1},
             {0, 1, 0, 1},
             {0, 20, 20, 20}},
        Case{"reverse starts at the last frame and loops back to it",
             {10, 20, 30},
             {1, 2, 1},
             {2, 1, 1, 0, 2, 1},
             {30, 20, 20, 10, 30, 20},
             "reverse"},
        Case{"ping-pong shows each end once per turn",
             {10, 20, 30},
             {1, 1, 1},
             {0, 1, 2, 1, 0, 1, 2},
             {10, 20, 30, 20, 10, 20, 30},
             "ping-pong"},
        Case{"ping-pong of two frames alternates",
             {10, 20},
             {1, 1},
             {0, 1, 0, 1},
             {10, 20, 10, 20},
             "ping-pong"},
        Case{"an unknown direction plays forward", {10, 20}, {1, 1}, {0, 1, 0}, {10, 20, 10}, "sideways"},
        Case{"more frames than the first form's ten all play",
             {10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30},
             std::vector<std::int32_t>(12, 1),
             {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0},
             {10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30, 10}}),
    [](const ::testing::TestParamInfo<Case>& param) {
        std::string name = param.param.rule;
        for (char& ch : name) {
            // gtest names take only letters, digits and underscores; the cast to unsigned char
            // keeps isalnum defined for chars with the high bit set.
            ch = std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
        }
        return name;
    });

// Builds an Animation in one expression so each test can state its frames as {sprite id, duration}
// pairs.
Animation animationOf(std::vector<AnimationFrame> frames, const char* direction = "forward") {
    Animation animation;
    animation.direction = direction;
    animation.frames = std::move(frames);
    return animation;
}

TEST_F(AnimationPlayerTest, PauseKeepsTheFrameAndItsTimeAndResumeGoesOn) {
    // Each frame lasts 3 ticks, so the two ticks before the pause leave frame 0 one tick short of
    // its end.
    const Animation animation = animationOf({{10, 3}, {20, 3}});
    AnimationPlayer player(animation);
    player.start(list);
    player.tick();
    player.tick();
    player.pause();
    for (int i = 0; i < 10; ++i) {
        player.tick();
    }
    EXPECT_EQ(player.frameIndex(), 0);
    // Still 2 after ten more ticks: ticks made while paused are not counted.
    EXPECT_EQ(player.ticksShown(), 2u);
    EXPECT_EQ(shownId(player), 10);
    player.resume();
    player.tick();
    EXPECT_EQ(player.frameIndex(), 1) << "the third tick of frame 0 ends it";
    EXPECT_EQ(shownId(player), 20);
}

TEST_F(AnimationPlayerTest, StartAgainGoesBackToTheTurnsFirstFrame) {
    for (const char* direction : {"forward", "reverse"}) {
        SCOPED_TRACE(direction);
        const Animation animation = animationOf({{10, 1}, {20, 1}, {30, 1}}, direction);
        AnimationPlayer player(animation);
        player.start(list);
        player.tick();
        player.tick();
        // Two ticks take forward to frame 2 and reverse to frame 0, both away from the turn's
        // first frame, so the restart below has something to undo.
        ASSERT_NE(player.frameIndex(), animation.playOrder().front());
        player.start(list);
        EXPECT_EQ(player.frameIndex(), animation.playOrder().front());
        EXPECT_EQ(player.ticksShown(), 0u);
        EXPECT_EQ(shownId(player), animation.frames[animation.playOrder().front()].spriteId);
    }
}

TEST_F(AnimationPlayerTest, OnceStopsOnTheTurnsLastFrame) {
    // The ping-pong turn is 0 1 2 1, so the turn's last frame is frame 1, not the animation's
    // last.
    const Animation animation = animationOf({{10, 1}, {20, 1}, {30, 1}}, "ping-pong");
    AnimationPlayer player(animation);
    player.setLooping(false);
    player.start(list);
    std::vector<std::int32_t> frames{player.frameIndex()};
    for (int i = 0; i < 6; ++i) {
        player.tick();
        frames.push_back(player.frameIndex());
    }
    // Tick 3 reaches the turn's last entry, frame 1, and ticks 4 to 6 keep it there instead of
    // wrapping.
    EXPECT_EQ(frames, (std::vector<std::int32_t>{0, 1, 2, 1, 1, 1, 1}));
    EXPECT_TRUE(player.hasEnded());
    // Looping again goes on from where it stopped, once its time has run out.
    player.setLooping(true);
    player.step(1);
    EXPECT_FALSE(player.hasEnded());
    EXPECT_EQ(player.frameIndex(), 0);
}

TEST_F(AnimationPlayerTest, StepsAlongTheTurnBothWaysAndWraps) {
    const Animation animation = animationOf({{10, 5}, {20, 5}, {30, 5}}, "ping-pong");
    AnimationPlayer player(animation);
    player.start(list);
    player.pause();
    struct Step {
        int by;
        std::int32_t frame;
        std::int32_t before;
    };
    // The turn is 0 1 2 1; the frame before is the turn's, which the onion skin shows.
    const Step steps[] = {{1, 1, 0}, {1, 2, 1}, {1, 1, 2}, {1, 0, 1}, {-1, 1, 2}, {-5, 2, 1}, {0, 2, 1}};
    // The ticks are made while paused, so only step moves the frame. From position 3 a step of 1
    // wraps to position 0, whose frame before is position 3's frame 1; a step of -5 from position
    // 3 lands on position 2, frame 2.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.by);
        player.tick();
        player.step(step.by);
        EXPECT_EQ(player.frameIndex(), step.frame);
        EXPECT_EQ(player.previousFrameIndex(), step.before);
        EXPECT_EQ(player.ticksShown(), 0u);
        EXPECT_EQ(shownId(player), animation.frames[static_cast<std::size_t>(step.frame)].spriteId);
    }
}

TEST_F(AnimationPlayerTest, NoFramesHaveNoFrameBeforeAndNoStep) {
    const Animation animation;
    AnimationPlayer player(animation);
    player.start(list);
    player.step(3);
    EXPECT_EQ(player.frameIndex(), 0);
    // -1 marks that there is no frame before when the animation has no frames.
    EXPECT_EQ(player.previousFrameIndex(), -1);
    EXPECT_EQ(shownId(player), 0);
}

} // namespace
} // namespace partsprite
