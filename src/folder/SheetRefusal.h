#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace partsprite {

/// The reasons a change of a datafile's pictures is refused, worded once for the tool's commands
/// and the editor's Sheets menu alike.
class SheetRefusal {
public:
    /// The smallest background, in pixels: the program's screen.
    static constexpr int backgroundWidth = 640;
    static constexpr int backgroundHeight = 480;

    /// `index` (as the user gave it) names no sheet of `dataName`, whose entries number `count`;
    /// `backgroundHint` points at the background's own command for entry 0.
    static std::string notASheet(const std::string& index, const std::string& dataName, std::size_t count,
                                 bool backgroundHint);
    /// Sheet `sheet` cannot go while the parts `users` (their names) are on it.
    static std::string stillUsed(std::size_t sheet, const std::vector<std::string>& users);
    /// `picture`, `width` x `height` pixels, does not hold the cells of `cut` parts on sheet
    /// `sheet`, which are told above the refusal, so it does not replace the sheet.
    static std::string cutsParts(std::size_t sheet, const std::string& picture, int width, int height,
                                 std::size_t cut);
    /// `picture`, `width` x `height` pixels, is too small for a background.
    static std::string backgroundTooSmall(const std::string& picture, int width, int height);
};

} // namespace partsprite
