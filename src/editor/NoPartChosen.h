#pragma once

#include "editor/EditorDocument.h"

#include <string>

namespace partsprite {

/// What the status line says to an edit that needs a chosen part when none is chosen: with an
/// empty palette there is nothing to choose, and the first part comes from a sheet's cell.
inline std::string noPartChosen(const EditorDocument& document) {
    return document.getParts().empty()
               ? "the catalogue is empty: press S for the sheets and Ctrl+click a cell to make the first part"
               : "choose a part in the palette first";
}

} // namespace partsprite
