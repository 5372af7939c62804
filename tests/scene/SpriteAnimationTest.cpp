/*
 * Exercises SpriteAnimation against a list of three sprites that the fixture writes and loads,
 * with ids 10, 20 and 30. A test sets the frame count and ids, then binds them to the list's
 * nodes. Only after binding does advance find a sprite to show. The tests cover cycling through
 * frames, pausing, binding an id the list lacks, and the current sprite as a copy. PauseCounter
 * objects report the pauses taken while they exist.
 */
#include "scene/SpriteAnimation.h"

#include "platform/BitmapDeleter.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

namespace partsprite {
namespace {

using test::PauseCounter;

// Three sprites, told apart by id and by their first header value.
class SpriteAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string file = (folder.root() / "sprits.txt").string();
        // The leading 3 is the sprite count, and each row starts with the sprite's id.
        std::ofstream(file) << "3,\n10,1,32,32,0,\n20,2,32,32,0,\n30,3,32,32,0,\n";
        PauseCounter loading;
        list.load(file.c_str());
        ASSERT_EQ(list.count(), 3);
    }

    // An animation over the given sprite ids, bound to the list.
    SpriteAnimation animationOf(std::initializer_list<std::int32_t> ids) {
        SpriteAnimation animation;
        // Binding comes last so that it sees every id set here.
        animation.setFrameCount(static_cast<std::uint16_t>(ids.size()));
        std::size_t i = 0;
        for (std::int32_t id : ids) {
            animation.setFrameId(i++, id);
        }
        animation.bindFrames(list);
        return animation;
    }

    test::FixtureFolder folder;
    SpriteList list;
};

TEST(SpriteAnimation, NewAnimationAndHolderHoldTheDefaults) {
    SpriteAnimation animation;
    EXPECT_EQ(animation.getName(), "none");
    EXPECT_EQ(animation.getFrameCount(), 0);
    EXPECT_EQ(animation.getFrameIndex(), 0);
    EXPECT_FALSE(animation.isPaused());
    EXPECT_EQ(animation.getCurrent(), Sprite());
    for (std::size_t i = 0; i < SpriteAnimation::maxFrames; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(animation.getFrameId(i), 0);
        EXPECT_EQ(animation.getFrame(i).getNode(), nullptr);
        EXPECT_EQ(animation.getFrame(i).getValue(), 0);
        EXPECT_EQ(animation.getFrame(i).getSprite(), Sprite());
    }
}

TEST(SpriteAnimation, FrameCountIsClampedToTheTenSlots) {
    SpriteAnimation animation;
    // Any count past maxFrames is kept as 10: 11 and 65535 both give 10.
    for (const auto& [asked, kept] :
         {std::pair<std::uint16_t, std::uint16_t>{3, 3}, {10, 10}, {11, 10}, {65535, 10}}) {
        animation.setFrameCount(asked);
        EXPECT_EQ(animation.getFrameCount(), kept) << asked;
    }
}

TEST_F(SpriteAnimationTest, AdvanceCyclesThroughTheFramesInUse) {
    struct Case {
        std::initializer_list<std::int32_t> ids;
        std::vector<std::int32_t> shownIds; // after each advance
    };
    // The first advance moves from index 0 to 1. So {10, 20, 30} shows 20 first, then 30, then
    // wraps to 10. A single frame shows the same sprite every step.
    const Case cases[] = {
        {{10, 20, 30}, {20, 30, 10, 20, 30, 10}},
        {{30, 10}, {10, 30, 10}},
        {{20}, {20, 20, 20}},
    };
    for (const Case& c : cases) {
        SpriteAnimation animation = animationOf(c.ids);
        std::vector<std::int32_t> shown;
        for (std::size_t step = 0; step < c.shownIds.size(); ++step) {
            animation.advance();
            shown.push_back(animation.getCurrent().getId());
            // The shown sprite equals the list's sprite for that id, not merely one with the same
            // id.
            EXPECT_EQ(animation.getCurrent(), list.findSprite(shown.back()));
        }
        EXPECT_EQ(shown, c.shownIds);
    }
}

TEST_F(SpriteAnimationTest, PauseHoldsIndexAndSpriteAndResumeGoesOn) {
    SpriteAnimation animation = animationOf({10, 20, 30});
    animation.advance();
    animation.pause();
    animation.pause(); // pausing twice is harmless
    // After one advance the index is 1, showing 20. These three advances while paused change
    // neither the index nor the sprite.
    for (int i = 0; i < 3; ++i) {
        animation.advance();
    }
    EXPECT_TRUE(animation.isPaused());
    EXPECT_EQ(animation.getFrameIndex(), 1);
    EXPECT_EQ(animation.getCurrent().getId(), 20);

    animation.resume();
    EXPECT_FALSE(animation.isPaused());
    // Resuming carries on from the held index, 1 to 2.
    animation.advance();
    EXPECT_EQ(animation.getFrameIndex(), 2);
    EXPECT_EQ(animation.getCurrent().getId(), 30);
}

TEST_F(SpriteAnimationTest, BindingAMissingIdPausesOnceAndLeavesOnlyThatFrameUnbound) {
    PauseCounter pauses;
    SpriteAnimation animation = animationOf({10, 99, 30});
    // The unknown id 99 costs one pause of 1000 ms for the whole bind.
    EXPECT_EQ(pauses.pauses(), 1);
    EXPECT_EQ(pauses.milliseconds(), 1000u);
    EXPECT_EQ(animation.getFrame(0).getNode(), list.findNode(10));
    EXPECT_EQ(animation.getFrame(1).getNode(), nullptr);
    EXPECT_EQ(animation.getFrame(2).getNode(), list.findNode(30));

    // Stepping onto the unbound frame moves the index but keeps the sprite shown before.
    animation.advance();
    // Frame 0 was never shown, so the sprite stays the default. The next steps reach index 2 (30),
    // then 0 (10), then the unbound frame again, which keeps 10.
    EXPECT_EQ(animation.getFrameIndex(), 1);
    EXPECT_EQ(animation.getCurrent(), Sprite());
    animation.advance();
    animation.advance();
    EXPECT_EQ(animation.getCurrent().getId(), 10);
    animation.advance();
    EXPECT_EQ(animation.getFrameIndex(), 1);
    EXPECT_EQ(animation.getCurrent().getId(), 10);
}

TEST_F(SpriteAnimationTest, WithNoFrameInUseNothingIsLookedUpOrShown) {
    SpriteAnimation animation = animationOf({10, 20});
    animation.setFrameCount(0);

    // Any lookup that drew to the screen would mark this blank bitmap. screen is reset before the
    // bitmap is freed.
    std::unique_ptr<BITMAP, BitmapDeleter> watched(test::makeBitmap(640, 480, 0));
    screen = watched.get();
    PauseCounter pauses;
    animation.bindFrames(list);
    animation.advance();
    screen = nullptr;

    int drawn = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            drawn += getpixel(watched.get(), x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(drawn, 0) << "no lookup line";
    EXPECT_EQ(pauses.pauses(), 0);
    EXPECT_EQ(animation.getFrameIndex(), 0);
    // With a count of 0, advance leaves the index and the default sprite alone.
    EXPECT_EQ(animation.getCurrent(), Sprite()) << "frame 0 is not in use, though it is still bound";
}

TEST_F(SpriteAnimationTest, CurrentIsACopyTakenAtTheStep) {
    SpriteAnimation animation = animationOf({10, 20});
    // The change is made before the step, so the copy taken at the step carries 77.
    list.findSprite(20).setHeaderValue1(77);
    animation.advance();
    EXPECT_EQ(animation.getCurrent().getHeaderValue1(), 77)
        << "the step reads the node's sprite as it is now";

    list.findSprite(20).setHeaderValue1(5);
    EXPECT_EQ(animation.getCurrent().getHeaderValue1(), 77)
        << "later changes to the list do not reach the copy";
}

TEST(SpriteHolder, StoresItsValueAndNode) {
    SpriteHolder holder;
    SpriteNode node;
    holder.setValue(-4);
    holder.setNode(&node);
    EXPECT_EQ(holder.getValue(), -4);
    EXPECT_EQ(holder.getNode(), &node);
    // A null node is stored and read back like any other.
    holder.setNode(nullptr);
    EXPECT_EQ(holder.getNode(), nullptr);
}

} // namespace
} // namespace partsprite
