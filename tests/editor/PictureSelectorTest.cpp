// The extension list given to the library's file selector when a picture is chosen, read as the
// library's manual says the selector reads it: fields split at ';', an extension each unless it
// starts with '/', which makes it an attribute filter that applies to folders too once it names
// 'd' ("/+d" lists folders alone).
#include "editor/PictureSelector.h"

#include "folder/PictureImport.h"
#include "platform/BitmapDeleter.h"

#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace partsprite {
namespace {

std::vector<std::string> fields(const std::string& list) {
    std::vector<std::string> split;
    std::istringstream in(list);
    for (std::string field; std::getline(in, field, ';');) {
        split.push_back(field);
    }
    return split;
}

TEST(PictureSelector, ListsEveryImportableExtensionAndEveryFolder) {
    const std::string list = pictureSelectorExtensions();
    const std::vector<std::string> given = fields(list);
    // Folders are listed whatever the extensions when no attribute field is given.
    for (const std::string& field : given) {
        EXPECT_FALSE(field.empty()) << list;
        EXPECT_NE(field.front(), '/') << "an attribute field filters the folders too: " << list;
    }
    for (const char* extension : {"png", "bmp", "pcx", "tga", "lbm"}) {
        SCOPED_TRACE(extension);
        EXPECT_NE(std::find(given.begin(), given.end(), extension), given.end()) << list;
    }
    for (const std::string& extension : importableExtensions()) {
        SCOPED_TRACE(extension);
        EXPECT_NE(std::find(given.begin(), given.end(), extension), given.end()) << list;
    }
}

TEST(PictureSelector, OffersNoFileThatTheImportRefusesByItsName) {
    // Empty bytes: a decoder refuses them as damaged, while a name import cannot read is refused
    // before any decoder, in words of its own.
    const std::string notReadable = "is not a picture that can be read";
    for (const std::string& extension : fields(pictureSelectorExtensions())) {
        SCOPED_TRACE(extension);
        std::unique_ptr<BITMAP, BitmapDeleter> bitmap;
        const std::string reason = decodePicture("." + extension, {}, bitmap);
        EXPECT_EQ(reason.find(notReadable), std::string::npos) << reason;
    }
    std::unique_ptr<BITMAP, BitmapDeleter> bitmap;
    EXPECT_NE(decodePicture(".gif", {}, bitmap).find(notReadable), std::string::npos);
}

} // namespace
} // namespace partsprite
