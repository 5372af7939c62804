// The canvas drawing a sample sprite under a variant, by its pixels against the plain canvas: a
// colour recoloured and every other pixel (the mask's, which shows the checkerboard, among them)
// kept, a skin's part drawn in its slot, a mirrored figure flipped within its own box, and the
// recoloured pictures made once per variant rather than once per draw.
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "editor/CanvasView.h"
#include "editor/EditorDocument.h"
#include "editor/PaletteView.h"
#include "editor/SpriteThumbnails.h"
#include "platform/BitmapDeleter.h"
#include "platform/DatafileDeleter.h"
#include "scene/RgbColour.h"
#include "scene/Variant.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <optional>

namespace partsprite {
namespace {

using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

// Both fixtures read the sample folder named by the build's PARTSPRITE_SAMPLE_DATA:
// VariantPreviewCanvas loads from it directly, and VariantViews copies three of its files into a
// fixture folder and adds a variants.txt beside them.
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// One canvas lives for the whole test, so its variantPictures carry over from one draw call to the
// next. The first test counts exactly that. Every draw also reuses the catalogue, sprite list and
// datafile loaded here.
class VariantPreviewCanvas : public ::testing::Test {
protected:
    // A datafile that fails to load leaves data null without throwing. Each test stops at its own
    // ASSERT_NE instead.
    VariantPreviewCanvas() : data(load_datafile((sampleData / "data.dat").c_str())) {
        catalogue.load((sampleData / "charparts.txt").c_str());
        sprites.load((sampleData / "sprits.txt").c_str());
        // Both settings hold for every draw in a test. draw() sets only canvas.variant, so two
        // draws differ only by the variant and skin passed to it.
        canvas.outlines = false;
        // Greys under the figure, which no recolour below names.
        canvas.checkerboard = true;
    }

    // Sprite 1 of the sample drawn on the canvas under `variant` (none: plain), `skin` (part id
    // 3 drawn as `skin`, none when 0) applied to the record first.
    Bitmap draw(const Variant* variant, std::int32_t skin = 0) {
        Sprite sprite = sprites.findSprite(1);
        // With skin 0 the condition fails at once and no slot is touched. Otherwise every slot
        // that holds part id 3 is switched, not only the first one.
        for (std::size_t i = 0; skin != 0 && i < sprite.getPartCount(); ++i) {
            if (sprite.getPartIds()[i] == 3) {
                sprite.setPartId(i, skin);
            }
        }
        // Assembly comes after the id swap, so the parts it finds in the catalogue are those of
        // the substituted ids.
        sprite.assembleQuietly(catalogue);
        // Each draw gets a fresh target filled with 0, so nothing left by an earlier draw can
        // match by accident.
        Bitmap target(test::makeBitmap(CanvasView::width, CanvasView::height, 0));
        // Set on every call, including to nullptr, so a plain draw after a variant draw does not
        // keep the earlier variant.
        canvas.variant = variant;
        canvas.draw(target.get(), 0, 0, sprite, -1, catalogue, data.get());
        return target;
    }

    test::PauseCounter pauses;
    std::unique_ptr<DATAFILE, DatafileDeleter> data;
    SpritePartList catalogue;
    SpriteList sprites;
    CanvasView canvas;
};

// makecol gives the value for the current colour depth, the same kind of value that getpixel
// returns, so the two compare directly.
int pixel(RgbColour colour) {
    return makecol(colour.red, colour.green, colour.blue);
}

// The second pair recolours #ff00ff, yet the loop expects every pixel other than the skin's to
// match the plain draw. No pixel of that colour may reach the canvas, and the checkerboard must
// show there as before.
TEST_F(VariantPreviewCanvas, ARecolourChangesThatColourAloneAndMakesItsPicturesOnce) {
    ASSERT_NE(data, nullptr);
    const Bitmap plain = draw(nullptr);
    // The sample figure's skin.
    const RgbColour skin = *RgbColour::parse("#ffd4ac");
    const RgbColour green = *RgbColour::parse("#00ff00");
    Variant variant;
    variant.name = "green";
    variant.colours = {{"#ffd4ac", "#00ff00"}, {"#ff00ff", "#000000"}};
    const Bitmap shown = draw(&variant);
    int recoloured = 0;
    int wrong = 0;
    // Every pixel is expected to be green where the plain draw had the skin colour, and otherwise
    // the very value the plain draw had.
    for (int y = 0; y < CanvasView::height; ++y) {
        for (int x = 0; x < CanvasView::width; ++x) {
            const int before = getpixel(plain.get(), x, y);
            const bool isSkin = before == pixel(skin);
            recoloured += isSkin ? 1 : 0;
            wrong += getpixel(shown.get(), x, y) != (isSkin ? pixel(green) : before) ? 1 : 0;
        }
    }
    EXPECT_GT(recoloured, 100) << "the face and hands are of that colour";
    EXPECT_EQ(wrong, 0) << "every other pixel, the checkerboard where the sheets' mask is, as it was";
    // Taken after the first variant draw. The next two draws with the same variant must leave both
    // this count and the rebuild count unchanged.
    const std::size_t made = canvas.variantPictures.picturesMade();
    EXPECT_GT(made, 0u);
    draw(&variant);
    draw(&variant);
    EXPECT_EQ(canvas.variantPictures.rebuilds(), 1u) << "the same variant draws from the same pictures";
    EXPECT_EQ(canvas.variantPictures.picturesMade(), made);
    // It is the same Variant object at the same address, with one colour changed. A second rebuild
    // is therefore required, so the pictures are not tied to the variant's address alone.
    variant.colours[0].to = "#0000ff";
    draw(&variant);
    EXPECT_EQ(canvas.variantPictures.rebuilds(), 2u) << "a changed variant makes them anew";
}

// Substituting part 7 for part 3 must match a plain draw whose record already holds 7 in those
// slots. The changed count shows that part 7 really looks different, so the match is not trivial.
TEST_F(VariantPreviewCanvas, ASkinDrawsTheOtherPartInTheSlot) {
    ASSERT_NE(data, nullptr);
    Variant variant;
    variant.name = "cat";
    variant.substitutions = {{3, 7}};
    const Bitmap shown = draw(&variant);
    const Bitmap expected = draw(nullptr, 7);
    const Bitmap plain = draw(nullptr);
    int wrong = 0;
    int changed = 0;
    for (int y = 0; y < CanvasView::height; ++y) {
        for (int x = 0; x < CanvasView::width; ++x) {
            wrong += getpixel(shown.get(), x, y) != getpixel(expected.get(), x, y) ? 1 : 0;
            changed += getpixel(shown.get(), x, y) != getpixel(plain.get(), x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(changed, 0);
}

TEST_F(VariantPreviewCanvas, AMirroredFigureIsFlippedWithinItsOwnBox) {
    ASSERT_NE(data, nullptr);
    // The box the slots fill on the program's screen.
    Sprite sprite = sprites.findSprite(1);
    sprite.assembleQuietly(catalogue);
    // Starting at INT_MAX and INT_MIN lets the first slot set both edges. right is the largest
    // getX() + 2 * getWidth() over the slots, and the x loops below treat it as exclusive.
    int left = INT_MAX;
    int right = INT_MIN;
    for (std::size_t i = 0; i < sprite.getPartCount(); ++i) {
        SpritePart& part = *sprite.getPart(i);
        left = std::min(left, static_cast<int>(part.getX()));
        right = std::max(right, part.getX() + 2 * part.getWidth());
    }
    Variant variant;
    variant.name = "left";
    variant.mirror = 1;
    const Bitmap plain = draw(nullptr);
    const Bitmap shown = draw(&variant);
    // The canvas without the figure: what is left where the figure's pixels are not.
    Sprite none;
    none.setPartCount(0);
    const Bitmap empty(test::makeBitmap(CanvasView::width, CanvasView::height, 0));
    canvas.variant = nullptr;
    canvas.draw(empty.get(), 0, 0, none, -1, catalogue, data.get());
    int figure = 0;
    int wrong = 0;
    for (int y = 0; y < CanvasView::height; ++y) {
        for (int x = left; x < right; ++x) {
            const int before = getpixel(plain.get(), x, y);
            if (before == getpixel(empty.get(), x, y)) {
                continue;
            }
            ++figure;
            // The mirror of column x within [left, right) is left + right - 1 - x. For example,
            // with left 10 and right 20, x = 10 maps to 19 and x = 19 maps to 10.
            wrong += getpixel(shown.get(), left + right - 1 - x, y) != before ? 1 : 0;
        }
    }
    EXPECT_GT(figure, 1000);
    EXPECT_EQ(wrong, 0) << "each pixel of the figure at its mirror image within the box " << left << " to "
                        << right;
    // Outside the box the mirrored draw is compared with the empty canvas, not with the plain one,
    // so any figure pixel that lands beside the box counts.
    int outside = 0;
    for (int y = 0; y < CanvasView::height; ++y) {
        for (int x = 0; x < CanvasView::width; ++x) {
            if (x < left || x >= right) {
                outside += getpixel(shown.get(), x, y) != getpixel(empty.get(), x, y) ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(outside, 0) << "nothing drawn beside the box";
}

// The sample folder with one variant that draws the face green.
class VariantViews : public ::testing::Test {
protected:
    // An ASSERT in SetUp ends the test before its body when loadData fails.
    void SetUp() override {
        for (const char* name : {"data.dat", "charparts.txt", "sprits.txt"}) {
            std::filesystem::copy_file(sampleData / name, folder.root() / name);
        }
        folder.write("variants.txt", "1,\ngreen\n0,0,\n1,\n#ffd4ac #00ff00\n0,\n");
        document.emplace(DataFiles::inFolder(folder.root().string()));
        ASSERT_TRUE(document->loadData());
    }

    // Whether `shown` is `plain` with the face's colour drawn green, and some of it there.
    static ::testing::AssertionResult faceGreen(BITMAP* plain, BITMAP* shown) {
        int skin = 0;
        int wrong = 0;
        for (int y = 0; y < plain->h; ++y) {
            for (int x = 0; x < plain->w; ++x) {
                const int before = getpixel(plain, x, y);
                const bool isSkin = before == makecol(0xff, 0xd4, 0xac);
                skin += isSkin ? 1 : 0;
                wrong += getpixel(shown, x, y) != (isSkin ? makecol(0, 255, 0) : before) ? 1 : 0;
            }
        }
        if (skin == 0 || wrong != 0) {
            return ::testing::AssertionFailure() << skin << " pixels of the face, " << wrong << " wrong";
        }
        return ::testing::AssertionSuccess();
    }

    test::PauseCounter pauses;
    test::FixtureFolder folder;
    // Held in an optional so the document is built in SetUp, only after the files are in the
    // folder.
    std::optional<EditorDocument> document;
};

TEST_F(VariantViews, ThePaletteDrawsThePartsInTheVariantsColours) {
    PaletteView palette;
    const auto drawn = [&] {
        Bitmap target(test::makeBitmap(180, 300, 0));
        palette.draw(target.get(), 0, 0, 180, 300, document->getParts(), document->getData());
        return target;
    };
    const Bitmap plain = drawn();
    document->chooseVariant(0);
    // The palette is told the variant separately from the document. The plain draw above ran with
    // the palette's default variant.
    palette.variant = document->shownVariant();
    const Bitmap shown = drawn();
    EXPECT_TRUE(faceGreen(plain.get(), shown.get()));
}

TEST_F(VariantViews, TheTimelinesThumbnailsShowTheChosenVariantOnceItIsShown) {
    EditorDocument& doc = *document;
    SpriteThumbnails thumbnails;
    // The thumbnail belongs to thumbnails, so each draw is copied into a bitmap the test owns. The
    // copy keeps that draw's pixels after forget().
    const auto copyOf = [&] {
        BITMAP* picture = thumbnails.of(doc, doc.getData(), 1);
        EXPECT_NE(picture, nullptr);
        Bitmap copy(create_bitmap(SpriteThumbnails::size, SpriteThumbnails::size));
        blit(picture, copy.get(), 0, 0, 0, 0, SpriteThumbnails::size, SpriteThumbnails::size);
        return copy;
    };
    const Bitmap plain = copyOf();
    doc.chooseVariant(0);
    doc.showVariant(false);
    // forget() before each new copy makes the next of() draw again under the changed show setting.
    thumbnails.forget();
    const Bitmap hidden = copyOf();
    doc.showVariant(true);
    thumbnails.forget();
    const Bitmap shown = copyOf();
    EXPECT_TRUE(faceGreen(plain.get(), shown.get()));
    int wrongHidden = 0;
    for (int y = 0; y < SpriteThumbnails::size; ++y) {
        for (int x = 0; x < SpriteThumbnails::size; ++x) {
            wrongHidden += getpixel(hidden.get(), x, y) != getpixel(plain.get(), x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrongHidden, 0) << "a variant chosen but not shown draws the plain figure";
}

} // namespace
} // namespace partsprite
