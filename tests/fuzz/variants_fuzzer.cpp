// Any bytes as a variant list, handed to the loader from memory: the load, the joins and a save must
// stay in bounds; a join of two variants must draw what the first and then the second draw, part by
// part and colour by colour, never turning the mask colour into another; and what is saved must load
// back as the same records.
#include "fuzz/FuzzInput.h"

#include "data/RecordReader.h"
#include "data/RecordWriter.h"
#include "platform/BitmapDeleter.h"
#include "scene/VariantList.h"

#include <allegro.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    partsprite::fuzz::startQuietly();
    return 0;
}

namespace {

using namespace partsprite;

// A name that a join can find: a word without the '+' that joins.
bool joinable(const std::string& name) {
    return fuzz::isWord(name) && name.find('+') == std::string::npos;
}

// The colours a variant mentions, the mask colour among them.
std::vector<RgbColour> coloursOf(const Variant& variant) {
    std::vector<RgbColour> colours{RgbColour::mask};
    for (const Variant::ColourPair& pair : variant.colours) {
        for (const std::string* word : {&pair.from, &pair.to}) {
            if (const std::optional<RgbColour> colour = RgbColour::parse(*word)) {
                colours.push_back(*colour);
            }
        }
    }
    return colours;
}

// The two variants joined against each alone, on every part and colour they name.
void compareJoin(const VariantList& list, const Variant& first, const Variant& second) {
    const VariantList::Joined both = list.join(first.name + "+" + second.name);
    const VariantList::Joined a = list.join(first.name);
    const VariantList::Joined b = list.join(second.name);
    if (!both.variant || !a.variant || !b.variant) {
        std::abort();
    }
    std::vector<std::int32_t> parts{0};
    for (const Variant* variant : {&first, &second}) {
        for (const Variant::Substitution& substitution : variant->substitutions) {
            parts.push_back(substitution.from);
            parts.push_back(substitution.to);
        }
        parts.insert(parts.end(), variant->parts.begin(), variant->parts.end());
    }
    std::vector<RgbColour> colours = coloursOf(first);
    const std::vector<RgbColour> more = coloursOf(second);
    colours.insert(colours.end(), more.begin(), more.end());
    for (const std::int32_t part : parts) {
        const std::int32_t drawn = both.variant->partDrawn(part);
        if (drawn != b.variant->partDrawn(a.variant->partDrawn(part))) {
            std::abort();
        }
        const ColourMap joined = both.variant->coloursOf(drawn);
        const ColourMap firstMap = a.variant->coloursOf(drawn);
        const ColourMap secondMap = b.variant->coloursOf(drawn);
        for (const RgbColour colour : colours) {
            const RgbColour once = firstMap(colour);
            const RgbColour expected = once == RgbColour::mask ? once : secondMap(once);
            if (joined(colour) != expected || (colour == RgbColour::mask && joined(colour) != colour)) {
                std::abort();
            }
        }
        // The map as pixels of a picture: the mask pixel stays.
        std::unique_ptr<BITMAP, BitmapDeleter> picture(
            create_bitmap_ex(24, static_cast<int>(colours.size()), 1));
        for (std::size_t i = 0; i < colours.size(); ++i) {
            putpixel(picture.get(), static_cast<int>(i), 0,
                     makecol24(colours[i].red, colours[i].green, colours[i].blue));
        }
        joined.recolour(picture.get());
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const RgbColour shown = joined(colours[i]);
            if (getpixel(picture.get(), static_cast<int>(i), 0) !=
                makecol24(shown.red, shown.green, shown.blue)) {
                std::abort();
            }
        }
    }
    if (both.variant->mirrors() != (a.variant->mirrors() != b.variant->mirrors())) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Past a few dozen records a count only repeats the values read last.
    RecordReader head = RecordReader::fromText(text);
    std::int32_t count = 0;
    if (head.readSigned(count) && count > 64) {
        return -1;
    }
    VariantList variants;
    RecordReader reader = RecordReader::fromText(std::move(text));
    variants.load(reader);
    bool words = true;
    const Variant* previous = nullptr;
    for (std::int32_t i = 0; i < variants.count(); ++i) {
        const Variant& variant = variants.at(static_cast<std::size_t>(i));
        // The list's own variant of that name: the later of two.
        if (joinable(variant.name)) {
            const Variant* found = variants.find(variant.name);
            if (previous != nullptr) {
                compareJoin(variants, *previous, *found);
            }
            previous = found;
        } else if (variant.name.empty() && variants.join(variant.name).variant) {
            std::abort(); // no variant is joined by an empty name
        }
        words = words && fuzz::isWord(variant.name);
        for (const Variant::ColourPair& pair : variant.colours) {
            words = words && fuzz::isWord(pair.from) && fuzz::isWord(pair.to);
        }
    }
    RecordWriter saved("unused");
    variants.write(saved);
    // Empty words cannot come back (the load skips the blanks they are written as); the rest must.
    if (words) {
        VariantList reloaded;
        RecordReader again = RecordReader::fromText(saved.getText());
        reloaded.load(again);
        if (reloaded.count() != variants.count()) {
            std::abort();
        }
        for (std::int32_t i = 0; i < variants.count(); ++i) {
            if (!(reloaded.at(static_cast<std::size_t>(i)) == variants.at(static_cast<std::size_t>(i)))) {
                std::abort();
            }
        }
        RecordWriter twice("unused");
        reloaded.write(twice);
        if (twice.getText() != saved.getText()) {
            std::abort();
        }
    }
    return 0;
}
