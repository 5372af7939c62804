#pragma once

#include <string>

namespace partsprite {

/// `text` with its ASCII capitals made small and every other byte kept: file names and their
/// extensions are told apart so, whatever the locale, and bytes of other scripts are not touched.
std::string lowerCase(std::string text);

/// The extension of the last name of `path` (".png", "" for none; a hidden file's name alone has
/// none), lower-cased as `lowerCase` does.
std::string lowerExtension(const std::string& path);

} // namespace partsprite
