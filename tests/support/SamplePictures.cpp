/*
 * Loads the sample's datafile and part catalogue once, then tells whether a screenshot shows the
 * background or one of sprite 1's leg parts. Both checks compare screenshot pixels with source
 * bitmaps in the datafile, found through a part's sheet, row and column.
 */
#include "support/SamplePictures.h"

#include "support/PauseCounter.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace partsprite::test {

namespace {

constexpr std::array<std::pair<int, int>, 5> probes{{{10, 10}, {630, 10}, {320, 12}, {10, 470}, {630, 470}}};

} // namespace

SamplePictures::SamplePictures(const std::filesystem::path& folder)
    : data(load_datafile((folder / "data.dat").c_str())) {
    if (data == nullptr) {
        throw std::runtime_error("cannot read " + (folder / "data.dat").string());
    }
    // The catalogue is loaded while this counter is alive, which is how it loads without its
    // pauses.
    PauseCounter noPauses;
    catalogue.load((folder / "charparts.txt").c_str());
}

SamplePictures::~SamplePictures() {
    unload_datafile(data);
}

bool SamplePictures::showsBackground(BITMAP* shot) const {
    auto* background = static_cast<BITMAP*>(data[0].dat);
    return std::all_of(probes.begin(), probes.end(), [&](auto p) {
        return getpixel(shot, p.first, p.second) == getpixel(background, p.first, p.second);
    });
}

bool SamplePictures::showsLegs(BITMAP* shot, std::int32_t partId, Point corner) const {
    const SpritePart part = catalogue.findPart(partId);
    auto* sheet = static_cast<BITMAP*>(data[part.getSheetIndex()].dat);
    const int cellX = part.getColumn() * part.getWidth();
    const int cellY = part.getRow() * part.getHeight();
    int checked = 0;
    int matching = 0;
    // Only the lower half of the cell is compared. Each source pixel is matched against the
    // top-left pixel of its 2x2 block on the shot, and magenta, the mask colour, is skipped.
    for (int y = part.getHeight() / 2; y < part.getHeight(); ++y) {
        for (int x = 0; x < part.getWidth(); ++x) {
            const int colour = getpixel(sheet, cellX + x, cellY + y);
            if (colour != makecol(255, 0, 255)) {
                ++checked;
                matching += getpixel(shot, corner.x + 2 * x, corner.y + 2 * y) == colour ? 1 : 0;
            }
        }
    }
    // At least 97 percent must match: with 200 pixels checked, 194 pass. A half that is all
    // magenta checks nothing and gives false.
    return checked > 0 && matching * 100 >= checked * 97;
}

bool SamplePictures::showsSprite1At(BITMAP* shot, Point corner) const {
    return showsLegs(shot, 1, corner) || showsLegs(shot, 5, corner);
}

} // namespace partsprite::test
