// How findings show pieces of a file: one escape for every quoted text, so that no control byte
// of a file reaches the terminal, and one cut, so that no token makes a line longer than a
// person reads. The rules as a table, then the check's own messages that quote a file.

#include "folder/FindingText.h"

#include "support/FixtureFolder.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;

// Both helpers escape a quoted text the same way and differ only in wrapping. quotedText puts the
// text in single quotes. shownText leaves it bare. A backslash becomes \x5c, so a file's own
// "\x1b" cannot pass for an escape. NUL becomes \0. Every other byte below 0x20, DEL and every
// byte of 0x80 or more becomes \xNN. Past 60 bytes the text is cut, the closing quote comes before
// the note, and the note counts what was left out: 61 bytes give "(1 more byte)", 1000000 give
// "(999940 more bytes)".
TEST(FindingText, EveryQuotedTextIsEscapedAndCutTheSameWay) {
    struct Case {
        const char* what;
        std::string text;
        std::string quoted;
        std::string shown;
    };
    // Each ESC byte is shown as four characters, so 60 of them make 240 characters. The cut still
    // falls after the 60th input byte, not after 60 shown characters: 61 ESC bytes leave exactly 1
    // more byte.
    std::string sixtyEscapes;
    for (int i = 0; i < 60; ++i) {
        sixtyEscapes += "\\x1b";
    }
    // Each row gives the input, the form quotedText must return and the form shownText must
    // return.
    const Case cases[] = {
        {"plain text", "left_arm", "'left_arm'", "left_arm"},
        {"empty", "", "''", ""},
        {"the backslash, so that an escape cannot be forged", "a\\x1b", "'a\\x5cx1b'", "a\\x5cx1b"},
        {"a NUL byte", std::string(1, '\0'), "'\\0'", "\\0"},
        {"a title-setting sequence", "\x1b]2;owned\x07", "'\\x1b]2;owned\\x07'", "\\x1b]2;owned\\x07"},
        {"a colour code", "\x1b[31mred", "'\\x1b[31mred'", "\\x1b[31mred"},
        {"bytes beyond ASCII and DEL", "\xc3\xa9\x7f", "'\\xc3\\xa9\\x7f'", "\\xc3\\xa9\\x7f"},
        {"exactly the longest shown", std::string(60, 'x'), "'" + std::string(60, 'x') + "'",
         std::string(60, 'x')},
        {"one byte more", std::string(61, '7'), "'" + std::string(60, '7') + "...' (1 more byte)",
         std::string(60, '7') + "... (1 more byte)"},
        {"a megabyte", std::string(1000000, 'n'), "'" + std::string(60, 'n') + "...' (999940 more bytes)",
         std::string(60, 'n') + "... (999940 more bytes)"},
        {"escapes count as the byte they stand for", std::string(61, '\x1b'),
         "'" + sixtyEscapes + "...' (1 more byte)", sixtyEscapes + "... (1 more byte)"},
    };
    // SCOPED_TRACE names the failing row, because the texts themselves may be unprintable or a
    // megabyte long.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(quotedText(c.text), c.quoted);
        EXPECT_EQ(shownText(c.text), c.shown);
    }
}

// quoted(text, start) takes the token from start up to the first space, tab or newline and quotes
// it as quotedText does. ESC is not white space, so in "x\x1b\ny" it stays in the token and is
// escaped, and the newline ends it. A start at or past the end, 4 or 9 in "head", gives ''.
TEST(FindingText, AQuotedTokenEndsAtWhiteSpace) {
    struct Case {
        const char* text;
        std::size_t start;
        const char* quoted;
    };
    const Case cases[] = {
        {"head 3,2", 0, "'head'"}, {"head 3,2", 5, "'3,2'"},    {"head\tarm\n", 5, "'arm'"},
        {"head", 4, "''"},         {"x\x1b\ny", 0, "'x\\x1b'"}, {"head", 9, "''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(quoted(c.text, c.start), c.quoted);
    }
}

// The check's messages that quote the files, each with what it must show.
TEST(FindingText, TheChecksMessagesShowNoControlByteAndNoLongLine) {
    // The field file names the one file the case replaces, content is its whole text, and shows is
    // a piece that must appear somewhere in the tool's output.
    struct Case {
        const char* what;
        const char* file;
        std::string content;
        std::string shows;
    };
    // Each row puts a control byte, a byte beyond ASCII or a long run where the check reads a
    // name, a separator or a number. For the long runs the note counts the bytes left out: 2000000
    // nines give 1999940. The z word takes its trailing comma, so its 500001 bytes give 499941.
    const Case cases[] = {
        {"a name after a missing separator", "charparts.txt", "1x\n\x1b]2;owned\x07\n1,3,0,0,32,32,\n",
         "so the name is read from what follows ('\\x1b]2;owned\\x07') and every later field"},
        {"a name that reads as the separator's next field", "charparts.txt",
         "1,\nhead\n1,3,0,0,32,32x\x1b[31mred\n", "text after the last record is ignored: '\\x1b[31mred'"},
        {"a control byte as the separator", "sprits.txt",
         "1,\n1,0,32,32,1\x1b"
         "3,0,0,\n",
         "'\\x1b' serves as the separator after the part count"},
        {"a NUL byte as the separator", "sprits.txt",
         std::string("1,\n1,0,32,32,1\0"
                     "3,0,0,\n",
                     19),
         "'\\0' serves as the separator after the part count"},
        {"a byte beyond ASCII where a separator is due", "sprits.txt",
         "1,\n1,0,32,32,1\xc3"
         "3,0,0,\n",
         "the separator read takes '\\xc3'"},
        {"a long name made of numbers", "charparts.txt",
         "1,\n" + std::string(1000000, '4') + "\n1,3,0,0,32,32,\n",
         "the name '" + std::string(60, '4') + "...' (999940 more bytes) is a number"},
        {"a long run of digits", "sprits.txt", "1,\n1,0,32,32,1,3,0," + std::string(2000000, '9') + ",\n",
         "the y offset " + std::string(60, '9') + "... (1999940 more bytes) of part 1 is outside the range"},
        {"a long word where a number is due (its comma a part of it)", "sprits.txt",
         "1,\n1,0,32,32,1,3,0," + std::string(500000, 'z') + ",\n",
         "found '" + std::string(60, 'z') + "...' (499941 more bytes)"},
    };
    // Every row starts from a fresh folder holding the asset lists and the sample datafile, so
    // only c.file differs from a folder the check reads without trouble.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder folder;
        fs::copy_file(PARTSPRITE_ASSETS "/charparts.txt", folder.root() / "charparts.txt");
        fs::copy_file(PARTSPRITE_ASSETS "/sprits.txt", folder.root() / "sprits.txt");
        fs::copy_file(fs::path(PARTSPRITE_SAMPLE_DATA) / "data.dat", folder.root() / "data.dat");
        fs::remove(folder.root() / c.file);
        folder.write(c.file, c.content);
        const test::ToolRun run = test::runTool({"check"}, folder.root());
        // The printed output is cut to 2000 characters, since an uncut quote of a megabyte input
        // would flood the failure message.
        EXPECT_NE(run.output.find(c.shows), std::string::npos) << run.output.substr(0, 2000);
        for (const std::string& line : run.lines) {
            // 500 leaves room for the message around the longest token quote, which is 60 bytes at
            // four characters each plus the quotes and the note.
            EXPECT_LT(line.size(), 500u) << line.substr(0, 200);
            for (const char byte : line) {
                const auto code = static_cast<unsigned char>(byte);
                // Only printable ASCII, 0x20 to 0x7e, may reach the terminal; tab counts as a
                // control byte here too. An assertion is used so that the first bad byte ends the
                // case instead of reporting every byte of a long line.
                ASSERT_TRUE(code >= 0x20 && code < 0x7f)
                    << "byte " << int{code} << " in " << line.substr(0, 200);
            }
        }
    }
}

} // namespace
} // namespace partsprite
