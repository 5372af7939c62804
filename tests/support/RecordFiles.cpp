/*
 * Builds comma-separated sprite-list and catalogue texts of any size for tests: a first line with
 * the count, then one record per id, with every number followed by a comma.
 */
#include "support/RecordFiles.h"

#include <algorithm>

namespace partsprite::test {

namespace {

constexpr int sampleParts = 7;

} // namespace

std::string spriteListText(int count, int partsPerSprite) {
    std::string text = std::to_string(count) + ",\n";
    for (int id = 1; id <= count; ++id) {
        // The id, 0, a size of 32 by 32 and the part count, then one part-x-y triple per part.
        text += std::to_string(id) + ",0,32,32," + std::to_string(partsPerSprite) + ",";
        for (int slot = 0; slot < partsPerSprite; ++slot) {
            // Each part a little right of the one before, alternately up and down; slot 1 at
            // (8, -40), as the swap puts it.
            const int partId = slot % sampleParts + 1;
            // Part ids cycle from 1 to 7; slot 2 gives part 3 at (40, -12) and slot 3 gives part 4
            // at (40, 12).
            const int xOffset = slot == 0 ? 0 : (slot == 1 ? 8 : 40);
            const int yOffset = slot == 0 ? 0 : (slot == 1 ? -40 : (slot % 2 == 0 ? -12 : 12));
            text +=
                std::to_string(partId) + "," + std::to_string(xOffset) + "," + std::to_string(yOffset) + ",";
        }
        text += "\n";
    }
    return text;
}

std::string jitteredSpriteListText(int count) {
    std::string text = std::to_string(count) + ",\n";
    for (int id = 1; id <= count; ++id) {
        text += std::to_string(id) + ",0,32,32,10,";
        for (int slot = 0; slot < 10; ++slot) {
            // The part and offsets depend on both id and slot, so neighbours differ. Offsets stay
            // within -2 to 2; id 1, slot 0 gives part 2 at (1, 0).
            text += std::to_string((id + slot) % sampleParts + 1) + "," +
                    std::to_string((id * 3 + slot) % 5 - 2) + "," +
                    std::to_string((id * 7 + slot * 3) % 5 - 2) + ",";
        }
        text += "\n";
    }
    return text;
}

std::string catalogueText(int count) {
    std::string text = std::to_string(count) + ",\n";
    for (int id = 1; id <= count; ++id) {
        // A name line with no comma, then the record; id 7 gives "part_7" and "7,3,2,0,32,32,".
        text += "part_" + std::to_string(id) + "\n" + std::to_string(id) + ",3," + std::to_string(id % 5) +
                ",0,32,32,\n";
    }
    return text;
}

std::size_t numbersIn(const std::string& text) {
    // Every number ends in a comma and names carry none, so the commas count the numbers:
    // spriteListText(1, 2) holds 12.
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
}

} // namespace partsprite::test
