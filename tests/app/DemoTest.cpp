/*
 * Drives a Demo loaded from a five-part catalogue and a three-sprite list through its logic and
 * draw steps. It checks when sprite 1's slot 0 is swapped, how late its slot offsets follow, how
 * the mouse drags its root, how many sprite-lookup text lines are written and which pauses a
 * missing sprite costs. Every test starts from loadDemo, which writes both lists into the fixture
 * folder, loads them, resets the phase and clears the pause record, so counts begin after loading.
 * The Allegro mouse globals are shared by all tests and are put back to zero in TearDown.
 */
#include "app/Demo.h"

#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"
#include "support/ScreenWatch.h"
#include "support/TextRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::TextRecorder;

// A count of five, then five records with ids 1 to 5; id 5 is the part that the toggles put in
// place of id 1 in sprite 1's slot 0.
constexpr const char* catalogueText = "5,\n"
                                      "legs\n1,1,0,0,32,32,\n"
                                      "torso\n2,1,1,0,32,32,\n"
                                      "head\n3,1,2,0,32,32,\n"
                                      "arms\n4,1,3,0,32,32,\n"
                                      "stride\n5,1,4,0,32,32,\n";
// Sprite 1's slot 1 starts at (3, -7), which no toggle writes, so the lag of the offsets shows.
constexpr const char* spritesText = "3,\n"
                                    "1,0,32,32,3,1,0,0,2,3,-7,3,0,-36,\n"
                                    "2,0,32,32,1,4,0,0,\n"
                                    "3,0,32,32,2,5,0,0,1,0,0,\n";

using Point = std::pair<int, int>;
// Absolute position of a part as a pair, so that gtest compares and prints both coordinates
// together.
Point at(SpritePart& part) {
    return {part.getX(), part.getY()};
}

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override { loadDemo(spritesText); }

    // These are library globals that outlive the test, so a held button or a pointer position
    // would otherwise carry into the next test.
    void TearDown() override {
        mouse_b = 0;
        mouse_x = 0;
        mouse_y = 0;
    }

    // Replaces the whole Demo, so a test can reload with another sprite list; watch.forget() comes
    // last so that the pauses taken while loading are not counted.
    void loadDemo(const char* sprites) {
        demo = std::make_unique<Demo>();
        demo->load(folder.write("charparts.txt", catalogueText).c_str(),
                   folder.write("sprits.txt", sprites).c_str());
        demo->resetPhase();
        watch.forget();
    }

    // Runs logic steps until the next toggle has happened; returns how many steps that took.
    int stepToNextToggle() {
        const bool before = demo->isSwapped();
        int steps = 0;
        // The cap of 100 keeps a demo that never toggles from hanging the test; it then returns
        // 100, which fails any expected 21.
        while (demo->isSwapped() == before && steps < 100) {
            demo->logicStep();
            ++steps;
        }
        return steps;
    }

    Sprite& sprite1() { return demo->getSprites().findSprite(1); }

    test::FixtureFolder folder;
    // Replaces the pause (so loading takes no time) and points `screen` at a memory bitmap.
    test::ScreenWatch watch;
    std::unique_ptr<Demo> demo;
};

// Each of the four toggles comes 21 steps after the one before, with the phase ticks back at 0.
// Odd toggles show part 5 in slot 0 and even ones part 1, while sprite 3's slot 0 keeps 5
// throughout.
TEST_F(DemoTest, TheFirstToggleComesOnThe21stTickAndTheSwapsAlternate) {
    EXPECT_EQ(sprite1().getPart(0)->getId(), 1);
    for (int toggle = 1; toggle <= 4; ++toggle) {
        SCOPED_TRACE(toggle);
        EXPECT_EQ(stepToNextToggle(), 21);
        EXPECT_EQ(demo->getPhaseTicks(), 0);
        const std::int32_t shown = toggle % 2 == 1 ? 5 : 1;
        EXPECT_EQ(sprite1().getPartIds()[0], shown);
        EXPECT_EQ(sprite1().getPart(0)->getId(), shown) << "assembled right after the swap";
        EXPECT_EQ(demo->getSprites().findSprite(3).getPartIds()[0], 5) << "only sprite 1 is swapped";
    }
}

// At the first toggle the assembly still shows the loaded (3, -7). The stored entries then
// alternate between (8, -40) and (0, -40), and each assembled value equals the stored one from the
// toggle before.
TEST_F(DemoTest, ToggledOffsetsReachSlot1OneToggleLate) {
    struct Row {
        Point assembled; // slot 1's offsets right after the toggle's assembly
        Point stored;    // sprite 1's offset entries afterwards
    };
    const Row rows[] = {{{3, -7}, {8, -40}},
                        {{8, -40}, {0, -40}},
                        {{0, -40}, {8, -40}},
                        {{8, -40}, {0, -40}},
                        {{0, -40}, {8, -40}}};
    for (std::size_t toggle = 0; toggle < std::size(rows); ++toggle) {
        SCOPED_TRACE(toggle + 1);
        stepToNextToggle();
        SpritePart& slot = *sprite1().getPart(1);
        EXPECT_EQ(Point(slot.getXOffset(), slot.getYOffset()), rows[toggle].assembled);
        EXPECT_EQ(Point(sprite1().getPartXOffsets()[1], sprite1().getPartYOffsets()[1]), rows[toggle].stored);
    }
}

// With the button held at (300, 250), the root part and the sprite move there, and slot 1 lands at
// the root plus its offset (3, -7), which is (303, 243).
TEST_F(DemoTest, TheRootFollowsTheHeldButtonEvenThroughAToggleAndStaysWhenReleased) {
    mouse_b = 1;
    mouse_x = 300;
    mouse_y = 250;
    demo->logicStep();
    EXPECT_EQ(at(*sprite1().getPart(0)), Point(300, 250));
    EXPECT_EQ(Point(sprite1().getX(), sprite1().getY()), Point(300, 250));
    EXPECT_EQ(at(*sprite1().getPart(1)), Point(303, 243));

    mouse_x = 320;
    stepToNextToggle();
    EXPECT_EQ(at(*sprite1().getPart(0)), Point(320, 250)) << "the drag runs after the toggle's assembly";

    mouse_b = 0;
    mouse_x = 10;
    mouse_y = 10;
    // After release the root stays at (320, 250) for the 20 ticks left before the next toggle,
    // which comes on the 21st step and turns the swap off.
    for (int tick = 1; tick <= 20; ++tick) {
        demo->logicStep();
        ASSERT_EQ(at(*sprite1().getPart(0)), Point(320, 250)) << "tick " << tick;
    }
    demo->logicStep();
    EXPECT_TRUE(!demo->isSwapped());
    EXPECT_EQ(at(*sprite1().getPart(0)), Point(100, 100)) << "back at the catalogue position";

    // The button goes down without the mouse moving: the figure comes to the pointer at once.
    mouse_b = 1;
    demo->logicStep();
    EXPECT_EQ(at(*sprite1().getPart(0)), Point(10, 10));
}

TEST_F(DemoTest, EveryAccessToSprite1IsAFreshLookup) {
    struct Case {
        const char* name;
        bool buttonHeld;
        int stepsBefore; // logic steps run on a freshly loaded demo before the measured one
        int expected;    // lookup lines of the measured step
    };
    // With three sprites, count is 3, so the first toggle expects 6 lookup lines and the second
    // expects 5.
    const int count = demo->getSprites().count();
    // Twenty steps before the measured one make it the 21st step, the first toggle; 41 steps make
    // it the 42nd, the toggle back to part 1.
    const Case cases[] = {
        {"plain tick", false, 0, 0},
        {"tick with the button held", true, 0, 6},
        {"the 1-to-5 toggle", false, 20, count + 3},
        {"the 5-to-1 toggle", false, 41, count + 2},
        {"the 1-to-5 toggle with the button held", true, 20, count + 3 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reloads, so the phase, the swap and the sprite positions start over.
        loadDemo(spritesText);
        mouse_b = c.buttonHeld ? 1 : 0;
        for (int i = 0; i < c.stepsBefore; ++i) {
            demo->logicStep();
        }
        // The recorder is created just before the measured step, so only that step's lines are
        // counted.
        TextRecorder texts;
        demo->logicStep();
        EXPECT_EQ(texts.count("looking for id  source:"), c.expected);
    }

    // After the last case, one draw step looks up sprite 1 once and draws all three sprites.
    TextRecorder texts;
    BITMAP* target = test::makeBitmap(640, 480, 0);
    demo->drawStep(target, nullptr);
    destroy_bitmap(target);
    EXPECT_EQ(texts.count("looking for id  source:1"), 1);
    EXPECT_EQ(texts.count("drawing sprites"), 3);
    EXPECT_EQ(watch.pauses(), 0) << "every sprite and part was found";
}

TEST_F(DemoTest, LoadingAssemblesSprites1ToCountAndLooksEachUp) {
    TextRecorder texts;
    Demo fresh;
    // Reads the lists that SetUp already wrote into a second Demo; loadDemo cleared the pause
    // record, so only this load's pauses are counted.
    fresh.load(folder.path("charparts.txt").c_str(), folder.path("sprits.txt").c_str());
    std::vector<std::string> lookups;
    for (const TextRecorder::Text& t : texts.texts()) {
        if (t.text.rfind("looking", 0) == 0) {
            lookups.push_back(t.text);
        }
    }
    EXPECT_EQ(lookups, (std::vector<std::string>{"looking for id  source:1", "looking for id  source:2",
                                                 "looking for id  source:3"}));
    EXPECT_EQ(watch.pauses(), 5 + 3) << "one pause per record and nothing else";
    EXPECT_EQ(fresh.getSprites().findSprite(2).getPart(0)->getName(), "arms");
}

TEST_F(DemoTest, IdsAboveTheCountAreNeverAssembledAndMissingIdsPauseAtEveryToggle) {
    Demo demoOf124;
    // Sprite ids are 1, 2 and 4 under a count of 3. Assembly asks for ids 1 to 3, finds no sprite
    // 3 and pauses, and never asks for sprite 4.
    demoOf124.load(
        folder.path("charparts.txt").c_str(),
        folder.write("sprits.txt", "3,\n1,0,32,32,1,1,0,0,\n2,0,32,32,1,2,0,0,\n4,0,32,32,1,3,0,0,\n")
            .c_str());
    // One pause per record, one for sprite 3, and one for part 0 of the default sprite handed out
    // for it, which the assembly then applies itself to.
    ASSERT_EQ(watch.pauses(), 5 + 3 + 1 + 1);
    // Pauses 0 to 7 belong to the eight records, so 8 and 9 are the two reports caused by the
    // missing sprite 3.
    EXPECT_TRUE(
        watch.pauseShowed(8, {{"looking for id  source:3", 40, 300}, {" Sprite not found", 120, 200}}));
    EXPECT_TRUE(watch.pauseShowed(9, {{" SpritePart not found", 120, 200}}));
    EXPECT_EQ(*demoOf124.getSprites().findSprite(4).getPart(0), SpritePart()) << "sprite 4 stays unassembled";
    EXPECT_EQ(demoOf124.getSprites().findSprite(2).getPart(0)->getName(), "torso");

    watch.forget();
    demoOf124.resetPhase();
    // 42 steps make two toggles, at steps 21 and 42, and each one repeats both pauses.
    for (int tick = 0; tick < 42; ++tick) {
        demoOf124.logicStep();
    }
    EXPECT_EQ(watch.pauses(), 2 * 2) << "sprite 3 and its default part reported at each of the two toggles";
}

TEST_F(DemoTest, WithoutSprite1EveryFramePaysAPause) {
    // A single sprite with id 2, so each draw step's lookup of sprite 1 fails and pauses once per
    // frame.
    loadDemo("1,\n2,0,32,32,1,1,0,0,\n");
    BITMAP* target = test::makeBitmap(640, 480, 0);
    for (int frame = 1; frame <= 3; ++frame) {
        demo->drawStep(target, nullptr);
        EXPECT_EQ(watch.pauses(), frame);
    }
    destroy_bitmap(target);
    EXPECT_TRUE(
        watch.pauseShowed(0, {{"looking for id  source:1", 40, 300}, {" Sprite not found", 120, 200}}));
}

} // namespace
} // namespace partsprite
