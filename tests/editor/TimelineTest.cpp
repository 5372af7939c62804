// The timeline's logic without a window: which frame a point of the strip means and where a drag
// puts a frame, its scroll, the choice of several frames and the thumbnails of the frames' sprites.
#include "editor/CanvasPanel.h"
#include "editor/FrameChoice.h"
#include "editor/SpriteThumbnails.h"
#include "editor/TimelinePanel.h"
#include "editor/TimelineStrip.h"

#include "data/SpritePartList.h"
#include "platform/DatafileDeleter.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace partsprite {
namespace {

// The sample folder's path comes in from the build as PARTSPRITE_SAMPLE_DATA. The fixtures below
// copy files out of it into a folder of their own, and only the thumbnail tests read it in place.
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;
// Every x in the cases is written as a multiple of the strip's own pitch plus an offset, so the
// cases follow whatever width a thumbnail and its gap take.
constexpr int pitch = TimelineStrip::pitch;

// A strip exactly eight pitches wide shows eight frames, and a point means the first frame shown
// plus x divided by the pitch. With five scrolled away, x = pitch + 1 lands on frame 6. A point
// off the strip has no frame but still a place: the first frame shown on the left and the last
// shown on the right. With three frames, x = 5 * pitch gives place 2, the last frame.
TEST(TimelineStrip, APointMeansTheFrameUnderItAndADropThePlaceItGoesTo) {
    // frame is what frameAt must give and place what placeAt must give. In these cases place is
    // none just for the strip with no frames.
    const struct {
        const char* what;
        std::size_t frames;
        int scrolled;
        int x;
        std::optional<std::size_t> frame;
        std::optional<std::size_t> place;
    } cases[] = {
        {"the first thumbnail's left edge", 20, 0, 0, 0, 0},
        {"the gap after the first thumbnail is its", 20, 0, pitch - 1, 0, 0},
        {"the second thumbnail", 20, 0, pitch, 1, 1},
        {"the last whole thumbnail shown", 20, 0, 7 * pitch + 3, 7, 7},
        {"left of the strip: no frame, the first shown", 20, 0, -5, std::nullopt, 0},
        {"right of the strip: no frame, the last shown", 20, 0, 8 * pitch + 10, std::nullopt, 7},
        {"scrolled by five", 20, 5, pitch + 1, 6, 6},
        {"scrolled, left of the strip: the first shown", 20, 5, -1, std::nullopt, 5},
        {"past the last of three frames", 3, 0, 5 * pitch, std::nullopt, 2},
        {"no frames", 0, 0, 10, std::nullopt, std::nullopt},
        {"scrolled as far as it goes, 64 frames", 64, 100, 7 * pitch, 63, 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a fresh strip, so a scroll set by one case never carries into the next.
        TimelineStrip strip(8 * pitch);
        strip.setCount(c.frames);
        // The scroll is clamped: 100 on 64 frames stops at 56, so x = 7 * pitch means frame 56 + 7
        // = 63.
        strip.scrollBy(c.scrolled);
        EXPECT_EQ(strip.frameAt(c.x), c.frame);
        EXPECT_EQ(strip.placeAt(c.x), c.place);
    }
}

TEST(TimelineStrip, ScrollsWithinTheFramesAndToAFrameChosenOutOfSight) {
    // A width of 8 * pitch + 30 still shows eight frames, since the 30 left over hold no whole
    // thumbnail.
    TimelineStrip strip(8 * pitch + 30);
    EXPECT_EQ(strip.visible(), 8u);
    strip.setCount(64);
    // Scrolling before the first frame clamps at 0.
    strip.scrollBy(-3);
    EXPECT_EQ(strip.firstShown(), 0u);
    // A scroll of 100 stops at 64 - 8 = 56, where the last frame is the last one shown.
    strip.scrollBy(100);
    EXPECT_EQ(strip.firstShown(), 56u) << "the last eight fill the strip";
    // leftOf measures from the first frame shown: (60 - 56) * pitch = 4 * pitch.
    EXPECT_EQ(strip.leftOf(60), 4 * pitch);
    strip.scrollToShow(10);
    EXPECT_EQ(strip.firstShown(), 10u) << "a frame before those shown comes first";
    strip.scrollToShow(12);
    EXPECT_EQ(strip.firstShown(), 10u) << "a frame shown already scrolls nothing";
    // Frames 10 to 17 are shown and 30 lies after them, so the strip scrolls until 30 is the
    // eighth shown: 30 - 8 + 1 = 23.
    strip.scrollToShow(30);
    EXPECT_EQ(strip.firstShown(), 23u) << "a frame after those shown comes last";
    // With 25 frames the furthest scroll is 25 - 8 = 17, so the 23 from before is pulled back to
    // it.
    strip.setCount(25);
    EXPECT_EQ(strip.firstShown(), 17u) << "fewer frames pull the scroll back";
    // Five frames fit in the eight slots, so the furthest first frame shown is 0.
    strip.setCount(5);
    EXPECT_EQ(strip.firstShown(), 0u);
    strip.scrollBy(1);
    EXPECT_EQ(strip.firstShown(), 0u) << "all frames shown: nothing to scroll";
}

// A plain or Ctrl click sets the frame that a later Shift+click runs from. A Shift+click replaces
// the choice with the run between that frame and the one clicked, both ends included, in either
// direction. It does not move that frame, so clicks on 4, Shift 7 and Shift 1 end on 1 to 4. A
// Ctrl+click adds a frame not chosen and takes away one that is.
TEST(FrameChoice, ClicksWithShiftAndCtrlChooseSeveralFrames) {
    struct Click {
        int frame;
        bool shift;
        bool ctrl;
    };
    const struct {
        const char* what;
        std::vector<Click> clicks;
        std::set<int> chosen;
    } cases[] = {
        {"a click chooses one", {{3, false, false}}, {3}},
        {"another click chooses another alone", {{3, false, false}, {5, false, false}}, {5}},
        {"Shift+click: the run from the frame clicked", {{2, false, false}, {5, true, false}}, {2, 3, 4, 5}},
        {"Shift+click backwards", {{5, false, false}, {2, true, false}}, {2, 3, 4, 5}},
        {"a second Shift+click runs from the same frame",
         {{4, false, false}, {7, true, false}, {1, true, false}},
         {1, 2, 3, 4}},
        {"Ctrl+click adds", {{1, false, false}, {4, false, true}, {6, false, true}}, {1, 4, 6}},
        {"Ctrl+click takes one away", {{1, false, false}, {4, false, true}, {1, false, true}}, {4}},
        {"Shift+click after Ctrl+click runs from the Ctrl+clicked frame",
         {{1, false, false}, {4, false, true}, {6, true, false}},
         {4, 5, 6}},
        {"Shift+click with nothing clicked before chooses the frame alone", {{3, true, false}}, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh choice and feeds it the case's clicks in order.
        FrameChoice choice;
        for (const Click& click : c.clicks) {
            choice.click(click.frame, click.shift, click.ctrl);
        }
        EXPECT_EQ(choice.frames(), c.chosen);
    }
}

// Each case starts from the run 2 to 4 and then follows a document with the given count of frames
// and chosen frame. A chosen frame inside the run with all ten frames kept leaves the run as it
// was. A chosen frame outside it gives {8}, three frames leave {2}, and -1 leaves nothing.
TEST(FrameChoice, FollowsTheDocumentsChosenFrameAndItsFrames) {
    const struct {
        const char* what;
        std::size_t frames;
        int chosen;
        std::set<int> after;
    } cases[] = {
        {"the chosen frame is one of those chosen: kept", 10, 4, {2, 3, 4}},
        {"another frame chosen (by a key, an edit): it alone", 10, 8, {8}},
        {"frames removed beneath the choice: the chosen frame alone", 3, 2, {2}},
        {"no frame chosen: none", 10, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameChoice choice;
        // Click 2, then Shift+click 4: the run {2, 3, 4} that every case starts from.
        choice.click(2, false, false);
        choice.click(4, true, false);
        choice.follow(c.frames, c.chosen);
        EXPECT_EQ(choice.frames(), c.after);
    }
}

// The timeline built into a dialog of its own over a document of one animation, without a window:
// its clicks and its buttons' edits, as the panel hands them to the document.
class TimelineOverDocument : public ::testing::Test {
protected:
    // Opens the folder with `animations` as its animations.txt.
    explicit TimelineOverDocument(const std::string& animations = "1,\nwalk\n4,1,10,2,20,3,5,1,8,\n") {
        // The sample's data and parts files are copied in, and animations.txt is written from the
        // argument. In the default, one animation named walk has four frames, each pairing a
        // sprite id with ticks: sprite 1 for 10, 2 for 20, 3 for 5 and 1 for 8.
        for (const char* name : {"data.dat", "charparts.txt", "sprits.txt"}) {
            std::filesystem::copy_file(sampleData / name, folder.root() / name);
        }
        folder.write("animations.txt", animations);
        // The document is made first because the canvas and the panel are built over it, and the
        // panel over the canvas too.
        document.emplace(DataFiles::inFolder(folder.root().string()));
        canvas.emplace(*document, nullptr, told);
        timeline.emplace(*document, *canvas, told);
        // The build is handed a function that places each button as a DIALOG entry 16 pixels high
        // and gives back its index in the dialog.
        PanelBuild into{dialog, [this](int x, int y, int w, const char* text, const std::string&) {
                            dialog.push_back(
                                PlacedObject::make(d_button_proc, x, y, w, 16, const_cast<char*>(text)));
                            return dialog.size() - 1;
                        }};
        // Room for 64 entries is set aside before the build, so entries already placed are not
        // moved while up to that many buttons are pushed.
        dialog.reserve(64);
        timeline->build(into, PanelArea{0, 0, 560, 144});
        // One follow after loading lets both panels take in the opened document, which already has
        // the first animation chosen before any input.
        follow();
    }

    // The canvas and the panel follow the document, as the window's loop has them do after every
    // input.
    void follow() {
        // takeChanges hands over what changed since it was last called, and both panels refresh
        // from that same mask. A test must call follow after each input, or the panels lag behind
        // the document.
        const ChangeMask changed = document->takeChanges();
        canvas->refresh(changed);
        timeline->refresh(changed);
    }

    // The frames' ticks as a save would write them.
    std::vector<int> ticks() const {
        std::vector<int> result;
        // Only the first animation is read; the documents these fixtures open hold one.
        for (const AnimationFrame& frame : document->getAnimations().front().frames) {
            result.push_back(frame.ticks);
        }
        return result;
    }

    test::PauseCounter pauses;
    test::FixtureFolder folder;
    // The document is declared before the canvas, the timeline and the dialog, so it outlives the
    // panels that refer to it.
    std::optional<EditorDocument> document;
    std::vector<std::string> heard;
    // The panels report through told: an outcome's message and a plain text both land in heard,
    // and the third callback does nothing.
    PanelEvents told{[this](const EditorDocument::Outcome& outcome) { heard.push_back(outcome.message); },
                     [this](const std::string& text) { heard.push_back(text); }, [] {}};
    std::optional<CanvasPanel> canvas;
    std::optional<TimelinePanel> timeline;
    std::vector<DIALOG> dialog;
};

// Frame 1 of walk shows sprite id 2, so choosing it selects the record whose id is 2.
TEST_F(TimelineOverDocument, TheFirstAnimationIsShownAndAClickChoosesAFrameAndSelectsItsSprite) {
    EXPECT_EQ(document->getChosenAnimation(), std::optional<std::size_t>(0));
    timeline->clickFrame(1, false, false);
    follow();
    EXPECT_EQ(document->getChosenFrame(), 1);
    ASSERT_TRUE(document->getSelection().sprite.has_value());
    EXPECT_EQ(document->getSprites()[*document->getSelection().sprite].getId(), 2);
}

// setTicks gives each frame in the choice the ticks the field holds. A Shift+click run from 0 to 2
// fills frames 0 to 2 with frame 2's 5. A Ctrl+click on 3 after 0 gives both frame 3's 8. When the
// Ctrl+clicked 3 is taken away again, frames 1 and 2 stay chosen and both end at 20, frame 1's
// ticks, while 3 keeps its 8.
TEST_F(TimelineOverDocument, SetTicksGivesEveryFrameChosenTheTicksOfTheFieldAsOneStep) {
    struct Click {
        int frame;
        bool shift;
        bool ctrl;
    };
    const struct {
        const char* what;
        std::vector<Click> clicks;
        // The field shows the ticks of the frame clicked last.
        std::vector<int> after;
    } cases[] = {
        {"Shift+click: the run", {{0, false, false}, {2, true, false}}, {5, 5, 5, 8}},
        {"Ctrl+click: the frames clicked", {{0, false, false}, {3, false, true}}, {8, 20, 5, 8}},
        {"Ctrl+click taking the chosen frame away: the others keep their choice",
         {{1, false, false}, {2, false, true}, {3, false, true}, {3, false, true}},
         {10, 20, 20, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Click& click : c.clicks) {
            timeline->clickFrame(click.frame, click.shift, click.ctrl);
            // A follow after each click, as the window's loop does, lets the panel see the chosen
            // frame the click left in the document.
            follow();
        }
        timeline->setTicks();
        follow();
        EXPECT_EQ(ticks(), c.after);
        // One undo must bring every frame back, which also lets the next case start from the
        // opened ticks.
        ASSERT_TRUE(document->undo()) << "one step";
        follow();
        EXPECT_EQ(ticks(), (std::vector<int>{10, 20, 5, 8}));
    }
}

// Each direction is set and saved as its word, then steps from a clicked frame are compared.
// Forward from 2 wraps to 3, 0, 1; reverse from 1 wraps to 0, 3, 2; ping-pong from 2 turns at 3
// and at 0.
TEST_F(TimelineOverDocument, TheDirectionChosenIsOneStepAndTheStepsFollowItsTurn) {
    const struct {
        AnimationDirection direction;
        int from;
        std::vector<int> stepped;
    } cases[] = {
        {AnimationDirection::forward, 2, {3, 0, 1}},
        {AnimationDirection::reverse, 1, {0, 3, 2}},
        // Up to the last frame and back down, neither end twice in a row.
        {AnimationDirection::pingPong, 2, {3, 2, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(directionWord(c.direction));
        timeline->setDirection(c.direction);
        follow();
        EXPECT_EQ(document->getAnimations().front().direction, directionWord(c.direction));
        timeline->clickFrame(c.from, false, false);
        follow();
        std::vector<int> stepped;
        for (std::size_t i = 0; i < c.stepped.size(); ++i) {
            timeline->step(1);
            follow();
            stepped.push_back(document->getChosenFrame());
        }
        EXPECT_EQ(stepped, c.stepped);
        // The canvas is stopped before the next case sets its direction.
        canvas->stopPlaying();
    }
    // Three directions were set in turn, and one undo takes back only the last, ping-pong, leaving
    // reverse.
    ASSERT_TRUE(document->undo());
    follow();
    EXPECT_EQ(document->getAnimations().front().direction, "reverse") << "each direction chosen is a step";
}

// 64 frames of the sample's three sprites in turn, in the file's second form.
std::string longWalk() {
    // A header line names the second form, then one animation with the line "long forward" and 64
    // frames. Each frame's pair gives sprite frame % 3 + 1 for 4 ticks, so frame 0 shows sprite 1
    // and frame 4 shows sprite 2.
    std::string text = "animations 2,\n1,\nlong forward\n64,";
    for (int frame = 0; frame < 64; ++frame) {
        text += std::to_string(frame % 3 + 1) + ",4,";
    }
    return text + "\n";
}

class LongTimeline : public TimelineOverDocument {
protected:
    // The long text takes the place of the default animations.txt.
    LongTimeline() : TimelineOverDocument(longWalk()) {}
};

TEST_F(LongTimeline, StepsGoThroughAll64FramesRoundToTheFirstChoosingEachAndItsSprite) {
    ASSERT_EQ(document->getAnimations().front().frames.size(), 64u);
    timeline->clickFrame(0, false, false);
    follow();
    // Step n from frame 0 lands on n % 64, so the 64th step comes round to frame 0. The sprite id
    // is the frame % 3 + 1, so step 64 gives frame 0 and sprite 1.
    for (int frame = 1; frame <= 64; ++frame) {
        timeline->step(1);
        follow();
        SCOPED_TRACE("step " + std::to_string(frame));
        ASSERT_EQ(document->getChosenFrame(), frame % 64);
        EXPECT_EQ(canvas->playingFrame(), frame % 64) << "the canvas shows the frame chosen";
        ASSERT_TRUE(document->getSelection().sprite.has_value());
        EXPECT_EQ(document->getSprites()[*document->getSelection().sprite].getId(), frame % 64 % 3 + 1);
    }
    EXPECT_FALSE(canvas->isRunning()) << "stepping pauses";
    // Stepping back from frame 0 wraps to the last, 63.
    timeline->step(-1);
    follow();
    EXPECT_EQ(document->getChosenFrame(), 63) << "back from the first is the last";
}

class Thumbnails : public ::testing::Test {
protected:
    // The document is opened over the sample folder with the datafile already loaded. The parts
    // list is loaded too, so the test can find part 7's cell on its sheet.
    Thumbnails()
        : data(load_datafile((sampleData / "data.dat").c_str())),
          document(DataFiles::inFolder(sampleData.string()), data.get()) {
        catalogue.load((sampleData / "charparts.txt").c_str());
    }

    test::PauseCounter pauses;
    // data is declared before document, so it is loaded before the document's constructor is
    // handed data.get() and destroyed after the document. DatafileDeleter frees it when the
    // fixture goes.
    std::unique_ptr<DATAFILE, DatafileDeleter> data;
    EditorDocument document;
    SpritePartList catalogue;
    SpriteThumbnails thumbnails;
};

TEST_F(Thumbnails, ASpriteIsFittedWholeIntoItsThumbnailAndKeptOnceDrawn) {
    ASSERT_NE(data, nullptr);
    // Sprite 3 of the sample is part 7 alone (the cat), a 32x32 cell drawn 64x64 at the root: its
    // thumbnail is the cell scaled to the thumbnail's side.
    BITMAP* cat = thumbnails.of(document, data.get(), 3);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->w, SpriteThumbnails::size);
    EXPECT_EQ(cat->h, SpriteThumbnails::size);
    const SpritePart part = catalogue.findPart(7);
    // The part's sheet is the datafile entry at the part's sheet index, read as a bitmap.
    auto* sheet = static_cast<BITMAP*>(data.get()[part.getSheetIndex()].dat);
    int checked = 0;
    int matching = 0;
    // Each thumbnail pixel is compared with the cell pixel it scales from. x * 32 / size stays
    // within 0 to 31 for any x below size; were size 64, x = 10 would read column 5.
    for (int y = 0; y < SpriteThumbnails::size; ++y) {
        for (int x = 0; x < SpriteThumbnails::size; ++x) {
            const int colour =
                getpixel(sheet, part.getColumn() * part.getWidth() + x * 32 / SpriteThumbnails::size,
                         part.getRow() * part.getHeight() + y * 32 / SpriteThumbnails::size);
            // Mask pixels are skipped, so only pixels the cell draws are counted.
            if (colour != makecol(255, 0, 255)) {
                ++checked;
                matching += getpixel(cat, x, y) == colour ? 1 : 0;
            }
        }
    }
    // At least 100 drawn pixels must be checked, and 90 in 100 of them must match, leaving room
    // for the thumbnail's scaling to round differently.
    ASSERT_GT(checked, 100);
    EXPECT_GE(matching * 100, checked * 90) << matching << " of " << checked;

    // A second request for the same id gives the same bitmap back.
    EXPECT_EQ(thumbnails.of(document, data.get(), 3), cat) << "kept, not drawn again";
    BITMAP* figure = thumbnails.of(document, data.get(), 1);
    ASSERT_NE(figure, nullptr);
    int differing = 0;
    for (int y = 0; y < SpriteThumbnails::size; ++y) {
        for (int x = 0; x < SpriteThumbnails::size; ++x) {
            differing += getpixel(figure, x, y) != getpixel(cat, x, y) ? 1 : 0;
        }
    }
    // Sprite 1 must differ from the cat at more than 200 pixels.
    EXPECT_GT(differing, 200) << "another sprite, another picture";
    EXPECT_EQ(thumbnails.of(document, data.get(), 99), nullptr) << "no sprite has the id";
    // recordOf turns a sprite id into the index of its record: id 2 is record 1, and an unknown id
    // gives none.
    EXPECT_EQ(SpriteThumbnails::recordOf(document, 2), std::optional<std::size_t>(1));
    EXPECT_EQ(SpriteThumbnails::recordOf(document, 99), std::nullopt);
}

} // namespace
} // namespace partsprite
