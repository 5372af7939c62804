// The Animations panel's edits of the document, read back through the text that a save writes:
// frames added, reordered and timed (one at a time and as the timeline does), directions, the 256-frame
// limit and the file's second form, a sprite that frames use, undo to the opened state, and animations.txt
// saved with the other files or left alone when there is none.
#include "editor/EditorDocument.h"

#include "editor/AnimationChoice.h"
#include "editor/AnimationEdits.h"
#include "editor/ProposedEdit.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace partsprite {
namespace {

using Needs = EditorDocument::Needs;

using test::FixtureFolder;

// The folder that data.dat is copied from, given by the PARTSPRITE_SAMPLE_DATA macro.
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

const std::string catalogue = "2,\na\n1,3,0,0,32,32,\nb\n2,3,1,0,32,32,\n";
// Sprites 1, 2 and 3, then a second record of id 3.
const std::string sprites =
    "4,\n1,0,32,32,1,1,0,0,\n2,0,32,32,1,2,0,0,\n3,0,32,32,1,1,0,0,\n3,0,32,32,1,2,0,0,\n";
// One animation, walk, of two frames: sprite 1 for 10 ticks, then sprite 2 for 20. The frames line
// is the frame count, then an id and a number of ticks for each frame.
const std::string walk = "1,\nwalk\n2,1,10,2,20,\n";

class AnimationDocument : public ::testing::Test {
protected:
    // Writes a fresh set of files and opens a new EditorDocument on them. A second call destroys
    // the previous document in place through emplace, so a reference it returned earlier must not
    // be used after; tests that reopen move to the new one.
    EditorDocument& open(const char* animations) {
        // data.dat is overwritten from the sample folder, so a second open starts from the same
        // bytes.
        std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat",
                                   std::filesystem::copy_options::overwrite_existing);
        folder.write("charparts.txt", catalogue);
        folder.write("sprits.txt", sprites);
        // Removed first, so that a null `animations` opens a folder without the file even after an
        // earlier open in the same test wrote one.
        std::filesystem::remove(folder.root() / "animations.txt");
        if (animations != nullptr) {
            folder.write("animations.txt", animations);
        }
        document.emplace(DataFiles::inFolder(folder.root().string()));
        return *document;
    }

    // What a save would write into animations.txt now.
    std::string animationsText() const { return document->savedTexts()[2]; }

    // Reads a saved file in binary, so its bytes are compared exactly as they are on disk.
    std::string onDisk(const char* name) const {
        std::ifstream in(folder.path(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    FixtureFolder folder;
    // Empty until open(), and each open() replaces it.
    std::optional<EditorDocument> document;
};

TEST_F(AnimationDocument, FramesAreAddedAfterTheChosenOneMovedTimedAndUndoneToTheOpenedState) {
    EditorDocument& doc = open(walk.c_str());
    ASSERT_EQ(animationsText(), walk);
    doc.chooseAnimation(0);
    doc.chooseFrame(0);
    // Choosing a frame selects the sprite record it shows: frame 0 shows id 1, which is record 0.
    ASSERT_EQ(doc.getSelection().sprite, std::optional<std::size_t>(0)) << "frame 0 shows sprite 1";
    doc.selectSprite(3); // the record that id 3 finds
    struct Step {
        const char* what;
        std::function<EditorDocument::Outcome(EditorDocument&)> edit;
        const char* text; // animations.txt after it
        int chosenFrame;
    };
    // Each expected text follows from the one before. Adding sprite 3 for 5 ticks after frame 0 of
    // 1,10 2,20 gives 1,10 3,5 2,20, and the new frame, 1, is chosen. The chosen frame then moves
    // with the frame it names.
    const Step steps[] = {
        {"add after the chosen frame",
         [](EditorDocument& d) { return d.commit(d.animationEdits().addFrame(5)); },
         "1,\nwalk\n3,1,10,3,5,2,20,\n", 1},
        {"move it later", [](EditorDocument& d) { return d.commit(d.animationEdits().moveFrame(false)); },
         "1,\nwalk\n3,1,10,2,20,3,5,\n", 2},
        {"set its duration",
         [](EditorDocument& d) { return d.commit(d.animationEdits().setFrameDuration(7)); },
         "1,\nwalk\n3,1,10,2,20,3,7,\n", 2},
        {"move it to the front",
         [](EditorDocument& d) {
             // Two moves earlier take frame 2 to the front; only the second outcome is checked.
             d.commit(d.animationEdits().moveFrame(true));
             return d.commit(d.animationEdits().moveFrame(true));
         },
         "1,\nwalk\n3,3,7,1,10,2,20,\n", 0},
        {"remove the middle one",
         [](EditorDocument& d) {
             // After the move the frames are 3,7 1,10 2,20. Removing frame 1 leaves 3,7 2,20, with
             // frame 1 (now 2,20) still chosen.
             d.chooseFrame(1);
             return d.commit(d.animationEdits().removeFrame());
         },
         "1,\nwalk\n2,3,7,2,20,\n", 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_TRUE(step.edit(doc).changed);
        EXPECT_EQ(animationsText(), step.text);
        EXPECT_EQ(doc.getChosenFrame(), step.chosenFrame);
    }
    // Selecting record 0 first shows that choosing frame 0 changes the selection. The frame shows
    // id 3, which resolves to record 3, the later of the two records of id 3.
    doc.selectSprite(0);
    doc.chooseFrame(0);
    EXPECT_EQ(doc.getSelection().sprite, std::optional<std::size_t>(3)) << "the later record of id 3";
    doc.chooseFrame(1);
    EXPECT_EQ(doc.getChosenFrame(), 1);
    // Frame 1 is the last of two. These three proposals are refused and add no undo step.
    EXPECT_FALSE(doc.commit(doc.animationEdits().moveFrame(false)).changed) << "the last frame goes no later";
    EXPECT_FALSE(doc.commit(doc.animationEdits().setFrameDuration(0)).changed);
    EXPECT_FALSE(doc.commit(doc.animationEdits().setFrameDuration(65536)).changed);
    EXPECT_TRUE(doc.isModified());
    // Undoing until nothing is left must bring back the opened text and clear the modified flag.
    while (doc.undo()) {
    }
    EXPECT_EQ(animationsText(), walk);
    EXPECT_FALSE(doc.isModified());
    // Redoing all the way brings back the state after the last step.
    while (doc.redo()) {
    }
    EXPECT_EQ(animationsText(), "1,\nwalk\n2,3,7,2,20,\n");
}

// Two animations: walk shows sprites 1 and 2 for 10 and 20 ticks, idle sprite 3 for 5.
const std::string two = "2,\nwalk\n2,1,10,2,20,\nidle\n1,3,5,\n";

// Where an edit of the table starts: the panel's choice and the sprite selected on the canvas.
struct Start {
    // The defaults mean nothing chosen: no animation, frame -1 for no frame, and no sprite
    // selected. The cases' braced lists fill the fields in order, so {0, 1} is animation 0, frame
    // 1, and {} leaves all three unset.
    Start(std::optional<std::size_t> chosenAnimation = std::nullopt, int chosenFrame = -1,
          std::optional<std::size_t> selectedSprite = std::nullopt)
        : animation(chosenAnimation), frame(chosenFrame), sprite(selectedSprite) {}

    std::optional<std::size_t> animation;
    int frame;
    std::optional<std::size_t> sprite;
};

// The order matters. Choosing a frame selects the sprite it shows, so a given sprite is selected
// last and stays selected; without one, the selection is whatever the frame chose.
void choose(EditorDocument& doc, const Start& start) {
    doc.chooseAnimation(start.animation);
    doc.chooseFrame(start.frame);
    if (start.sprite) {
        doc.selectSprite(*start.sprite);
    }
}

TEST_F(AnimationDocument, EachProposedEditIsOneStepWithItsChoiceAfterAndIsUndoneWhole) {
    struct Case {
        const char* what;
        Start start;
        std::function<ProposedEdit(const AnimationEdits&)> propose;
        const char* text; // animations.txt after it
        AnimationChoice after;
        const char* message;
    };
    // Frame numbers in messages count from 1. Sprite record 2 (id 3), added after frame 0, becomes
    // index 1 and is reported as frame 2.
    const Case cases[] = {
        {"a new animation, chosen",
         {},
         [](const AnimationEdits& e) { return e.add("jump"); },
         "3,\nwalk\n2,1,10,2,20,\nidle\n1,3,5,\njump\n0,\n",
         {2, -1},
         "animation jump added"},
        {"the chosen one renamed",
         {0, 1},
         [](const AnimationEdits& e) { return e.rename("run"); },
         "2,\nrun\n2,1,10,2,20,\nidle\n1,3,5,\n",
         {0, 1},
         ""},
        {"the last deleted: the one before it chosen",
         {1},
         [](const AnimationEdits& e) { return e.remove(); },
         "1,\nwalk\n2,1,10,2,20,\n",
         {0, -1},
         "animation idle deleted"},
        {"the first deleted: the next chosen",
         {0, 1},
         [](const AnimationEdits& e) { return e.remove(); },
         "1,\nidle\n1,3,5,\n",
         {0, -1},
         "animation walk deleted"},
        {"the selected sprite after the chosen frame",
         {0, 0, 2},
         [](const AnimationEdits& e) { return e.addFrame(5); },
         "2,\nwalk\n3,1,10,3,5,2,20,\nidle\n1,3,5,\n",
         {0, 1},
         "sprite 3 added as frame 2"},
        {"the selected sprite at the end without a chosen frame",
         {0, -1, 0},
         [](const AnimationEdits& e) { return e.addFrame(7); },
         "2,\nwalk\n3,1,10,2,20,1,7,\nidle\n1,3,5,\n",
         {0, 2},
         "sprite 1 added as frame 3"},
        {"the last frame removed: the one before it chosen",
         {0, 1},
         [](const AnimationEdits& e) { return e.removeFrame(); },
         "2,\nwalk\n1,1,10,\nidle\n1,3,5,\n",
         {0, 0},
         ""},
        {"the only frame removed: none chosen",
         {1, 0},
         [](const AnimationEdits& e) { return e.removeFrame(); },
         "2,\nwalk\n2,1,10,2,20,\nidle\n0,\n",
         {1, -1},
         ""},
        {"the first frame moved later",
         {0, 0},
         [](const AnimationEdits& e) { return e.moveFrame(false); },
         "2,\nwalk\n2,2,20,1,10,\nidle\n1,3,5,\n",
         {0, 1},
         ""},
        {"the last frame moved earlier",
         {0, 1},
         [](const AnimationEdits& e) { return e.moveFrame(true); },
         "2,\nwalk\n2,2,20,1,10,\nidle\n1,3,5,\n",
         {0, 0},
         ""},
        {"the longest duration",
         {0, 1},
         [](const AnimationEdits& e) { return e.setFrameDuration(65535); },
         "2,\nwalk\n2,1,10,2,65535,\nidle\n1,3,5,\n",
         {0, 1},
         ""},
        // A direction other than forward needs the file's second form, for every record.
        {"the chosen one played in reverse",
         {0, 1},
         [](const AnimationEdits& e) { return e.setDirection(AnimationDirection::reverse); },
         "animations 2,\n2,\nwalk reverse\n2,1,10,2,20,\nidle forward\n1,3,5,\n",
         {0, 1},
         "walk plays reverse"},
        {"the chosen one played ping-pong",
         {1},
         [](const AnimationEdits& e) { return e.setDirection(AnimationDirection::pingPong); },
         "animations 2,\n2,\nwalk forward\n2,1,10,2,20,\nidle ping-pong\n1,3,5,\n",
         {1, -1},
         "idle plays ping-pong"},
    };
    // Each case opens the two-animation file afresh, so no case sees another's edits or undo
    // steps.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument& doc = open(two.c_str());
        choose(doc, c.start);
        // Taken before the proposal, to check that the commit leaves the canvas selection as it
        // was.
        const Selection selection = doc.getSelection();
        const ProposedEdit proposed = c.propose(doc.animationEdits());
        EXPECT_EQ(animationsText(), two) << "a proposal changes nothing";
        EXPECT_EQ(proposed.choiceAfter, std::optional<AnimationChoice>(c.after));
        const EditorDocument::Outcome outcome = doc.commit(proposed);
        EXPECT_TRUE(outcome.changed);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(animationsText(), c.text);
        EXPECT_EQ((AnimationChoice{doc.getChosenAnimation(), doc.getChosenFrame()}), c.after);
        EXPECT_EQ(doc.getSelection(), selection) << "the canvas keeps its selection";
        // One undo returns to the opened text with nothing left to undo, which shows that each
        // proposal commits as a single step.
        EXPECT_TRUE(doc.undo());
        EXPECT_EQ(animationsText(), two) << "one step";
        EXPECT_FALSE(doc.canUndo());
        EXPECT_FALSE(doc.isModified());
        EXPECT_TRUE(doc.redo());
        EXPECT_EQ(animationsText(), c.text);
    }
}

TEST_F(AnimationDocument, ARefusedEditIsOneOfNoChangesWithItsReason) {
    struct Case {
        const char* what;
        Start start;
        std::function<ProposedEdit(const AnimationEdits&)> propose;
        const char* reason; // a part of the message
    };
    const Case cases[] = {
        {"a name in use",
         {},
         [](const AnimationEdits& e) { return e.add("idle"); },
         "an animation named idle exists already"},
        {"a number for a name",
         {},
         [](const AnimationEdits& e) { return e.add("12"); },
         "cannot be a number"},
        {"a name of two words", {}, [](const AnimationEdits& e) { return e.add("two words"); }, "one word"},
        {"renamed with none chosen",
         {},
         [](const AnimationEdits& e) { return e.rename("run"); },
         "choose an animation first"},
        {"renamed as the other",
         {0},
         [](const AnimationEdits& e) { return e.rename("idle"); },
         "an animation named idle exists already"},
        {"renamed as itself", {0}, [](const AnimationEdits& e) { return e.rename("walk"); }, ""},
        {"deleted with none chosen",
         {},
         [](const AnimationEdits& e) { return e.remove(); },
         "choose an animation first"},
        {"a frame with no animation chosen",
         {},
         [](const AnimationEdits& e) { return e.addFrame(5); },
         "choose an animation first"},
        {"a frame of no ticks",
         {0},
         [](const AnimationEdits& e) { return e.addFrame(0); },
         "a frame lasts 1 to 65535 ticks"},
        {"a frame beyond 16 bits of ticks",
         {0},
         [](const AnimationEdits& e) { return e.addFrame(65536); },
         "a frame lasts 1 to 65535 ticks"},
        {"a frame removed with none chosen",
         {0},
         [](const AnimationEdits& e) { return e.removeFrame(); },
         "choose a frame first"},
        {"the first frame moved earlier",
         {0, 0},
         [](const AnimationEdits& e) { return e.moveFrame(true); },
         "the frame is the first already"},
        {"the last frame moved later",
         {0, 1},
         [](const AnimationEdits& e) { return e.moveFrame(false); },
         "the frame is the last already"},
        {"a duration with no frame chosen",
         {0},
         [](const AnimationEdits& e) { return e.setFrameDuration(5); },
         "choose a frame first"},
        {"a duration of no ticks",
         {0, 0},
         [](const AnimationEdits& e) { return e.setFrameDuration(0); },
         "a frame lasts 1 to 65535 ticks"},
        {"the duration it has", {0, 0}, [](const AnimationEdits& e) { return e.setFrameDuration(10); }, ""},
        {"a direction with none chosen",
         {},
         [](const AnimationEdits& e) { return e.setDirection(AnimationDirection::reverse); },
         "choose an animation first"},
        {"the direction it plays in",
         {0},
         [](const AnimationEdits& e) { return e.setDirection(AnimationDirection::forward); },
         ""},
    };
    // Every case here must be refused: no edit, no choice to apply, the document unchanged and no
    // undo step.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument& doc = open(two.c_str());
        choose(doc, c.start);
        const AnimationChoice choice{doc.getChosenAnimation(), doc.getChosenFrame()};
        const ProposedEdit proposed = c.propose(doc.animationEdits());
        EXPECT_TRUE(proposed.edit.empty());
        EXPECT_EQ(proposed.choiceAfter, std::nullopt);
        // find() of an empty reason always succeeds, so for the cases with no message the check
        // below does the work: the message must be empty exactly when the reason is.
        EXPECT_NE(proposed.message.find(c.reason), std::string::npos) << proposed.message;
        EXPECT_EQ(proposed.message.empty(), c.reason[0] == '\0') << proposed.message;
        const EditorDocument::Outcome outcome = doc.commit(proposed);
        EXPECT_FALSE(outcome.changed);
        EXPECT_EQ(outcome.message, proposed.message);
        EXPECT_EQ(animationsText(), two);
        EXPECT_EQ((AnimationChoice{doc.getChosenAnimation(), doc.getChosenFrame()}), choice);
        EXPECT_FALSE(doc.canUndo());
        EXPECT_FALSE(doc.isModified());
    }
}

// The timeline's edits start from three animations: walk of four frames (sprite 1 twice, so that
// only the ticks tell its frames apart), idle of one and full of the ten that the file's first form keeps.
const std::vector<std::pair<std::string, std::string>> timelineRecords = {
    {"walk", "4,1,10,2,20,3,30,1,40,"},
    {"idle", "1,3,5,"},
    {"full", "10,1,1,2,2,3,3,1,4,2,5,3,6,1,7,2,8,3,9,1,10,"},
};

// animations.txt of `timelineRecords`, with animation `changed` given the frames `frames`.
std::string timelineText(std::optional<std::size_t> changed = std::nullopt, const std::string& frames = {}) {
    // The first line is the count, then a name line and a frames line for each animation. `changed
    // == i` is false when `changed` is empty, so with no arguments the three records come out
    // unchanged.
    std::string text = std::to_string(timelineRecords.size()) + ",\n";
    for (std::size_t i = 0; i < timelineRecords.size(); ++i) {
        text += timelineRecords[i].first + "\n" + (changed == i ? frames : timelineRecords[i].second) + "\n";
    }
    return text;
}

// One edit of the timeline: where it starts, the proposal, and either the frames of the chosen
// animation after it, the choice after and the message, or (`frames` null) a part of the refusal.
struct TimelineCase {
    const char* what;
    Start start;
    std::function<ProposedEdit(const AnimationEdits&)> propose;
    const char* frames;
    AnimationChoice after;
    const char* message;
};

class TimelineEdits : public AnimationDocument {
protected:
    // Applies `c` through the document's one way in, then undoes and redoes it.
    void check(const TimelineCase& c) {
        SCOPED_TRACE(c.what);
        // The same three animations are opened for each case, and `before` is the text each result
        // is compared with.
        const std::string before = timelineText();
        EditorDocument& doc = open(before.c_str());
        ASSERT_EQ(animationsText(), before);
        choose(doc, c.start);
        const Selection selection = doc.getSelection();
        const AnimationChoice choice{doc.getChosenAnimation(), doc.getChosenFrame()};
        const ProposedEdit proposed = c.propose(doc.animationEdits());
        EXPECT_EQ(animationsText(), before) << "a proposal changes nothing";
        // A null `frames` marks a refusal, and `message` then holds a part of its reason.
        if (c.frames == nullptr) {
            EXPECT_TRUE(proposed.edit.empty());
            EXPECT_EQ(proposed.choiceAfter, std::nullopt);
            EXPECT_NE(proposed.message.find(c.message), std::string::npos) << proposed.message;
            EXPECT_EQ(proposed.message.empty(), c.message[0] == '\0') << proposed.message;
            const EditorDocument::Outcome outcome = doc.commit(proposed);
            EXPECT_FALSE(outcome.changed);
            EXPECT_EQ(animationsText(), before);
            EXPECT_EQ((AnimationChoice{doc.getChosenAnimation(), doc.getChosenFrame()}), choice);
            EXPECT_FALSE(doc.canUndo());
            return;
        }
        // The expected text replaces the frames of c.after.animation, so a case that passes must
        // name the edited animation in `after`.
        const std::string after = timelineText(c.after.animation, c.frames);
        EXPECT_EQ(proposed.choiceAfter, std::optional<AnimationChoice>(c.after));
        const EditorDocument::Outcome outcome = doc.commit(proposed);
        EXPECT_TRUE(outcome.changed);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(animationsText(), after);
        EXPECT_EQ((AnimationChoice{doc.getChosenAnimation(), doc.getChosenFrame()}), c.after);
        EXPECT_EQ(doc.getSelection(), selection) << "the canvas keeps its selection";
        EXPECT_TRUE(doc.undo());
        EXPECT_EQ(animationsText(), before) << "one step, undone whole";
        EXPECT_FALSE(doc.canUndo());
        EXPECT_FALSE(doc.isModified());
        // Undo does not bring an older choice back, but keeps it within the animation.
        ASSERT_EQ(doc.getChosenAnimation(), c.start.animation);
        // Undo can shorten the animation. Copying the last of four frames leaves frame 4 chosen of
        // five, and after the undo the chosen frame must be back within the four.
        EXPECT_LT(doc.getChosenFrame(),
                  static_cast<int>(doc.getAnimations()[*c.start.animation].frames.size()));
        EXPECT_TRUE(doc.redo());
        EXPECT_EQ(animationsText(), after);
    }
};

TEST_F(TimelineEdits, AFrameDraggedToAPlaceLandsThereTheOthersKeepingTheirOrder) {
    // Builds a proposal for fixed indices. The indices are captured by value, so the proposal can
    // be called after the factory returns.
    const auto move = [](int from, int to) {
        return [from, to](const AnimationEdits& e) { return e.moveFrameTo(from, to); };
    };
    // Refusals number frames from 1: index 4 is reported as frame 5, index -1 as frame 0, and a
    // count of one reads "1 frame". Moving a frame to its own place is refused with no message.
    const TimelineCase cases[] = {
        {"the first to the third", {0, 0}, move(0, 2), "4,2,20,3,30,1,10,1,40,", {0, 2}, ""},
        {"the first to the last", {0, 0}, move(0, 3), "4,2,20,3,30,1,40,1,10,", {0, 3}, ""},
        {"the last to the second", {0, 3}, move(3, 1), "4,1,10,1,40,2,20,3,30,", {0, 1}, ""},
        {"the last to the first", {0, 3}, move(3, 0), "4,1,40,1,10,2,20,3,30,", {0, 0}, ""},
        {"to the next place", {0, 1}, move(1, 2), "4,1,10,3,30,2,20,1,40,", {0, 2}, ""},
        {"a frame not chosen, chosen after", {0}, move(2, 0), "4,3,30,1,10,2,20,1,40,", {0, 0}, ""},
        {"one place past the last",
         {0, 0},
         move(0, 4),
         nullptr,
         {},
         "frame 5 is not one of the 4 frames of walk"},
        {"from before the first",
         {0, 0},
         move(-1, 0),
         nullptr,
         {},
         "frame 0 is not one of the 4 frames of walk"},
        {"from past the last", {0}, move(4, 0), nullptr, {}, "frame 5 is not one of the 4 frames of walk"},
        {"past the only frame", {1, 0}, move(0, 1), nullptr, {}, "frame 2 is not one of the 1 frame of idle"},
        {"to its own place", {0, 1}, move(1, 1), nullptr, {}, ""},
        {"with no animation chosen", {}, move(0, 1), nullptr, {}, "choose an animation first"},
    };
    for (const TimelineCase& c : cases) {
        check(c);
    }
}

TEST_F(TimelineEdits, TheChosenFrameIsCopiedRightAfterItself) {
    const auto duplicate = [](const AnimationEdits& e) { return e.duplicateFrame(); };
    // With no frame chosen, the copy is refused with the frame reason, whether or not an animation
    // is chosen.
    const TimelineCase cases[] = {
        {"a middle frame",
         {0, 1},
         duplicate,
         "5,1,10,2,20,2,20,3,30,1,40,",
         {0, 2},
         "frame 2 copied as frame 3"},
        {"the first frame",
         {0, 0},
         duplicate,
         "5,1,10,1,10,2,20,3,30,1,40,",
         {0, 1},
         "frame 1 copied as frame 2"},
        {"the last frame",
         {0, 3},
         duplicate,
         "5,1,10,2,20,3,30,1,40,1,40,",
         {0, 4},
         "frame 4 copied as frame 5"},
        {"the only frame", {1, 0}, duplicate, "2,3,5,3,5,", {1, 1}, "frame 1 copied as frame 2"},
        {"with no frame chosen", {0}, duplicate, nullptr, {}, "choose a frame first"},
        {"with no animation chosen", {}, duplicate, nullptr, {}, "choose a frame first"},
    };
    for (const TimelineCase& c : cases) {
        check(c);
    }
}

TEST_F(TimelineEdits, SeveralFramesAreGivenOneDurationInOneStep) {
    // The ticks are 64-bit, so values such as 65536 reach the range check intact.
    const auto time = [](std::set<int> frames, std::int64_t ticks) {
        return [frames, ticks](const AnimationEdits& e) { return e.setDurations(frames, ticks); };
    };
    // The set is sorted and holds no repeats. The message counts every frame named, even those
    // that already last that long; if all of them do, the edit is refused with no message. The
    // chosen frame, -1 included, is kept.
    const TimelineCase cases[] = {
        {"two apart, the choice kept",
         {0, 1},
         time({0, 2}, 7),
         "4,1,7,2,20,3,7,1,40,",
         {0, 1},
         "2 frames given 7 ticks"},
        {"all at the longest",
         {0, 3},
         time({0, 1, 2, 3}, 65535),
         "4,1,65535,2,65535,3,65535,1,65535,",
         {0, 3},
         "4 frames given 65535 ticks"},
        {"the last, none chosen",
         {0},
         time({3}, 1),
         "4,1,10,2,20,3,30,1,1,",
         {0, -1},
         "1 frame given 1 tick"},
        {"one of them lasting so already",
         {0, 0},
         time({0, 1}, 20),
         "4,1,20,2,20,3,30,1,40,",
         {0, 0},
         "2 frames given 20 ticks"},
        {"all lasting so already", {0, 0}, time({1}, 20), nullptr, {}, ""},
        {"an empty set", {0, 0}, time({}, 5), nullptr, {}, "choose the frames to time first"},
        {"one past the last",
         {0, 0},
         time({0, 4}, 5),
         nullptr,
         {},
         "frame 5 is not one of the 4 frames of walk"},
        {"one before the first",
         {0, 0},
         time({-1, 2}, 5),
         nullptr,
         {},
         "frame 0 is not one of the 4 frames of walk"},
        {"no ticks", {0, 0}, time({0, 1}, 0), nullptr, {}, "a frame lasts 1 to 65535 ticks"},
        {"beyond 16 bits of ticks",
         {0, 0},
         time({0, 1}, 65536),
         nullptr,
         {},
         "a frame lasts 1 to 65535 ticks"},
        {"with no animation chosen", {}, time({0}, 5), nullptr, {}, "choose an animation first"},
    };
    for (const TimelineCase& c : cases) {
        check(c);
    }
}

TEST_F(TimelineEdits, ASpritePickedByIdIsAddedAfterTheChosenFrameNotTheCanvasSelection) {
    const auto add = [](std::int32_t id, std::int64_t ticks) {
        return [id, ticks](const AnimationEdits& e) { return e.addFrameOf(id, ticks); };
    };
    // addFrameOf takes a sprite id, not a record index, and adds the frame after the chosen one or
    // at the end. In the case given no ticks, the new frame lasts 10.
    const TimelineCase cases[] = {
        // Sprite 1 is selected on the canvas: the frame is of the id given all the same.
        {"after the chosen frame",
         {0, 1, 0},
         add(3, 5),
         "5,1,10,2,20,3,5,3,30,1,40,",
         {0, 2},
         "sprite 3 added as frame 3"},
        {"at the end with none chosen",
         {0, -1, 1},
         add(1, 7),
         "5,1,10,2,20,3,30,1,40,1,7,",
         {0, 4},
         "sprite 1 added as frame 5"},
        {"with no sprite selected, for the ticks of a new frame",
         {1, 0},
         [](const AnimationEdits& e) { return e.addFrameOf(2); },
         "2,3,5,2,10,",
         {1, 1},
         "sprite 2 added as frame 2"},
        {"an id the list lacks", {0, 0, 0}, add(9, 5), nullptr, {}, "the sprite list holds no sprite 9"},
        {"no ticks", {0, 0}, add(1, 0), nullptr, {}, "a frame lasts 1 to 65535 ticks"},
        {"with no animation chosen", {}, add(1, 5), nullptr, {}, "choose an animation first"},
    };
    for (const TimelineCase& c : cases) {
        check(c);
    }
}

// The file's second form keeps 256 frames: an animation grows past the first form's ten, is saved
// in the second form and read back the same, and stops at 256 whichever edit adds the frame.
TEST_F(AnimationDocument, AnAnimationOfManyFramesIsSavedInTheSecondFormAndStopsAt256) {
    EditorDocument& doc = open(walk.c_str());
    doc.chooseAnimation(0);
    // No frame is chosen, so each added frame goes to the end.
    doc.chooseFrame(-1);
    // Record 2 is id 3, so the 62 frames added show sprite 3 for 2 to 63 ticks.
    doc.selectSprite(2);
    for (int i = 2; i < 64; ++i) {
        ASSERT_TRUE(doc.commit(doc.animationEdits().addFrame(i)).changed) << i;
    }
    // At 64 frames the animation is past the first form's ten, so the save writes the second form:
    // a header line, then each name with its direction.
    ASSERT_TRUE(doc.save().changed);
    std::string expected = "animations 2,\n1,\nwalk forward\n64,1,10,2,20,";
    for (int i = 2; i < 64; ++i) {
        expected += "3," + std::to_string(i) + ",";
    }
    EXPECT_EQ(onDisk("animations.txt"), expected + "\n");
    const std::vector<Animation> made = doc.getAnimations();
    // The expected text, opened again without its final newline, must read back as the same
    // animations.
    EditorDocument& reopened = open(expected.c_str());
    EXPECT_EQ(reopened.getAnimations(), made);

    reopened.chooseAnimation(0);
    reopened.chooseFrame(-1);
    reopened.selectSprite(0);
    // Record 0 (id 1) is added for 1 tick until the animation holds Animation::maxFrames frames,
    // asserted below as 256.
    for (std::size_t i = 64; i < Animation::maxFrames; ++i) {
        ASSERT_TRUE(reopened.commit(reopened.animationEdits().addFrame(1)).changed) << i;
    }
    ASSERT_EQ(reopened.getAnimations()[0].frames.size(), 256u);
    const std::string full = animationsText();
    const std::function<ProposedEdit(const AnimationEdits&)> adds[] = {
        [](const AnimationEdits& e) { return e.addFrame(1); },
        [](const AnimationEdits& e) { return e.addFrameOf(2, 5); },
        [](const AnimationEdits& e) { return e.duplicateFrame(); },
    };
    // Frame 100 is chosen so that duplicateFrame has a frame to copy and the other adds go into
    // the middle; each of the three must be refused.
    reopened.chooseFrame(100);
    for (const auto& add : adds) {
        const EditorDocument::Outcome outcome = reopened.commit(add(reopened.animationEdits()));
        EXPECT_FALSE(outcome.changed);
        EXPECT_NE(outcome.message.find("at most 256 frames"), std::string::npos) << outcome.message;
        EXPECT_EQ(animationsText(), full) << "no frame dropped";
    }
}

// A direction word no player knows, read from the file, is replaced by the one chosen; back to
// forward, the file returns to its first form.
TEST_F(AnimationDocument, ADirectionChosenReplacesAWordNoPlayerKnows) {
    const std::string odd = "animations 2,\n1,\nwalk sideways\n1,1,10,\n";
    EditorDocument& doc = open(odd.c_str());
    ASSERT_EQ(animationsText(), odd);
    doc.chooseAnimation(0);
    EXPECT_TRUE(doc.commit(doc.animationEdits().setDirection(AnimationDirection::forward)).changed);
    // With forward for its only animation, the file goes back to the first form and the unknown
    // word is gone.
    EXPECT_EQ(animationsText(), "1,\nwalk\n1,1,10,\n");
    EXPECT_TRUE(doc.undo());
    EXPECT_EQ(animationsText(), odd);
}

TEST_F(AnimationDocument, NamesAreOneWordNotANumberAndUnique) {
    EditorDocument& doc = open(walk.c_str());
    const struct {
        const char* name;
        bool made;
    } cases[] = {{"idle", true}, {"walk", false}, {"two words", false}, {"12", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EditorDocument::Outcome outcome = doc.commit(doc.animationEdits().add(c.name));
        EXPECT_EQ(outcome.changed, c.made) << outcome.message;
    }
    // Only idle was added; it is empty and now chosen.
    EXPECT_EQ(animationsText(), "2,\nwalk\n2,1,10,2,20,\nidle\n0,\n");
    ASSERT_EQ(doc.getChosenAnimation(), std::optional<std::size_t>(1));
    EXPECT_FALSE(doc.commit(doc.animationEdits().rename("walk")).changed);
    EXPECT_TRUE(doc.commit(doc.animationEdits().rename("wave")).changed);
    doc.chooseAnimation(0);
    // Animation 0 is walk. Removing it leaves wave as the only animation, chosen at index 0.
    EXPECT_TRUE(doc.commit(doc.animationEdits().remove()).changed);
    EXPECT_EQ(animationsText(), "1,\nwave\n0,\n");
    EXPECT_EQ(doc.getChosenAnimation(), std::optional<std::size_t>(0));
}

TEST_F(AnimationDocument, ASpriteThatFramesShowIsDeletedOnlyWithItsFramesAndUndoBringsBothBack) {
    // walk shows sprite 1 twice and wave shows it once.
    EditorDocument& doc = open("2,\nwalk\n3,1,10,2,20,1,5,\nwave\n1,1,3,\n");
    doc.selectSprite(0);
    const EditorDocument::Outcome refused =
        doc.commit(Needs::sprite, [&] { return doc.spriteEdits().remove(doc.animationEdits(), false); });
    EXPECT_FALSE(refused.changed);
    EXPECT_NE(refused.message.find("sprite 1 is a frame of walk and wave"), std::string::npos)
        << refused.message;
    EXPECT_EQ(doc.getSprites().size(), 4u);

    // With true, the sprite goes together with its frames, all in one undo step.
    EXPECT_TRUE(
        doc.commit(Needs::sprite, [&] { return doc.spriteEdits().remove(doc.animationEdits(), true); })
            .changed);
    EXPECT_EQ(doc.getSprites().size(), 3u);
    // The frames of sprite 1 are gone from both: walk keeps 2,20 and wave has none left.
    EXPECT_EQ(animationsText(), "2,\nwalk\n1,2,20,\nwave\n0,\n");
    EXPECT_TRUE(doc.undo());
    EXPECT_EQ(doc.getSprites().size(), 4u);
    EXPECT_EQ(animationsText(), "2,\nwalk\n3,1,10,2,20,1,5,\nwave\n1,1,3,\n") << "one step";

    // Of two records of id 3, either may go without a word: the other still serves the frames.
    EditorDocument& again = open(nullptr);
    ASSERT_TRUE(again.commit(again.animationEdits().add("spin")).changed);
    // In this fresh document, record 2 is the first of the two records of id 3.
    again.selectSprite(2);
    ASSERT_TRUE(again.commit(again.animationEdits().addFrame(4)).changed);
    // With false the removal still goes through, because record 3 keeps id 3 and the frame still
    // has a sprite to show.
    EXPECT_TRUE(
        again.commit(Needs::sprite, [&] { return again.spriteEdits().remove(again.animationEdits(), false); })
            .changed);
    EXPECT_EQ(animationsText(), "1,\nspin\n1,3,4,\n");
}

TEST_F(AnimationDocument, AFolderWithoutAnimationsKeepsNoneUntilOneIsMadeThenSavesItWithTheOthers) {
    EditorDocument& doc = open(nullptr);
    // With no animations.txt in the folder, no finding names it.
    for (const Finding& finding : doc.getFindings()) {
        EXPECT_EQ(finding.file.find("animations.txt"), std::string::npos) << finding.message;
    }
    doc.selectSprite(0);
    // Duplicating a sprite makes the document modified while the animations stay empty.
    ASSERT_TRUE(doc.commit(Needs::sprite, [&] { return doc.spriteEdits().duplicate(); }).changed);
    ASSERT_TRUE(doc.save().changed);
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "animations.txt")) << "nothing to write";

    ASSERT_TRUE(doc.commit(doc.animationEdits().add("walk")).changed);
    doc.selectSprite(0);
    ASSERT_TRUE(doc.commit(doc.animationEdits().addFrame(10)).changed);
    doc.selectSprite(2); // sprite 2: the duplicate of sprite 1 came right after it
    ASSERT_TRUE(doc.commit(doc.animationEdits().addFrame(20)).changed);
    const EditorDocument::Outcome saved = doc.save();
    EXPECT_TRUE(saved.changed) << saved.message;
    // The save's message names animations.txt now that there is an animation to write.
    EXPECT_NE(saved.message.find("animations.txt"), std::string::npos) << saved.message;
    EXPECT_EQ(onDisk("animations.txt"), walk);
    EXPECT_FALSE(doc.isModified());
    for (const Finding& finding : doc.getFindings()) {
        EXPECT_EQ(finding.file.find("animations.txt"), std::string::npos) << finding.message;
    }
}

TEST_F(AnimationDocument, TheCheckAfterAnEditNamesAFrameOfASpriteTheListLacks) {
    // walk shows sprite 2 once. Removing record 1 (id 2) with its frames leaves walk empty.
    EditorDocument& doc = open("1,\nwalk\n1,2,10,\n");
    doc.selectSprite(1);
    ASSERT_TRUE(
        doc.commit(Needs::sprite, [&] { return doc.spriteEdits().remove(doc.animationEdits(), true); })
            .changed);
    doc.chooseAnimation(0);
    doc.selectSprite(0);
    // Record 0 (id 1) is added for 1 tick before the findings are refreshed.
    ASSERT_TRUE(doc.commit(doc.animationEdits().addFrame(1)).changed);
    ASSERT_TRUE(doc.refreshFindings());
    EXPECT_EQ(animationsText(), "1,\nwalk\n1,1,1,\n");
    // Sprite 9 is nowhere: a frame of it is found by the check of the edited text.
    EditorDocument& other = open("1,\nwalk\n1,9,10,\n");
    bool found = false;
    for (const Finding& finding : other.getFindings()) {
        found = found || (finding.file.find("animations.txt") != std::string::npos &&
                          finding.message.find("shows sprite 9") != std::string::npos);
    }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace partsprite
