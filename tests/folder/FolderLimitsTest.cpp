// The edges that a folder's code passes by: a picture exactly as large as one may be, and a new
// folder whose files cannot be written, which is taken away again whole.
#include "folder/DataFolderMaker.h"
#include "folder/PictureCanvas.h"
#include "folder/PictureImport.h"

#include "platform/BitmapDeleter.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "support/PictureFileBytes.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;
using Owned = std::unique_ptr<BITMAP, BitmapDeleter>;

TEST(FolderLimits, APictureAsLargeAsAllowedOnEitherSideIsTaken) {
    // A PNG is also held to the limit by libpng's own, which must not be the stricter.
    const struct {
        const char* name;
        int width;
        int height;
    } cases[] = {{"wide.bmp", static_cast<int>(PictureCanvas::mostSide), 1},
                 {"tall.bmp", 1, static_cast<int>(PictureCanvas::mostSide)},
                 {"wide.png", static_cast<int>(PictureCanvas::mostSide), 1},
                 {"tall.png", 1, static_cast<int>(PictureCanvas::mostSide)}};
    FixtureFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (fs::path(c.name).extension() == ".png") {
            // Rows of 8-bit RGB, each after its filter byte of none.
            test::PictureFileBytes::Bytes rows;
            for (int y = 0; y < c.height; ++y) {
                rows.push_back(0);
                for (int x = 0; x < c.width; ++x) {
                    rows.insert(rows.end(), {10, 20, 30});
                }
            }
            folder.write(c.name, test::PictureFileBytes::text(test::PictureFileBytes::png(
                                     static_cast<std::uint32_t>(c.width),
                                     static_cast<std::uint32_t>(c.height), 8, 2, rows)));
        } else {
            const Owned stored(create_bitmap_ex(24, c.width, c.height));
            ASSERT_NE(stored, nullptr);
            clear_to_color(stored.get(), makecol24(10, 20, 30));
            ASSERT_EQ(save_bitmap(folder.path(c.name).c_str(), stored.get(), nullptr), 0);
        }
        ImportedPicture picture;
        EXPECT_EQ(importPicture(folder.path(c.name), picture), "");
        ASSERT_NE(picture.bitmap, nullptr);
        EXPECT_EQ(picture.bitmap->w, c.width);
        EXPECT_EQ(picture.bitmap->h, c.height);
        EXPECT_EQ(getpixel(picture.bitmap.get(), c.width - 1, c.height - 1), makecol24(10, 20, 30));
    }
}

// On a disk with no room, the files of a new folder cannot be written: a folder made for them is
// removed, and an empty folder that was there before is left, still empty.
TEST(FolderLimits, ANewFolderWhoseFilesCannotBeWrittenIsNotLeftHalfMade) {
    FixtureFolder folder;
    const std::string report = test::reportFromChild([&] {
        const std::string how =
            test::makeDiskFull(folder.root(), [&] { fs::create_directory(folder.path("empty")); });
        std::string said;
        for (const char* name : {"fresh", "empty"}) {
            std::string error;
            const int status = DataFolderMaker::make(folder.path(name), "", error);
            said += std::string(name) + ": " + std::to_string(status) + " " + error + "\n";
            std::error_code failure;
            if (fs::exists(folder.path(name), failure) != (std::string(name) == "empty")) {
                said += std::string(name) + " is left as it was not before (" + how + ")\n";
            } else if (std::string(name) == "empty" && !fs::is_empty(folder.path(name), failure)) {
                said += "empty holds files now (" + how + ")\n";
            }
        }
        return said;
    });
    EXPECT_EQ(report.find("left as it was not"), std::string::npos) << report;
    EXPECT_EQ(report.find("holds files"), std::string::npos) << report;
    // Refused for the write, not for the folder: the folder itself could be made.
    EXPECT_NE(report.find("fresh: 2 cannot write"), std::string::npos) << report;
    EXPECT_NE(report.find("empty: 2 cannot write"), std::string::npos) << report;
}

} // namespace
} // namespace partsprite
