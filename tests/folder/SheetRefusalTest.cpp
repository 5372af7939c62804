// Refusals of sheet changes name the parts that stand in the way as the check names text of the
// files: no byte of a part's name reaches the terminal as a control.

#include "folder/SheetRefusal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace partsprite {
namespace {

TEST(SheetRefusal, PartNamesAreShownWithoutTheirControlBytes) {
    struct Case {
        const char* name;
        std::vector<std::string> users;
        std::string said;
    };
    const Case cases[] = {
        {"plain names as they are",
         {"head", "left_arm"},
         "sheet 3 is still used by 2 parts: head, left_arm;"},
        {"a screen-clearing escape", {"\x1b[2Jhat"}, "sheet 3 is still used by 1 part: \\x1b[2Jhat;"},
        {"a window-title sequence and a bell",
         {"a\x1b]0;owned\x07"},
         "sheet 3 is still used by 1 part: a\\x1b]0;owned\\x07;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refusal = SheetRefusal::stillUsed(3, c.users);
        EXPECT_EQ(refusal.rfind(c.said, 0), 0u) << refusal;
        for (const char byte : refusal) {
            EXPECT_TRUE(byte >= ' ' && byte <= '~') << static_cast<int>(byte);
        }
    }
}

} // namespace
} // namespace partsprite
