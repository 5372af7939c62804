#pragma once

#include "sprite/SpritePart.h"
#include "tool/Finding.h"
#include "tool/TextReview.h"

#include <allegro.h>

#include <string>
#include <vector>

namespace partsprite {

/// The datafile's own finding: a background that does not serve, as a finding about the file at
/// `path` as a whole; none when it serves.
std::vector<Finding> checkBackground(const DATAFILE* data, const std::string& path);

/// The catalogue against the datafile at `path`: every sound part's sheet entry and cell, checked
/// the way drawing checks them, the findings placed in the catalogue by `review`.
void checkSheets(TextReview& review, const std::vector<const SpritePart*>& parts, DATAFILE* data,
                 const std::string& path);

} // namespace partsprite
