// Saving where the file is a symbolic link, or has permission bits of its own: the links stay
// links and the file they lead to gets the new text and keeps its bits; a link that leads nowhere
// is refused with nothing written.
#include "data/SpriteList.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;

const std::string oldList = "1,\n9,0,32,32,0,\n";
const std::string newList = "1,\n4,0,32,32,0,\n";

// Every file of `folder` and the folders in it, links as links.
std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    // Error codes throughout: a looping link cannot be followed, which is what some cases hold.
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(folder, error);
         entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        const bool link = fs::is_symlink(entry->symlink_status(error));
        names.push_back(entry->path().lexically_relative(folder).string() + (link ? " (link)" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SaveLink : public ::testing::Test {
protected:
    void SetUp() override {
        test::PauseCounter noPauses;
        list.load(folder.write("source.txt", newList).c_str());
        freshFolders();
    }

    // A game folder and a repository beside it, both empty.
    void freshFolders() {
        for (const char* sub : {"game", "repository"}) {
            fs::remove_all(folder.root() / sub);
        }
        fs::create_directories(folder.root() / "game");
        fs::create_directories(folder.root() / "repository" / "data");
    }

    FixtureFolder folder;
    SpriteList list;
};

TEST_F(SaveLink, LinksStayLinksAndTheFileTheyLeadToGetsTheText) {
    struct Case {
        const char* what;
        // Links made in order, each from a path to what it points at (as written in the link).
        std::vector<std::pair<std::string, std::string>> links;
        // Where the real file lies; empty for none.
        std::string real;
    };
    const Case cases[] = {
        {"a link to a file in another folder",
         {{"game/sprits.txt", "../repository/data/sprits.txt"}},
         "repository/data/sprits.txt"},
        {"a chain of two links",
         {{"game/sprits.txt", "../repository/current.txt"}, {"repository/current.txt", "data/sprits.txt"}},
         "repository/data/sprits.txt"},
        {"an absolute link", {{"game/sprits.txt", "ABSOLUTE"}}, "repository/data/sprits.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshFolders();
        folder.write(c.real, oldList);
        for (const auto& [from, to] : c.links) {
            const fs::path pointed = to == "ABSOLUTE" ? folder.root() / c.real : fs::path(to);
            fs::create_symlink(pointed, folder.root() / from);
        }
        const std::vector<std::string> before = entriesOf(folder.root());
        ASSERT_TRUE(list.save(folder.path("game/sprits.txt").c_str()));
        EXPECT_EQ(folder.read(c.real), newList);
        EXPECT_EQ(folder.read("game/sprits.txt"), newList);
        // The same entries, links still links and no file left over.
        EXPECT_EQ(entriesOf(folder.root()), before);
    }
}

TEST_F(SaveLink, ALinkThatLeadsNowhereIsRefusedWithNothingWritten) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;
    };
    const Case cases[] = {
        {"a dangling link", {{"game/sprits.txt", "../repository/data/gone.txt"}}},
        {"a chain ending in a dangling link",
         {{"game/sprits.txt", "../repository/current.txt"}, {"repository/current.txt", "data/gone.txt"}}},
        {"a loop", {{"game/sprits.txt", "other.txt"}, {"game/other.txt", "sprits.txt"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshFolders();
        for (const auto& [from, to] : c.links) {
            fs::create_symlink(to, folder.root() / from);
        }
        const std::vector<std::string> before = entriesOf(folder.root());
        EXPECT_FALSE(list.save(folder.path("game/sprits.txt").c_str()));
        EXPECT_EQ(entriesOf(folder.root()), before);
        EXPECT_TRUE(fs::is_symlink(folder.root() / "game" / "sprits.txt"));
    }
}

TEST_F(SaveLink, LinksPlantedBesideTheTargetAreNeverWrittenThrough) {
    // The names that saves once wrote to, each a link to a file of someone else's.
    const std::string victim = folder.write("repository/victim.txt", "the victim's own text\n");
    ASSERT_EQ(chmod(victim.c_str(), 0600), 0);
    folder.write("game/sprits.txt", oldList);
    const std::vector<std::string> planted{"sprits.txt.saving", ".sprits.txt.partial",
                                           "sprits.txt.partsprite-edit"};
    for (const std::string& name : planted) {
        fs::create_symlink(victim, folder.root() / "game" / name);
    }
    const std::vector<std::string> before = entriesOf(folder.root());
    ASSERT_TRUE(list.save(folder.path("game/sprits.txt").c_str()));
    EXPECT_EQ(folder.read("game/sprits.txt"), newList);
    EXPECT_EQ(folder.read("repository/victim.txt"), "the victim's own text\n");
    struct stat victimAfter {};
    ASSERT_EQ(stat(victim.c_str(), &victimAfter), 0);
    EXPECT_EQ(victimAfter.st_mode & 0777, 0600u);
    EXPECT_EQ(entriesOf(folder.root()), before);
}

TEST_F(SaveLink, TheSavedFileKeepsItsPermissionBits) {
    struct Case {
        const char* what;
        mode_t mode;
        bool throughLink;
    };
    const Case cases[] = {
        {"owner only", 0600, false},
        {"group readable", 0640, false},
        {"everyone readable, group writable", 0664, false},
        {"through a link", 0604, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string real = folder.write("repository/data/kept.txt", oldList);
        ASSERT_EQ(chmod(real.c_str(), c.mode), 0);
        std::string saved = real;
        if (c.throughLink) {
            fs::remove(folder.root() / "game" / "kept.txt");
            fs::create_symlink(real, folder.root() / "game" / "kept.txt");
            saved = folder.path("game/kept.txt");
        }
        ASSERT_TRUE(list.save(saved.c_str()));
        struct stat after {};
        ASSERT_EQ(stat(real.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(folder.read("repository/data/kept.txt"), newList);
    }
    // A new file takes the defaults, as any file the user makes.
    const mode_t mask = umask(022);
    umask(mask);
    ASSERT_TRUE(list.save(folder.path("repository/data/fresh.txt").c_str()));
    struct stat fresh {};
    ASSERT_EQ(stat(folder.path("repository/data/fresh.txt").c_str(), &fresh), 0);
    EXPECT_EQ(fresh.st_mode & 0777, 0666 & ~mask);
}

} // namespace
} // namespace partsprite
