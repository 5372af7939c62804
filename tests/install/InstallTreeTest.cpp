#include "app/InstalledSample.h"

#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::ChildProcess;
using test::FixtureFolder;
using test::readFile;
using test::runCommand;

const std::filesystem::path prefix = PARTSPRITE_INSTALL_PREFIX;
constexpr auto commandTimeout = std::chrono::seconds(30);

struct Output {
    int status = -1;
    std::string text;
};

// Runs `command` to its end with standard output and standard error in one text.
Output run(const std::vector<std::string>& command, const FixtureFolder& scratch,
           const std::map<std::string, std::optional<std::string>>& environment = {}) {
    ChildProcess::Options options;
    options.workingDirectory = scratch.root();
    options.outputFile = scratch.path("output.txt");
    options.environment = environment;
    Output output;
    output.status = runCommand(command, options, commandTimeout);
    output.text = readFile(options.outputFile);
    return output;
}

TEST(InstallTreeTest, HoldsTheProgramsTheSampleTheFormatsAndTheManualPages) {
    const char* const programs[] = {"bin/partsprite", "bin/partsprite-tool", "bin/partsprite-edit"};
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        const std::filesystem::path file = prefix / program;
        ASSERT_TRUE(std::filesystem::is_regular_file(file));
        EXPECT_NE(std::filesystem::status(file).permissions() & std::filesystem::perms::others_exec,
                  std::filesystem::perms::none);
    }
    // Byte for byte the sample the build made, so the installed one runs as the build's does.
    for (const char* name : {"data.dat", "charparts.txt", "sprits.txt"}) {
        SCOPED_TRACE(name);
        const std::string installed = readFile(prefix / "share/partsprite/sample" / name);
        ASSERT_FALSE(installed.empty());
        EXPECT_EQ(installed, readFile(std::filesystem::path(PARTSPRITE_SAMPLE_DATA) / name));
    }
    EXPECT_EQ(readFile(prefix / "share/doc/partsprite/formats.md"),
              readFile(PARTSPRITE_SOURCE_DIR "/docs/formats.md"));
}

TEST(InstallTreeTest, TheInstalledToolChecksTheInstalledSampleClean) {
    const FixtureFolder scratch;
    const Output check = run(
        {(prefix / "bin/partsprite-tool").string(), "check", (prefix / "share/partsprite/sample").string()},
        scratch);
    EXPECT_EQ(check.status, 0) << check.text;
    EXPECT_EQ(check.text, "0 errors, 0 warnings\n");
}

TEST(InstallTreeTest, TheInstalledProgramFindsTheSampleBesideIt) {
    const std::optional<std::filesystem::path> found =
        firstSampleFolder(sampleFolderCandidates(prefix / "bin/partsprite"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, prefix / "share/partsprite/sample");
}

TEST(InstallTreeTest, TheInstalledProgramStartedElsewhereNamesTheSampleFolder) {
    const FixtureFolder scratch;
    const test::VirtualDisplay display;
    const Output started =
        run({(prefix / "bin/partsprite").string()}, scratch, {{"DISPLAY", display.name()}});
    EXPECT_EQ(started.status, 1) << started.text;
    EXPECT_EQ(started.text, "partsprite: cannot open data.dat: no such file in " + scratch.root().string() +
                                "; the installed sample is in " +
                                (prefix / "share/partsprite/sample").string() +
                                ": start partsprite from that folder\n");
}

// One manual page, and the help texts whose options it must describe.
struct PageCase {
    const char* page;
    const char* name; ///< what the NAME line names, before its dash
    std::vector<std::vector<std::string>> helps;
};

const PageCase pageCases[] = {
    {"man1/partsprite.1.gz", "partsprite", {}},
    {"man1/partsprite-tool.1.gz",
     "partsprite-tool",
     {{"partsprite-tool", "--help"},
      {"partsprite-tool", "check", "--help"},
      {"partsprite-tool", "render", "--help"},
      {"partsprite-tool", "export", "--help"},
      {"partsprite-tool", "new", "--help"}}},
    {"man1/partsprite-edit.1.gz", "partsprite-edit", {{"partsprite-edit", "--help"}}},
    {"man5/charparts.txt.5.gz", "charparts.txt", {}},
    {"man5/sprits.txt.5.gz", "sprits.txt", {}},
    {"man5/animations.txt.5.gz", "animations.txt", {}},
    {"man5/pivots.txt.5.gz", "pivots.txt", {}},
    {"man5/variants.txt.5.gz", "variants.txt", {}},
};

// The options a help text names: words that start with one or two dashes after a blank, comma or
// bracket (a dash inside a word, as in the program's name, starts none).
std::set<std::string> optionsNamed(const std::string& text) {
    static const std::regex option(R"((?:^|[\s,\[(|])(--?[a-z][a-z-]*))");
    std::set<std::string> options;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), option); match != std::sregex_iterator();
         ++match) {
        options.insert((*match)[1]);
    }
    return options;
}

// The name that the NAME section of a page shown as plain text gives, up to its " - ".
std::string nameLine(const std::string& text) {
    const std::size_t section = text.find("\nNAME\n");
    if (section == std::string::npos) {
        return {};
    }
    const std::size_t start = text.find_first_not_of(' ', section + 6);
    const std::size_t dash = text.find(" - ", start);
    if (start == std::string::npos || dash == std::string::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(' ', dash) + 1 - start);
}

TEST(InstallTreeTest, ManualPagesShowWithoutWarningsAndNameEveryOptionOfTheHelp) {
    for (const PageCase& c : pageCases) {
        SCOPED_TRACE(c.page);
        const FixtureFolder scratch;
        const std::filesystem::path page = prefix / "share/man" / c.page;
        ASSERT_TRUE(std::filesystem::is_regular_file(page));
        // The formatter's warnings alone go to their own file; the page as a user reads it, plain
        // text as man gives it to a pipe, to the output.
        const Output shown =
            run({"sh", "-c", "exec man --warnings -E ascii -l \"$0\" 2>warnings.txt", page.string()}, scratch,
                {{"MANWIDTH", "80"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}, {"LC_ALL", "C.UTF-8"}});
        ASSERT_EQ(shown.status, 0) << readFile(scratch.path("warnings.txt"));
        EXPECT_EQ(readFile(scratch.path("warnings.txt")), "");
        EXPECT_EQ(nameLine(shown.text), c.name) << shown.text;
        EXPECT_EQ(shown.text.find('@'), std::string::npos) << "a word the build should fill in is left";

        // Bounded by what follows: "--sprite" is not found in "--sprites".
        for (const std::vector<std::string>& help : c.helps) {
            std::vector<std::string> command = help;
            command[0] = (prefix / "bin" / command[0]).string();
            const Output helpText = run(command, scratch);
            ASSERT_EQ(helpText.status, 0) << helpText.text;
            const std::set<std::string> options = optionsNamed(helpText.text);
            ASSERT_FALSE(options.empty()) << helpText.text;
            for (const std::string& option : options) {
                const std::regex described("(^|[^a-z-])" + option + "([^a-z-]|$)");
                EXPECT_TRUE(std::regex_search(shown.text, described)) << help[0] << " names " << option;
            }
        }
    }
}

} // namespace
} // namespace partsprite
