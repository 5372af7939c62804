#include "editor/PictureSelector.h"

#include "folder/PictureImport.h"

namespace partsprite {

std::string pictureSelectorExtensions() {
    // An attribute field ("/+d") would filter the folders as well as the files: "+d" keeps only
    // folders, so none is added; without one the selector lists every folder.
    std::string list;
    for (const std::string& extension : importableExtensions()) {
        list += (list.empty() ? "" : ";") + extension;
    }
    return list;
}

} // namespace partsprite
