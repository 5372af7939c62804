// Draws the bundled sample pictures (background and sprite sheets) with the library's own primitives
// and saves them as 24-bit BMP files for dat to pack. It also composes sprite 1 of the sample sprite
// list on the background in both of its animation frames, so the art can be judged the way the
// program will show it without running the program.
//
// Usage: partsprite_makeart <output folder> <charparts.txt> <sprits.txt>

#include <allegro.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Colours

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

int colour(Rgb c) {
    return makecol24(c.r, c.g, c.b);
}

Rgb mix(Rgb a, Rgb b, double t) {
    auto channel = [t](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * t)); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// The library's mask colour in 24 bits: wherever a sheet holds it, nothing is drawn.
constexpr Rgb kMask{255, 0, 255};

// A warm near-black for outlines: at double size pure black looks harsh against the soft colours.
constexpr Rgb kInk{48, 30, 42};
constexpr Rgb kWhite{255, 255, 255};

constexpr Rgb kSkin{255, 212, 172};
constexpr Rgb kSkinShade{230, 164, 128};
constexpr Rgb kSkinLight{255, 236, 210};
constexpr Rgb kBlush{248, 146, 146};
constexpr Rgb kHair{122, 72, 42};
constexpr Rgb kHairShade{88, 50, 32};
constexpr Rgb kHairLight{176, 116, 66};
constexpr Rgb kShirt{236, 88, 70};
constexpr Rgb kShirtShade{184, 54, 58};
constexpr Rgb kShirtLight{255, 146, 112};
constexpr Rgb kStripe{255, 214, 90};
constexpr Rgb kPants{62, 96, 178};
constexpr Rgb kPantsShade{40, 62, 128};
constexpr Rgb kPantsLight{104, 140, 218};
constexpr Rgb kShoe{96, 58, 42};
constexpr Rgb kShoeLight{150, 100, 72};
constexpr Rgb kSole{230, 226, 214};

constexpr Rgb kHatFelt{70, 84, 150};
constexpr Rgb kHatShade{46, 54, 104};
constexpr Rgb kHatLight{110, 126, 196};
constexpr Rgb kHatBand{236, 196, 70};

constexpr Rgb kFur{242, 156, 64};
constexpr Rgb kFurShade{204, 110, 40};
constexpr Rgb kFurLight{255, 200, 120};
constexpr Rgb kFurWhite{255, 244, 226};
constexpr Rgb kCatEye{120, 196, 90};
constexpr Rgb kNose{240, 120, 140};

constexpr Rgb kGold{250, 204, 60};
constexpr Rgb kGoldShade{200, 140, 30};
constexpr Rgb kGoldLight{255, 244, 170};
constexpr Rgb kWood{150, 92, 52};
constexpr Rgb kWoodShade{104, 60, 36};
constexpr Rgb kWoodLight{190, 128, 76};

constexpr Rgb kAlarm{218, 34, 48};
constexpr Rgb kAlarmShade{150, 20, 36};

constexpr Rgb kSkyTop{64, 120, 206};
constexpr Rgb kSkyHorizon{196, 226, 246};
constexpr Rgb kSun{255, 246, 200};
constexpr Rgb kCloud{255, 255, 255};
constexpr Rgb kCloudShade{206, 222, 240};
constexpr Rgb kFarHill{98, 148, 122};
constexpr Rgb kMidHill{88, 150, 84};
constexpr Rgb kMeadowTop{70, 136, 64};
constexpr Rgb kMeadowBottom{40, 96, 48};
constexpr Rgb kFrontGrass{34, 82, 40};
constexpr Rgb kLeaf{62, 140, 62};
constexpr Rgb kLeafShade{38, 98, 48};
constexpr Rgb kLeafLight{108, 180, 84};
constexpr Rgb kPine{34, 104, 72};
constexpr Rgb kPineShade{22, 72, 54};
constexpr Rgb kTrunk{112, 74, 46};
constexpr Rgb kTrunkShade{78, 50, 34};

// ---------------------------------------------------------------------------------------------
// Bitmaps

struct BitmapDeleter {
    void operator()(BITMAP* bitmap) const { destroy_bitmap(bitmap); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

Bitmap makeBitmap(int width, int height) {
    Bitmap bitmap{create_bitmap_ex(24, width, height)};
    if (!bitmap) {
        throw std::runtime_error("out of memory for a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " bitmap");
    }
    return bitmap;
}

// A sub-bitmap gives each part its own 0..31 coordinates and clips anything that strays into the
// neighbouring cell.
Bitmap makeCell(BITMAP* sheet, int x, int y, int width, int height) {
    Bitmap cell{create_sub_bitmap(sheet, x, y, width, height)};
    if (!cell) {
        throw std::runtime_error("cannot cut a cell out of a sheet");
    }
    return cell;
}

Bitmap makeSheet(int width, int height) {
    Bitmap sheet = makeBitmap(width, height);
    clear_to_color(sheet.get(), colour(kMask));
    return sheet;
}

void save(BITMAP* bitmap, const std::string& path) {
    // 24-bit pictures carry no palette.
    if (save_bmp(path.c_str(), bitmap, nullptr) != 0) {
        throw std::runtime_error("cannot write " + path);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing helpers for the 32x32 parts

// Rings every drawn pixel of a cell with ink where it meets the mask. The library has no outline
// or dilate primitive, and one pass over the finished part outlines the silhouette as a whole
// rather than every overlapping shape that made it.
void outline(BITMAP* cell, Rgb ink) {
    const int mask = colour(kMask);
    auto drawn = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < cell->w && y < cell->h && getpixel(cell, x, y) != mask;
    };
    std::vector<std::array<int, 2>> rim;
    for (int y = 0; y < cell->h; ++y) {
        for (int x = 0; x < cell->w; ++x) {
            if (!drawn(x, y) && (drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1))) {
                rim.push_back({x, y});
            }
        }
    }
    for (const auto& [x, y] : rim) {
        putpixel(cell, x, y, colour(ink));
    }
}

// A limb or any rounded bar: a quad between two end circles.
void capsule(BITMAP* cell, int x1, int y1, int x2, int y2, int radius, Rgb fill) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    const double nx = length > 0 ? -(y2 - y1) / length * radius : radius;
    const double ny = length > 0 ? (x2 - x1) / length * radius : 0;
    auto at = [](double v) { return static_cast<int>(std::lround(v)); };
    const std::array<int, 8> quad{at(x1 + nx), at(y1 + ny), at(x2 + nx), at(y2 + ny),
                                  at(x2 - nx), at(y2 - ny), at(x1 - nx), at(y1 - ny)};
    polygon(cell, 4, quad.data(), colour(fill));
    circlefill(cell, x1, y1, radius, colour(fill));
    circlefill(cell, x2, y2, radius, colour(fill));
}

// Light from the upper left throughout: a limb gets its shade on the right and a highlight on the
// left, which keeps it round at this size.
void shadedCapsule(BITMAP* cell, int x1, int y1, int x2, int y2, int radius, Rgb fill, Rgb shade, Rgb light) {
    capsule(cell, x1, y1, x2, y2, radius, shade);
    capsule(cell, x1 - 1, y1, x2 - 1, y2, radius, fill);
    line(cell, x1 - radius, y1, x2 - radius, y2, colour(light));
}

// ---------------------------------------------------------------------------------------------
// Character parts (sheet 3). Proportions: the torso sits 20 cell pixels above the legs and the
// head 20 above the torso, so each part overlaps the one below by 12 rows.

void drawShoe(BITMAP* cell, int cx, int cy, int toward) {
    // toward: -1 points the toe left, +1 right; feet turned out read better than straight ones.
    ellipsefill(cell, cx + toward, cy, 4, 2, colour(kShoe));
    hline(cell, cx + toward - 3, cy + 2, cx + toward + 3, colour(kSole));
    hline(cell, cx + toward - 2, cy - 1, cx + toward, colour(kShoeLight));
}

void drawStandingLegs(BITMAP* cell) {
    // The torso stands 4 cell pixels to the right in this frame, so the hips are centred at x 20.
    shadedCapsule(cell, 17, 3, 17, 21, 2, kPants, kPantsShade, kPantsLight);
    shadedCapsule(cell, 23, 3, 23, 21, 2, kPants, kPantsShade, kPantsLight);
    drawShoe(cell, 16, 23, -1);
    drawShoe(cell, 23, 23, +1);
    outline(cell, kInk);
}

void drawStridingLegs(BITMAP* cell) {
    // A side step: the right foot stays where it stands in the other frame and the left one
    // steps out, so the two frames read as one planted foot and a dance step.
    shadedCapsule(cell, 19, 3, 23, 21, 2, kPants, kPantsShade, kPantsLight);
    shadedCapsule(cell, 13, 3, 8, 20, 2, kPants, kPantsShade, kPantsLight);
    drawShoe(cell, 23, 23, +1);
    drawShoe(cell, 8, 22, -1);
    outline(cell, kInk);
}

void drawTorso(BITMAP* cell) {
    // The neck hides behind the chin; it only shows when the head is missing or moved.
    rectfill(cell, 14, 4, 18, 9, colour(kSkinShade));
    // Shorts first: their lower rows cover the tops of the legs below.
    rectfill(cell, 9, 22, 23, 28, colour(kPants));
    rectfill(cell, 21, 22, 23, 28, colour(kPantsShade));
    vline(cell, 16, 25, 28, colour(kPantsShade));
    // Shirt: rounded shoulders over a straight body.
    ellipsefill(cell, 16, 12, 7, 4, colour(kShirt));
    rectfill(cell, 9, 12, 23, 22, colour(kShirt));
    rectfill(cell, 21, 12, 23, 22, colour(kShirtShade));
    vline(cell, 10, 12, 20, colour(kShirtLight));
    // A stripe across the chest and a white collar make the torso read at a glance.
    rectfill(cell, 9, 16, 23, 17, colour(kStripe));
    triangle(cell, 13, 8, 19, 8, 16, 11, colour(kWhite));
    putpixel(cell, 16, 9, colour(kSkinShade));
    // Belt line.
    hline(cell, 9, 22, 23, colour(kPantsShade));
    putpixel(cell, 16, 22, colour(kGold));
    outline(cell, kInk);
}

void drawArms(BITMAP* cell) {
    // Short sleeves at the shoulders, bare forearms slightly out from the body.
    for (const int side : {-1, +1}) {
        const int shoulder = 16 + side * 7;
        const int hand = shoulder + side * 4;
        shadedCapsule(cell, shoulder + side, 13, hand, 21, 2, kSkin, kSkinShade, kSkinLight);
        circlefill(cell, hand, 22, 2, colour(kSkin));
        putpixel(cell, hand - 1, 21, colour(kSkinLight));
        ellipsefill(cell, shoulder + side, 12, 3, 3, colour(kShirt));
        // The hem catches the shade, which separates the sleeve from the forearm.
        hline(cell, shoulder + side - 2, 15, shoulder + side + 2, colour(kShirtShade));
        putpixel(cell, shoulder + side - 1, 10, colour(kShirtLight));
    }
    outline(cell, kInk);
}

void drawHead(BITMAP* cell) {
    const int cx = 16;
    const int cy = 15;
    // Ears first, so the face overlaps them.
    ellipsefill(cell, cx - 11, cy + 2, 2, 3, colour(kSkinShade));
    ellipsefill(cell, cx + 11, cy + 2, 2, 3, colour(kSkinShade));
    // Face: the shade colour, then the skin a pixel up and left leaves a shaded crescent.
    ellipsefill(cell, cx, cy, 11, 11, colour(kSkinShade));
    ellipsefill(cell, cx - 1, cy - 1, 10, 10, colour(kSkin));
    // Hair: the top of the same disc, then a fringe of tufts hanging into the forehead.
    set_clip_rect(cell, 0, 0, cell->w - 1, cy - 5);
    ellipsefill(cell, cx, cy, 11, 11, colour(kHair));
    set_clip_rect(cell, 0, 0, cell->w - 1, cell->h - 1);
    for (const int tuft : {cx - 8, cx - 3, cx + 2, cx + 7}) {
        triangle(cell, tuft - 3, cy - 6, tuft + 3, cy - 6, tuft, cy - 2, colour(kHair));
    }
    // A cowlick on top.
    triangle(cell, cx + 1, cy - 10, cx + 5, cy - 10, cx + 5, cy - 13, colour(kHair));
    ellipsefill(cell, cx + 8, cy - 6, 3, 3, colour(kHairShade));
    hline(cell, cx - 6, cy - 9, cx - 2, colour(kHairLight));
    hline(cell, cx - 8, cy - 8, cx - 7, colour(kHairLight));
    // Eyes set low and wide apart with a glint each: the cheapest way to look friendly.
    for (const int eye : {cx - 5, cx + 4}) {
        rectfill(cell, eye, cy + 1, eye + 1, cy + 3, colour(kInk));
        putpixel(cell, eye, cy + 1, colour(kWhite));
    }
    hline(cell, cx - 8, cy + 5, cx - 7, colour(kBlush));
    hline(cell, cx + 6, cy + 5, cx + 7, colour(kBlush));
    // Smile.
    putpixel(cell, cx - 2, cy + 5, colour(kInk));
    hline(cell, cx - 1, cy + 6, cx + 1, colour(kInk));
    putpixel(cell, cx + 2, cy + 5, colour(kInk));
    outline(cell, kInk);
}

// Shown wherever a sprite names a part the catalogue lacks, so it must not be mistaken for art.
void drawMissingPart(BITMAP* cell) {
    rectfill(cell, 1, 1, 30, 30, colour(kAlarmShade));
    rectfill(cell, 1, 1, 29, 29, colour(kAlarm));
    rect(cell, 3, 3, 27, 27, colour(kWhite));
    // The built-in 8x8 font, doubled: big enough to read on the doubled sprite.
    Bitmap mark = makeSheet(8, 8);
    textout_ex(mark.get(), font, "?", 0, 0, colour(kWhite), -1);
    masked_stretch_blit(mark.get(), cell, 0, 0, 8, 8, 8, 8, 16, 16);
    outline(cell, kInk);
}

// ---------------------------------------------------------------------------------------------
// Other sheets

void drawHat(BITMAP* cell) {
    // A 32x16 cell: crown above, brim along the bottom rows, so it can sit on the head.
    rectfill(cell, 9, 1, 22, 11, colour(kHatFelt));
    rectfill(cell, 19, 1, 22, 11, colour(kHatShade));
    vline(cell, 10, 2, 10, colour(kHatLight));
    rectfill(cell, 9, 8, 22, 10, colour(kHatBand));
    ellipsefill(cell, 16, 12, 13, 2, colour(kHatFelt));
    hline(cell, 6, 13, 27, colour(kHatShade));
    hline(cell, 5, 11, 9, colour(kHatLight));
    outline(cell, kInk);
}

void drawCat(BITMAP* cell) {
    // Tail first so the body covers its root.
    shadedCapsule(cell, 22, 27, 27, 22, 2, kFur, kFurShade, kFurLight);
    shadedCapsule(cell, 27, 22, 27, 14, 2, kFur, kFurShade, kFurLight);
    // Body and a white chest.
    ellipsefill(cell, 16, 22, 8, 7, colour(kFurShade));
    ellipsefill(cell, 15, 21, 7, 7, colour(kFur));
    ellipsefill(cell, 15, 23, 3, 4, colour(kFurWhite));
    // Front paws.
    ellipsefill(cell, 12, 28, 2, 1, colour(kFurWhite));
    ellipsefill(cell, 18, 28, 2, 1, colour(kFurWhite));
    // Head with pointed ears.
    triangle(cell, 7, 9, 9, 2, 13, 7, colour(kFur));
    triangle(cell, 25, 9, 23, 2, 19, 7, colour(kFurShade));
    triangle(cell, 9, 7, 9, 4, 11, 7, colour(kNose));
    triangle(cell, 23, 7, 23, 4, 21, 7, colour(kNose));
    ellipsefill(cell, 16, 12, 9, 6, colour(kFurShade));
    ellipsefill(cell, 15, 11, 8, 6, colour(kFur));
    // Tabby stripes on the forehead.
    for (const int stripe : {13, 16, 19}) {
        vline(cell, stripe, 6, 8, colour(kFurShade));
    }
    ellipsefill(cell, 16, 15, 3, 2, colour(kFurWhite));
    for (const int eye : {11, 19}) {
        rectfill(cell, eye, 11, eye + 1, 12, colour(kCatEye));
        vline(cell, eye + 1, 11, 12, colour(kInk));
    }
    putpixel(cell, 16, 14, colour(kNose));
    putpixel(cell, 15, 16, colour(kInk));
    putpixel(cell, 17, 16, colour(kInk));
    outline(cell, kInk);
    // Whiskers reach past the outline on purpose.
    line(cell, 4, 14, 10, 15, colour(kInk));
    line(cell, 22, 15, 28, 14, colour(kInk));
}

void drawCoin(BITMAP* cell) {
    circlefill(cell, 16, 16, 12, colour(kGoldShade));
    circlefill(cell, 15, 15, 11, colour(kGold));
    circle(cell, 15, 15, 8, colour(kGoldShade));
    // A star in the middle, from two overlapping triangles.
    triangle(cell, 15, 9, 11, 19, 19, 19, colour(kGoldLight));
    triangle(cell, 10, 13, 20, 13, 15, 21, colour(kGoldLight));
    ellipsefill(cell, 10, 9, 2, 1, colour(kWhite));
    outline(cell, kInk);
}

void drawChest(BITMAP* cell) {
    // Lid: a half disc over the box.
    ellipsefill(cell, 16, 13, 13, 7, colour(kWoodShade));
    ellipsefill(cell, 15, 12, 12, 6, colour(kWood));
    rectfill(cell, 2, 13, 29, 28, colour(kWood));
    rectfill(cell, 25, 13, 29, 28, colour(kWoodShade));
    hline(cell, 3, 9, 12, colour(kWoodLight));
    // Planks and gold fittings.
    hline(cell, 3, 21, 28, colour(kWoodShade));
    rectfill(cell, 2, 13, 29, 15, colour(kGoldShade));
    hline(cell, 2, 13, 29, colour(kGold));
    for (const int band : {6, 24}) {
        rectfill(cell, band, 6, band + 2, 28, colour(kGold));
        vline(cell, band + 2, 6, 28, colour(kGoldShade));
    }
    rectfill(cell, 14, 14, 18, 19, colour(kGold));
    rectfill(cell, 15, 16, 16, 18, colour(kInk));
    outline(cell, kInk);
}

// ---------------------------------------------------------------------------------------------
// Background

void drawSky(BITMAP* bg, int horizon) {
    for (int y = 0; y <= horizon; ++y) {
        const double t = static_cast<double>(y) / horizon;
        hline(bg, 0, y, bg->w - 1, colour(mix(kSkyTop, kSkyHorizon, t * t)));
    }
}

// Translucent rings make a soft glow without a hand-written blur.
void drawSun(BITMAP* bg, int cx, int cy) {
    constexpr int kRings = 14;
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    set_trans_blender(0, 0, 0, 16);
    for (int ring = 0; ring < kRings; ++ring) {
        circlefill(bg, cx, cy, 70 - ring * 3, colour(kSun));
    }
    solid_mode();
    circlefill(bg, cx, cy, 22, colour(kSun));
}

void drawCloud(BITMAP* bg, int x, int y, int size) {
    // Puffs along a flat base, shaded underneath.
    const std::array<std::array<int, 3>, 5> puffs{
        {{0, 0, 10}, {14, -8, 14}, {30, -4, 12}, {44, 2, 9}, {22, 4, 10}}};
    for (const auto& [dx, dy, r] : puffs) {
        ellipsefill(bg, x + dx * size / 4, y + dy * size / 4 + 3, r * size / 4, r * size / 5,
                    colour(kCloudShade));
    }
    for (const auto& [dx, dy, r] : puffs) {
        ellipsefill(bg, x + dx * size / 4, y + dy * size / 4, r * size / 4, r * size / 5, colour(kCloud));
    }
}

// A ridge line made of two sine waves, filled down to the bottom of the picture.
void drawRidge(BITMAP* bg, int base, double amp1, double freq1, double amp2, double freq2, Rgb top,
               Rgb bottom) {
    for (int x = 0; x < bg->w; ++x) {
        const double crest = base + amp1 * std::sin(x * freq1) + amp2 * std::sin(x * freq2 + 1.3);
        const int y0 = static_cast<int>(std::lround(crest));
        for (int y = y0; y < bg->h; ++y) {
            const double t = std::min(1.0, static_cast<double>(y - y0) / (bg->h - y0));
            putpixel(bg, x, y, colour(mix(top, bottom, t)));
        }
    }
}

void drawGroundShadow(BITMAP* bg, int cx, int cy, int rx, int ry) {
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    set_trans_blender(0, 0, 0, 70);
    ellipsefill(bg, cx, cy, rx, ry, colour(kInk));
    solid_mode();
}

void drawRoundTree(BITMAP* bg, int x, int ground, int size) {
    drawGroundShadow(bg, x + size / 5, ground, size / 2, size / 9);
    rectfill(bg, x - size / 10, ground - size * 2 / 3, x + size / 10, ground, colour(kTrunk));
    rectfill(bg, x + size / 20, ground - size * 2 / 3, x + size / 10, ground, colour(kTrunkShade));
    // Crown puffs as fractions of the size (dx, dy, radius), shade first and offset down-right.
    constexpr std::array<std::array<double, 3>, 5> puffs{{{-0.34, -0.78, 0.30},
                                                          {0.32, -0.80, 0.30},
                                                          {0.0, -1.12, 0.36},
                                                          {-0.16, -0.90, 0.34},
                                                          {0.18, -0.94, 0.34}}};
    auto at = [size](double fraction) { return static_cast<int>(std::lround(fraction * size)); };
    for (const auto& [dx, dy, r] : puffs) {
        circlefill(bg, x + at(dx) + 3, ground + at(dy) + 3, at(r), colour(kLeafShade));
    }
    for (const auto& [dx, dy, r] : puffs) {
        circlefill(bg, x + at(dx), ground + at(dy), at(r) - 1, colour(kLeaf));
    }
    for (const auto& [dx, dy, r] : puffs) {
        if (dx <= 0) {
            circlefill(bg, x + at(dx - r / 3), ground + at(dy - r / 3), at(r / 3), colour(kLeafLight));
        }
    }
}

void drawPine(BITMAP* bg, int x, int ground, int size) {
    rectfill(bg, x - size / 10, ground - size / 5, x + size / 10, ground, colour(kTrunkShade));
    for (int tier = 0; tier < 3; ++tier) {
        const int top = ground - size - size / 6 + tier * size / 4;
        const int bottom = top + size / 2;
        const int half = size / 4 + tier * size / 10;
        triangle(bg, x, top, x - half, bottom, x + half, bottom, colour(kPine));
        triangle(bg, x, top, x + half, bottom, x + half / 3, bottom, colour(kPineShade));
    }
}

// Grass tufts and flowers only along the bottom strip, clear of where the program writes text.
void drawFrontGrass(BITMAP* bg, int top) {
    rectfill(bg, 0, top, bg->w - 1, bg->h - 1, colour(kFrontGrass));
    std::minstd_rand dice{20240611};
    auto roll = [&dice](int range) { return static_cast<int>(dice() % static_cast<unsigned>(range)); };
    for (int i = 0; i < 120; ++i) {
        const int x = roll(bg->w);
        const int y = top + 4 + roll(bg->h - top - 6);
        const Rgb blade = mix(kFrontGrass, kLeafLight, 0.3 + roll(40) / 100.0);
        line(bg, x, y, x - 2, y - 5, colour(blade));
        line(bg, x, y, x + 2, y - 6, colour(blade));
    }
    const std::array<Rgb, 3> petals{{{255, 250, 240}, {255, 214, 90}, {250, 150, 180}}};
    for (int i = 0; i < 36; ++i) {
        const int x = roll(bg->w);
        const int y = top + 8 + roll(bg->h - top - 12);
        circlefill(bg, x, y, 2, colour(petals[static_cast<std::size_t>(i) % petals.size()]));
        putpixel(bg, x, y, colour(kStripe));
    }
}

Bitmap drawBackground() {
    Bitmap bg = makeBitmap(640, 480);
    BITMAP* b = bg.get();
    drawSky(b, 220);
    drawSun(b, 540, 78);
    drawCloud(b, 230, 64, 4);
    drawCloud(b, 400, 112, 3);
    drawCloud(b, 30, 150, 3);
    // The far ridge stays above row 180 from x 40 to 400, so white text there sits on hill, not sky.
    drawRidge(b, 160, 11, 0.011, 6, 0.027, kFarHill, kMidHill);
    drawPine(b, 512, 160, 40);
    drawPine(b, 556, 166, 52);
    drawPine(b, 600, 158, 36);
    drawRidge(b, 222, 10, 0.008, 4, 0.021, kMeadowTop, kMeadowBottom);
    drawRoundTree(b, 476, 300, 64);
    drawRoundTree(b, 584, 350, 84);
    drawFrontGrass(b, 430);
    return bg;
}

// ---------------------------------------------------------------------------------------------
// Sheets

constexpr int kCell = 32;

Bitmap drawSheetHats() {
    Bitmap sheet = makeSheet(32, 16);
    drawHat(makeCell(sheet.get(), 0, 0, 32, 16).get());
    return sheet;
}

Bitmap drawSheetPets() {
    Bitmap sheet = makeSheet(32, 32);
    drawCat(makeCell(sheet.get(), 0, 0, kCell, kCell).get());
    return sheet;
}

// The default sheet for parts: the character in one row, the missing-part marker at (1, 1).
Bitmap drawSheetCharacter() {
    Bitmap sheet = makeSheet(5 * kCell, 2 * kCell);
    using DrawPart = void (*)(BITMAP*);
    struct Placement {
        int column;
        int row;
        DrawPart draw;
    };
    const std::array<Placement, 6> placements{{{0, 0, drawStandingLegs},
                                               {1, 0, drawTorso},
                                               {2, 0, drawHead},
                                               {3, 0, drawArms},
                                               {4, 0, drawStridingLegs},
                                               {1, 1, drawMissingPart}}};
    for (const auto& [column, row, draw] : placements) {
        draw(makeCell(sheet.get(), column * kCell, row * kCell, kCell, kCell).get());
    }
    return sheet;
}

// The default sheet for scene entities, whose default cell is column 32, row 32.
Bitmap drawSheetEntities() {
    Bitmap sheet = makeSheet(33 * kCell, 33 * kCell);
    drawCoin(makeCell(sheet.get(), 0, 0, kCell, kCell).get());
    drawChest(makeCell(sheet.get(), 32 * kCell, 32 * kCell, kCell, kCell).get());
    return sheet;
}

// ---------------------------------------------------------------------------------------------
// Sample files, read back to check them against the sheets and to compose the preview

struct Part {
    int sheet = 0;
    int column = 0;
    int row = 0;
    int width = 0;
    int height = 0;
};

struct Slot {
    int partId = 0;
    int dx = 0;
    int dy = 0;
};

struct Sprite {
    int id = 0;
    std::vector<Slot> slots;
};

// Both files end every number with a comma; as separators they are no different from blanks.
std::istringstream tokens(const std::string& path) {
    std::ifstream file{path};
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string content = text.str();
    for (char& c : content) {
        if (c == ',') {
            c = ' ';
        }
    }
    return std::istringstream{content};
}

std::map<int, Part> readCatalogue(const std::string& path) {
    std::istringstream in = tokens(path);
    int count = 0;
    in >> count;
    std::map<int, Part> parts;
    for (int i = 0; i < count; ++i) {
        std::string name;
        int id = 0;
        Part part;
        if (!(in >> name >> id >> part.sheet >> part.column >> part.row >> part.width >> part.height)) {
            throw std::runtime_error(path + ": record " + std::to_string(i + 1) + " is incomplete");
        }
        parts[id] = part;
    }
    return parts;
}

std::vector<Sprite> readSprites(const std::string& path) {
    constexpr int kMaxSlots = 10;
    std::istringstream in = tokens(path);
    int count = 0;
    in >> count;
    std::vector<Sprite> sprites;
    for (int i = 0; i < count; ++i) {
        Sprite sprite;
        std::array<int, 3> header{};
        int slots = 0;
        if (!(in >> sprite.id >> header[0] >> header[1] >> header[2] >> slots) || slots < 1 ||
            slots > kMaxSlots) {
            throw std::runtime_error(path + ": sprite record " + std::to_string(i + 1) + " is malformed");
        }
        for (int s = 0; s < slots; ++s) {
            Slot slot;
            if (!(in >> slot.partId >> slot.dx >> slot.dy)) {
                throw std::runtime_error(path + ": sprite " + std::to_string(sprite.id) + " is incomplete");
            }
            sprite.slots.push_back(slot);
        }
        sprites.push_back(sprite);
    }
    if (sprites.empty() || sprites.front().id != 1) {
        throw std::runtime_error(path + ": sprite 1 must come first");
    }
    return sprites;
}

// A wrong id or a cell off its sheet would only show as garbage at run time; failing the build
// here is cheaper.
void check(const std::map<int, Part>& parts, const std::vector<Sprite>& sprites,
           const std::vector<BITMAP*>& sheets) {
    for (const auto& [id, part] : parts) {
        if (part.sheet < 1 || part.sheet > static_cast<int>(sheets.size())) {
            throw std::runtime_error("part " + std::to_string(id) + " names no sheet");
        }
        const BITMAP* sheet = sheets[static_cast<std::size_t>(part.sheet - 1)];
        if ((part.column + 1) * part.width > sheet->w || (part.row + 1) * part.height > sheet->h) {
            throw std::runtime_error("part " + std::to_string(id) + " lies outside its sheet");
        }
    }
    for (const Sprite& sprite : sprites) {
        for (const Slot& slot : sprite.slots) {
            if (!parts.contains(slot.partId)) {
                throw std::runtime_error("sprite " + std::to_string(sprite.id) + " names unknown part " +
                                         std::to_string(slot.partId));
            }
        }
    }
}

// Each slot stands at the previous one plus its own offsets, the root at (rootX, rootY); each part
// is drawn at twice its size and later slots cover earlier ones, as the program draws them.
void compose(BITMAP* target, const Sprite& sprite, const std::map<int, Part>& parts,
             const std::vector<BITMAP*>& sheets, int rootX, int rootY) {
    constexpr int kScale = 2;
    int x = rootX;
    int y = rootY;
    for (std::size_t i = 0; i < sprite.slots.size(); ++i) {
        const Slot& slot = sprite.slots[i];
        if (i > 0) {
            x += slot.dx;
            y += slot.dy;
        }
        const Part& part = parts.at(slot.partId);
        masked_stretch_blit(sheets[static_cast<std::size_t>(part.sheet - 1)], target,
                            part.column * part.width, part.row * part.height, part.width, part.height, x, y,
                            part.width * kScale, part.height * kScale);
    }
}

// The frame the program shows after a 1->5 toggle: the first part 1 becomes 5, and slot 1's x
// offset is the one the previous toggle wrote, 0.
Sprite strideFrame(Sprite sprite) {
    for (Slot& slot : sprite.slots) {
        if (slot.partId == 1) {
            slot.partId = 5;
            break;
        }
    }
    if (sprite.slots.size() > 1) {
        sprite.slots[1].dx = 0;
    }
    return sprite;
}

// Top row: sprite 1 in the stride frame and in the stand frame (which is also the first frame the
// program shows). Bottom row: the further sprites, one per panel, for a look at them as well.
Bitmap drawPreview(BITMAP* background, const std::map<int, Part>& parts, const std::vector<Sprite>& sprites,
                   const std::vector<BITMAP*>& sheets) {
    constexpr int kRootX = 100;
    constexpr int kRootY = 100;
    const int rows = sprites.size() > 1 ? 2 : 1;
    Bitmap preview = makeBitmap(2 * background->w, rows * background->h);
    std::vector<Sprite> panels{strideFrame(sprites.front()), sprites.front()};
    for (std::size_t i = 1; i < sprites.size() && panels.size() < 4; ++i) {
        panels.push_back(sprites[i]);
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(2 * rows); ++i) {
        const int px = static_cast<int>(i % 2) * background->w;
        const int py = static_cast<int>(i / 2) * background->h;
        blit(background, preview.get(), 0, 0, px, py, background->w, background->h);
        if (i < panels.size()) {
            compose(preview.get(), panels[i], parts, sheets, px + kRootX, py + kRootY);
        }
    }
    return preview;
}

void run(const std::string& outDir, const std::string& cataloguePath, const std::string& spritesPath) {
    Bitmap background = drawBackground();
    std::vector<Bitmap> sheets;
    sheets.push_back(drawSheetHats());
    sheets.push_back(drawSheetPets());
    sheets.push_back(drawSheetCharacter());
    sheets.push_back(drawSheetEntities());

    std::vector<BITMAP*> sheetViews;
    for (const Bitmap& sheet : sheets) {
        sheetViews.push_back(sheet.get());
    }
    const std::map<int, Part> parts = readCatalogue(cataloguePath);
    const std::vector<Sprite> sprites = readSprites(spritesPath);
    check(parts, sprites, sheetViews);

    save(background.get(), outDir + "/background.bmp");
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        save(sheets[i].get(), outDir + "/sheet" + std::to_string(i + 1) + ".bmp");
    }
    save(drawPreview(background.get(), parts, sprites, sheetViews).get(), outDir + "/preview.bmp");
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <output folder> <charparts.txt> <sprits.txt>\n", argv[0]);
        return EXIT_FAILURE;
    }
    // No display: the pictures are drawn on memory bitmaps only.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "%s: cannot start the library\n", argv[0]);
        return EXIT_FAILURE;
    }
    set_color_depth(24);
    try {
        run(argv[1], argv[2], argv[3]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
END_OF_MAIN()
