/*
 * Checks a loaded Allegro datafile for the catalogue check: whether entry 0 lets the program
 * start, and why a part's sheet cell cannot be drawn. The constructor counts the entries and makes
 * a one-pixel probe bitmap that checkSheet passes to SheetCell::sourceIn and the destructor frees.
 * checkSheet adds at most one error per part, the first cause that applies.
 */
#include "folder/DatafileCheck.h"

#include "app/Startup.h"
#include "platform/DatafileEntries.h"
#include "sprite/SheetCell.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

namespace partsprite {

namespace {

using Severity = Finding::Severity;

// Spells a packed type id as its four characters, high byte first, dropping spaces and showing
// unprintable bytes as '?'; a type packed from "BMP " gives "BMP".
std::string typeName(int type) {
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((type >> shift) & 0xff);
        if (c != ' ') {
            name += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
        }
    }
    return name;
}

} // namespace

DatafileCheck::DatafileCheck(DATAFILE* datafile, std::string path)
    : data(datafile), file(std::move(path)),
      entries(static_cast<std::size_t>(DatafileEntries::count(datafile))) {
    // The probe takes entry 0's colour depth when that entry is a bitmap; an empty datafile or
    // another entry type gives 24.
    const int depth = entries > 0 && data[0].type == DAT_BITMAP
                          ? bitmap_color_depth(static_cast<BITMAP*>(data[0].dat))
                          : 24;
    probe = create_bitmap_ex(depth, 1, 1);
}

DatafileCheck::~DatafileCheck() {
    destroy_bitmap(probe);
}

// Empty when backgroundProblem finds nothing; otherwise one error on the datafile with both place
// numbers 0.
std::vector<Finding> DatafileCheck::background() const {
    const std::string background = backgroundProblem(data);
    if (background.empty()) {
        return {};
    }
    return {Finding{file, 0, 0, Severity::error, background + " (the program does not start without it)"}};
}

void DatafileCheck::checkSheet(TextReview& review, const SpritePart& part) const {
    // Column times width and row times height give the cell's pixel origin, widened to 64 bits so
    // the products cannot overflow int; column 3, width 40 gives x 120.
    const SheetCell cell{static_cast<std::int64_t>(part.getColumn()) * part.getWidth(),
                         static_cast<std::int64_t>(part.getRow()) * part.getHeight(), part.getWidth(),
                         part.getHeight()};
    const std::size_t sheet = part.getSheetIndex();
    // A cell that sourceIn resolves is drawable, so nothing is reported.
    if (cell.sourceIn(data, part.getSheetIndex(), probe) != nullptr) {
        return;
    }
    // With 5 entries the message reads "holds entries 0 to 4".
    if (sheet >= entries) {
        review.add(Severity::error, review.placeOfField("sheet index"),
                   "sheet index " + std::to_string(sheet) + " names no entry: " + file +
                       (entries == 0 ? std::string(" holds none")
                                     : " holds entries 0 to " + std::to_string(entries - 1)) +
                       ", so the part is never drawn");
    } else if (data[sheet].type != DAT_BITMAP) {
        review.add(Severity::error, review.placeOfField("sheet index"),
                   "entry " + std::to_string(sheet) + " of " + file + " is not a bitmap (its type is " +
                       typeName(data[sheet].type) + "), so the part is never drawn");
    } else if (cell.width == 0 || cell.height == 0) {
        // A zero width is placed at the width field, otherwise at the height field.
        review.add(Severity::error, review.placeOfField(cell.width == 0 ? "width" : "height"),
                   std::string("the cell is empty (its ") + (cell.width == 0 ? "width" : "height") +
                       " is 0), so the part is never drawn");
    } else {
        // The remaining case, a bitmap entry with a non-empty cell, is reported as the cell
        // reaching outside that bitmap, placed at the column field.
        const auto* bitmap = static_cast<const BITMAP*>(data[sheet].dat);
        review.add(Severity::error, review.placeOfField("column"),
                   "the cell of " + std::to_string(cell.width) + "x" + std::to_string(cell.height) + " at (" +
                       std::to_string(cell.x) + ", " + std::to_string(cell.y) + ") reaches outside entry " +
                       std::to_string(sheet) + ", which is " + std::to_string(bitmap->w) + "x" +
                       std::to_string(bitmap->h) + ", so the part is never drawn");
    }
}

} // namespace partsprite
