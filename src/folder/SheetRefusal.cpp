/*
 * Words the one-line refusals for changes to a datafile's pictures. Each function only formats its
 * arguments into text and judges nothing itself.
 */
#include "folder/SheetRefusal.h"

#include "folder/FindingText.h"

#include <cstdint>

namespace partsprite {

std::string SheetRefusal::notASheet(const std::string& index, const std::string& dataName, std::size_t count,
                                    bool backgroundHint) {
    return "'" + index + "' is not a sheet of " + dataName + ": sheets are its bitmap entries from 1 to " +
           std::to_string(count == 0 ? 0 : count - 1) +
           (backgroundHint ? " (entry 0 is the background: use 'background')" : "");
}

std::string SheetRefusal::stillUsed(std::size_t sheet, const std::vector<std::string>& users) {
    std::string names;
    for (const std::string& name : users) {
        // A part's name is the file's text: shown as the check shows it, so that no byte of it
        // reaches the terminal as a control.
        names += (names.empty() ? "" : ", ") + shownText(name);
    }
    return "sheet " + std::to_string(sheet) + " is still used by " + std::to_string(users.size()) +
           (users.size() == 1 ? " part: " : " parts: ") + names + "; move or remove them first";
}

std::string SheetRefusal::cutsParts(std::size_t sheet, const std::string& picture, int width, int height,
                                    std::size_t cut) {
    return "sheet " + std::to_string(sheet) + " is kept as it was: " + picture + " is " +
           std::to_string(width) + "x" + std::to_string(height) + " and does not hold the cells of " +
           plural(static_cast<std::int64_t>(cut), "part", "parts") +
           " on it (above), which would never be drawn; give a picture that holds them, or move or "
           "remove those parts first";
}

std::string SheetRefusal::backgroundTooSmall(const std::string& picture, int width, int height) {
    // The text spells out 640x480 instead of reading backgroundWidth and backgroundHeight, so a
    // change to those constants needs the same change here.
    return picture + " is " + std::to_string(width) + "x" + std::to_string(height) +
           ": the background must be at least 640x480";
}

} // namespace partsprite
