#include "data/LowerCase.h"

#include <gtest/gtest.h>

#include <string>

namespace partsprite {
namespace {

TEST(LowerCase, OnlyAsciiCapitalsChange) {
    const struct {
        const char* path;
        const char* lowered;
        const char* extension;
    } cases[] = {
        {"Atlas.PNG", "atlas.png", ".png"},
        {"dir.GIF/walk", "dir.gif/walk", ""},
        {".PNG", ".png", ""},
        {"a.tar.Gz", "a.tar.gz", ".gz"},
        // Bytes of other scripts (here Latin-1's capital A with a ring, and UTF-8's) stay as they are.
        {"\xC5.PNG", "\xC5.png", ".png"},
        {"\xC3\x85.Bmp", "\xC3\x85.bmp", ".bmp"},
        {"@[`{", "@[`{", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(lowerCase(row.path), row.lowered);
        EXPECT_EQ(lowerExtension(row.path), row.extension);
    }
}

} // namespace
} // namespace partsprite
