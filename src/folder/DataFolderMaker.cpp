#include "folder/DataFolderMaker.h"

#include "data/FolderLock.h"
#include "data/RecordWriter.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "folder/DataFiles.h"
#include "folder/DatafileContents.h"
#include "folder/FolderChange.h"
#include "folder/PictureImport.h"
#include "platform/BitmapDeleter.h"

#include <allegro.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace partsprite {

namespace {

namespace fs = std::filesystem;

constexpr int backgroundWidth = 640;
constexpr int backgroundHeight = 480;

// The program's own background where the user brings none: a soft vertical gradient under a grid
// of 32 pixels, so that parts placed on it can be told from it and their places measured.
std::unique_ptr<BITMAP, BitmapDeleter> plainBackground() {
    std::unique_ptr<BITMAP, BitmapDeleter> picture(create_bitmap_ex(24, backgroundWidth, backgroundHeight));
    if (picture == nullptr) {
        return picture;
    }
    for (int y = 0; y < backgroundHeight; ++y) {
        const int shade = 40 + y * 40 / backgroundHeight;
        hline(picture.get(), 0, y, backgroundWidth - 1, makecol24(shade, shade + 8, shade + 24));
    }
    const int grid = makecol24(72, 84, 104);
    for (int x = 0; x < backgroundWidth; x += 32) {
        vline(picture.get(), x, 0, backgroundHeight - 1, grid);
    }
    for (int y = 0; y < backgroundHeight; y += 32) {
        hline(picture.get(), 0, y, backgroundWidth - 1, grid);
    }
    return picture;
}

// Why `folder` is no place for a new data folder: it holds files, or is a file itself.
std::string notEmpty(const std::string& folder) {
    std::error_code failure;
    return fs::is_directory(folder, failure)
               ? folder + " is not an empty folder: a new data folder is made only in a new or empty one, so "
                          "that nothing in it is overwritten"
               : folder + " is a file, not a folder: a new data folder is made only in a new or empty folder";
}

} // namespace

bool DataFolderMaker::isFree(const std::string& folder) {
    std::error_code failure;
    return !fs::exists(folder, failure) ||
           (fs::is_directory(folder, failure) && fs::is_empty(folder, failure));
}

int DataFolderMaker::make(const std::string& folder, const std::string& picture, std::string& error) {
    std::error_code failure;
    const bool existed = fs::exists(folder, failure);
    if (!isFree(folder)) {
        error = notEmpty(folder);
        return 1;
    }
    ImportedPicture background;
    if (!picture.empty()) {
        const std::string problem = importPicture(picture, background);
        if (!problem.empty()) {
            error = problem;
            return fs::is_regular_file(picture, failure) ? 1 : 2;
        }
        if (background.bitmap->w < backgroundWidth || background.bitmap->h < backgroundHeight) {
            error = picture + " is " + std::to_string(background.bitmap->w) + "x" +
                    std::to_string(background.bitmap->h) + ": the background must be at least 640x480";
            return 1;
        }
    } else {
        background.bitmap = plainBackground();
        background.name = "BACKGROUND";
        background.origin = "";
    }
    if (!existed && !fs::create_directory(folder, failure) && failure) {
        error = "cannot make the folder " + folder + ": " + failure.message();
        return 2;
    }
    // Two makers of one folder at once both found it free; under the lock the second finds the
    // first one's files and is refused as any maker of a folder that holds files is.
    const FolderLock lock(folder);
    if (lock.busy()) {
        error = lock.error();
        return 2;
    }
    if (!isFree(folder)) {
        error = notEmpty(folder);
        return 1;
    }
    const DataFiles files = DataFiles::inFolder(folder);
    DatafileContents contents;
    // Packed as a whole, as the bundled sample is: a sheet is mostly mask colour.
    contents.packing = DatafilePacking::whole;
    contents.entries.push_back(
        DatafileContents::bitmapEntry(background.bitmap.get(), background.name, background.origin, false));
    const SpritePartList noParts;
    const SpriteList noSprites;
    RecordWriter partsText(files.parts.c_str());
    noParts.write(partsText);
    RecordWriter spritesText(files.sprites.c_str());
    noSprites.write(spritesText);
    FolderChange change(files);
    if (!change.stageData(contents) || !change.stageText(files.parts, partsText.getText()) ||
        !change.stageText(files.sprites, spritesText.getText()) || !change.commit()) {
        if (!existed) {
            fs::remove_all(folder, failure);
        }
        error = change.error;
        return 2;
    }
    return 0;
}

} // namespace partsprite
