// What the window decides on the document's behalf, tested without a window: whether to offer a
// reload when it is in front again, and the status line's words about the chosen part as that
// part's id and name change under them.
#include "editor/ChosenPartStatus.h"
#include "editor/PanelEdits.h"
#include "editor/ReloadOffer.h"

#include "platform/DatafileDeleter.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using Needs = EditorDocument::Needs;

using test::FixtureFolder;

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// By index the parts are 0 legs (id 1), 1 torso (id 2) and 2 arms (id 4). The status test keeps
// choosing index 1.
const std::string catalogue = "3,\n"
                              "legs\n1,3,0,0,32,32,\n"
                              "torso\n2,3,1,0,32,32,\n"
                              "arms\n4,3,3,0,32,32,\n";
// Sprite 1 uses parts 1 and 4.
const std::string sprites = "1,\n1,0,32,32,2,1,0,0,4,8,-40,\n";

class WindowDecisions : public ::testing::Test {
protected:
    // The datafile is loaded from the sample and also copied into the folder for the document.
    // takeChanges() empties what the load recorded, so the first follow() sees only the test's own
    // changes.
    WindowDecisions() : data(load_datafile((sampleData / "data.dat").c_str())) {
        std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
        folder.write("charparts.txt", catalogue);
        folder.write("sprits.txt", sprites);
        document.emplace(DataFiles::inFolder(folder.root().string()), data.get());
        document->takeChanges();
    }

    FixtureFolder folder;
    test::PauseCounter pauses;
    std::unique_ptr<DATAFILE, DatafileDeleter> data;
    std::optional<EditorDocument> document;
};

// The offer keeps its state from one step to the next, so the steps must run in this order. The
// removal step is the only one answered without Keep, which is why the empty step after it is
// asked again.
TEST_F(WindowDecisions, AReloadIsOfferedOncePerOutsideChangeTheUserKept) {
    ReloadOffer offer;
    const std::string spriteList = folder.path("sprits.txt");
    const std::string partList = folder.path("charparts.txt");
    struct Step {
        const char* what;
        std::function<void()> act;
        // The files asked about; none: no question.
        std::optional<std::vector<std::string>> asked;
        bool losesEdits = false;
        // The user answers Keep.
        bool keep = true;
    };
    const Step steps[] = {
        {"nothing changed", [] {}, std::nullopt},
        {"another program rewrites the sprite list", [&] { folder.write("sprits.txt", "1,\n7,0,0,0,0,\n"); },
         std::vector{spriteList}},
        {"kept: the same change is not asked about again", [] {}, std::nullopt},
        {"an edit in the editor: still the change kept",
         [&] {
             // The comma makes the selection happen before the commit that nudges the selected
             // slot.
             document->selectSlot(1),
                 document->commit(Needs::slot, [&] { return document->spriteEdits().nudge(1, 0); });
         },
         std::nullopt},
        {"the sprite list rewritten again, the edit would be lost",
         [&] { folder.write("sprits.txt", "1,\n8,0,0,0,0,\n"); }, std::vector{spriteList}, true},
        {"the catalogue changed as well: the question names both",
         [&] { folder.write("charparts.txt", "0,\n"); }, std::vector{partList, spriteList}, true},
        {"the sprite list removed", [&] { std::filesystem::remove(spriteList); },
         std::vector{partList, spriteList}, true, false},
        {"not kept: asked again while it stands", [] {}, std::vector{partList, spriteList}, true},
        {"kept, then made anew with other contents", [&] { folder.write("sprits.txt", "0,\n"); },
         std::vector{partList, spriteList}, true},
        {"reloaded", [&] { document->reload(); }, std::nullopt},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        const std::optional<ReloadOffer::Question> question = offer.question(*document);
        ASSERT_EQ(question.has_value(), step.asked.has_value());
        if (!question) {
            continue;
        }
        // The files are sorted before comparing, so their order in the question does not matter.
        // The expected lists put charparts.txt before sprits.txt.
        std::vector<std::string> files = question->files;
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, *step.asked);
        // The text is checked only for whether it warns that unsaved edits are lost, and this must
        // match the step.
        EXPECT_EQ(question->text.find("The edits not saved are lost") != std::string::npos, step.losesEdits)
            << question->text;
        if (step.keep) {
            offer.keep();
        }
    }
}

TEST_F(WindowDecisions, TheChosenPartsWordsFollowItsIdAndNameUntilTheLineSaysSomethingElse) {
    ChosenPartStatus status;
    // Every question applyPart asks is answered no.
    const auto answerNo = [](std::size_t, std::int32_t) -> std::optional<bool> { return false; };
    const auto chosen = [](const char* id, const char* name) {
        return std::string("part ") + id + " " + name +
               " chosen: Add part puts it after the selected slot, Use here into the selected slot";
    };
    // The torso, chosen in the palette: the status line names it.
    document->selectPart(1);
    // Index 1 is the torso, so describe names its id 2 and the name torso.
    EXPECT_EQ(ChosenPartStatus::describe(*document, 1), chosen("2", "torso"));
    status.show(*document, 1);
    EXPECT_EQ(status.follow(*document, document->takeChanges()), std::nullopt)
        << "a change of the selection alone leaves the words";

    struct Step {
        const char* what;
        std::function<void()> edit;
        std::optional<std::string> words;
    };
    const Step steps[] = {
        {"a new id",
         [&] {
             PanelEdits::applyPart(*document, {"torso", 9, 3, 1, 0, 32, 32}, answerNo);
         },
         chosen("9", "torso")},
        {"a new name",
         [&] {
             PanelEdits::applyPart(*document, {"upper_body", 9, 3, 1, 0, 32, 32}, answerNo);
         },
         chosen("9", "upper_body")},
        {"undone", [&] { document->undo(); }, chosen("9", "torso")},
        {"undone to the old id", [&] { document->undo(); }, chosen("2", "torso")},
        {"a slot nudged: the catalogue is as it was",
         [&] {
             document->selectSlot(1),
                 document->commit(Needs::slot, [&] { return document->spriteEdits().nudge(1, 0); });
         },
         std::nullopt},
        // Its index is the arms' now, which were never chosen.
        {"the part deleted: the words go",
         [&] {
             // Deleting makes follow() return an empty string. After that, following stops, so the
             // undo in the next step gives no words.
             document->selectPart(1), document->commit(Needs::part, [&] {
                 return document->catalogueEdits().remove(*document->getSelection().part, std::nullopt);
             });
         },
         std::string()},
        {"and the part brought back: nothing follows any more", [&] { document->undo(); }, std::nullopt},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        EXPECT_EQ(status.follow(*document, document->takeChanges()), step.words);
    }

    // Once the line says something else, a change of the part leaves it as it is.
    status.show(*document, 0);
    status.forget();
    document->selectPart(0);
    PanelEdits::applyPart(*document, {"legs", 5, 3, 0, 0, 32, 32}, answerNo);
    EXPECT_EQ(status.follow(*document, document->takeChanges()), std::nullopt);
}

} // namespace
} // namespace partsprite
