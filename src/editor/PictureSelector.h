#pragma once

#include <string>

namespace partsprite {

/// The extension list that the library's file selector (file_select_ex) is given to choose a
/// picture to import: every extension that importPicture reads, and no attribute field, so that
/// the selector lists those files (it matches extensions in any case) and every folder.
std::string pictureSelectorExtensions();

} // namespace partsprite
