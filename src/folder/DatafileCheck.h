#pragma once

#include "folder/Finding.h"
#include "folder/TextReview.h"
#include "sprite/SpritePart.h"

#include <allegro.h>

#include <cstddef>
#include <string>
#include <vector>

namespace partsprite {

/// The datafile against what the program asks of it: a background, and for every part of the
/// catalogue a sheet entry and a cell that drawing can cut from it.
class DatafileCheck {
public:
    /// Checks `data` (not owned; must outlive this), named `path` in findings.
    DatafileCheck(DATAFILE* data, std::string path);
    DatafileCheck(const DatafileCheck&) = delete;
    DatafileCheck& operator=(const DatafileCheck&) = delete;
    ~DatafileCheck();

    /// The finding about a background that does not serve, about the file as a whole; none when
    /// it serves.
    std::vector<Finding> background() const;

    /// The sheet entry and cell of `part`, a sound record of the catalogue that `review` has just
    /// read, checked the way drawing checks them; a finding where they cannot be drawn.
    void checkSheet(TextReview& review, const SpritePart& part) const;

private:
    DATAFILE* data;
    std::string file;
    std::size_t entries = 0;
    // A target of the depth the sheets were loaded at, which is the screen's in the program.
    BITMAP* probe = nullptr;
};

} // namespace partsprite
