// variants.txt through the editor's saves of other edits: a save of them writes it back as it was,
// and a folder without it gets none.
#include "editor/EditorDocument.h"

#include "folder/FolderFiles.h"
#include "scene/Pivot.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace partsprite {
namespace {

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Without variants.txt the document's saved text for that row is still "0,\n", yet a save must not
// create the file.
TEST(VariantsKept, ASaveOfOtherEditsKeepsTheVariantsAndMakesNoneWhereThereWereNone) {
    const std::string variants = "2,\nblue\n0,1,1,2,\n1,\n#ec5846 #2040c0\n1,2,\nleft\n1,0,\n0,\n0,\n";
    for (const bool withVariants : {true, false}) {
        SCOPED_TRACE(withVariants ? "with variants.txt" : "without");
        test::FixtureFolder folder;
        test::PauseCounter pauses;
        std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
        folder.write("charparts.txt", "2,\na\n1,3,0,0,32,32,\nb\n2,3,1,0,32,16,\n");
        folder.write("sprits.txt", "1,\n1,0,32,32,2,1,0,0,2,8,-40,\n");
        if (withVariants) {
            folder.write("variants.txt", variants);
        }
        EditorDocument document(DataFiles::inFolder(folder.root().string()));
        // savedTexts is indexed by the file's FolderFiles::Id.
        const std::size_t row = static_cast<std::size_t>(FolderFiles::Id::variants);
        EXPECT_EQ(document.savedTexts().at(row), withVariants ? variants : "0,\n");
        document.selectSprite(0);
        // A pivot edit gives the save something to write. pivots.txt shows that the save happened,
        // and variants.txt must come through it unchanged.
        ASSERT_TRUE(document.commit(document.pivotEdits().set(Pivot{Pivot::Mode::center})).changed);
        const EditorDocument::Outcome saved = document.save();
        ASSERT_TRUE(saved.changed) << saved.message;
        EXPECT_EQ(folder.read("pivots.txt"), "1,\nsprite 1, center\n");
        if (withVariants) {
            EXPECT_EQ(folder.read("variants.txt"), variants);
        } else {
            EXPECT_FALSE(std::filesystem::exists(folder.root() / "variants.txt"));
        }
    }
}

} // namespace
} // namespace partsprite
