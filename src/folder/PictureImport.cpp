#include "folder/PictureImport.h"

#include "data/LowerCase.h"
#include "data/SystemCause.h"

#include "data/WholeFile.h"
#include "folder/PictureDecoders.h"
#include "folder/PictureRefusal.h"

#include <cctype>
#include <filesystem>
#include <new>
#include <span>
#include <system_error>
#include <vector>

namespace partsprite {

namespace {

// Far past any picture within the limits (4096x4096 at 32 bits, or run-length encoded at its
// worst, is below 100 MiB), and read only after the file was found to be no larger.
constexpr std::size_t mostPictureBytes = std::size_t{256} << 20;

using Decoder = std::unique_ptr<BITMAP, BitmapDeleter> (*)(std::span<const std::uint8_t>);

// By the name's extension, as the library's loaders chose: a TGA has no mark of its own to be
// known by, so the content alone could not tell it. The one list of what can be imported: the
// messages below and the editor's file selector are made from it.
struct PictureFormat {
    const char* extension;
    Decoder decoder;
};
constexpr PictureFormat formats[] = {
    {"png", decodePng}, {"bmp", decodeBmp}, {"pcx", decodePcx}, {"tga", decodeTga}, {"lbm", decodeLbm},
};

Decoder decoderFor(const std::string& extension) {
    for (const PictureFormat& format : formats) {
        if (extension == std::string(".") + format.extension) {
            return format.decoder;
        }
    }
    return nullptr;
}

// ".png, .bmp, .pcx, .tga, .lbm"
std::string dottedList() {
    std::string list;
    for (const std::string& extension : importableExtensions()) {
        list += (list.empty() ? "." : ", .") + extension;
    }
    return list;
}

// "PNG, BMP, PCX, TGA or LBM"
std::string formatNames() {
    const std::vector<std::string>& extensions = importableExtensions();
    std::string names;
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        names += i == 0 ? "" : i + 1 == extensions.size() ? " or " : ", ";
        for (const char c : extensions[i]) {
            names += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return names;
}

} // namespace

const std::vector<std::string>& importableExtensions() {
    static const std::vector<std::string> extensions = [] {
        std::vector<std::string> made;
        for (const PictureFormat& format : formats) {
            made.emplace_back(format.extension);
        }
        return made;
    }();
    return extensions;
}

std::string entryNameFor(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        c = std::isalnum(byte) != 0 ? static_cast<char>(std::toupper(byte)) : '_';
    }
    return name;
}

std::string decodePicture(const std::string& extension, std::span<const std::uint8_t> bytes,
                          std::unique_ptr<BITMAP, BitmapDeleter>& bitmap) {
    const Decoder decoder = decoderFor(extension);
    if (decoder == nullptr) {
        return "is not a picture that can be read (its name ends in none of " + dottedList() + ")";
    }
    try {
        bitmap = decoder(bytes);
        return {};
    } catch (const PictureRefusal& refusal) {
        return refusal.what();
    } catch (const std::bad_alloc&) {
        return "there is no memory to read it";
    }
}

std::string importPicture(const std::string& path, ImportedPicture& picture) {
    std::error_code failure;
    if (!std::filesystem::is_regular_file(path, failure)) {
        if (failure && failure != std::errc::no_such_file_or_directory) {
            // A link that leads in a circle, or a folder on the way that cannot be searched: the
            // path is there, so "does not exist" would send the user looking in the wrong place.
            return path + " cannot be opened: " + systemCause(failure.value());
        }
        return std::filesystem::exists(path, failure) ? path + " is not a file" : path + " does not exist";
    }
    const std::string extension = lowerExtension(path);
    if (decoderFor(extension) == nullptr) {
        return path + " is not a picture that can be read (" + formatNames() + ", by its name's extension)";
    }
    const WholeFile file = WholeFile::read(path.c_str(), mostPictureBytes);
    if (!file.error.empty()) {
        return "cannot read " + path + ": " + file.error;
    }
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.text.data()),
                                              file.text.size());
    std::unique_ptr<BITMAP, BitmapDeleter> bitmap;
    if (const std::string reason = decodePicture(extension, bytes, bitmap); !reason.empty()) {
        return path + ": " + reason;
    }
    picture.bitmap = std::move(bitmap);
    picture.name = entryNameFor(path);
    picture.origin = std::filesystem::absolute(path, failure).string();
    return {};
}

} // namespace partsprite
