/*
 * Checks a variant list in two loads that share the member vectors. `survey` loads it bounded to
 * record each sound record's name, the colours it maps and the parts those colours are limited to.
 * `run` loads it again through a TextReview whose RecordReads observer keeps the current record's
 * token reads. For each record the review calls `recordRead`, which compares the loaded variant
 * with the surveyed names, the sorted catalogue ids and the pictures' colours, and places each
 * finding at the read of the field concerned. The pointers `loading`, `reads` and `pictures` are
 * set only while `run` is loading.
 */
#include "folder/VariantListCheck.h"

#include "data/RecordReader.h"
#include "folder/BoundedLoad.h"
#include "folder/FindingText.h"
#include "folder/RecordSurvey.h"
#include "folder/Utf8Text.h"
#include "scene/RgbColour.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <tuple>

namespace partsprite {

using Severity = Finding::Severity;

/// The review's observer, which also keeps the reads of the record being read: a variant holds
/// as many substitutions, colours and parts as it says, and a finding about the third is placed at
/// the third read of its field.
class VariantListCheck::RecordReads : public ReadObserver {
public:
    using Stopped = TextReview::Stopped;

    explicit RecordReads(TextReview& review) : reviewed(review) {}

    void tokenRead(const TokenRead& read) override {
        // The review tells the checks of the record before this one first.
        reviewed.tokenRead(read);
        // Clearing only after the review has been told keeps the finished record's reads in place
        // while its checks run, then starts the list afresh for the new record.
        if (read.field.startsRecord) {
            reads.clear();
        }
        // Separators are left out, so the index that `nth` counts covers only the field's own
        // reads.
        if (read.kind != TokenRead::Kind::separator) {
            reads.push_back(read);
        }
    }
    bool hearsCommas() const override { return reviewed.hearsCommas(); }

    /// The `index`-th read (from 0) of the field `label` in the record just read, if it was made.
    const TokenRead* nth(const char* label, std::size_t index) const {
        for (const TokenRead& read : reads) {
            // The index is counted down only on reads of this label, so index 2 gives the third
            // such read; reads with no field name are never matched.
            if (read.field.name != nullptr && std::strcmp(read.field.name, label) == 0 && index-- == 0) {
                return &read;
            }
        }
        return nullptr;
    }
    /// Where that read began; the record's start when it was not made.
    std::size_t placeOf(const char* label, std::size_t index = 0) const {
        const TokenRead* read = nth(label, index);
        return read != nullptr ? read->start : reviewed.placeOfField(VariantList::nameLabel);
    }

private:
    TextReview& reviewed;
    std::vector<TokenRead> reads;
};

namespace {

// Sums up a variant by its name, mirror flag and how many substitutions, colour pairs and parts it
// holds, for the describer passed to the review's `finish`.
std::string describeVariant(const Variant& variant) {
    return "named '" + variant.name + "' with the mirror flag " + std::to_string(variant.mirror) + ", " +
           plural(static_cast<std::int64_t>(variant.substitutions.size()), "substitution", "substitutions") +
           ", " + plural(static_cast<std::int64_t>(variant.colours.size()), "colour pair", "colour pairs") +
           " and " + plural(static_cast<std::int64_t>(variant.parts.size()), "part", "parts") + " recoloured";
}

} // namespace

void VariantListCheck::survey() {
    VariantList variants;
    RecordSurvey progress;
    loadBounded(variants, file, progress);
    // Clearing first means a second survey replaces the first one's lists instead of adding to
    // them.
    names.clear();
    colours.clear();
    listedParts.clear();
    for (std::int32_t i = 0; i < variants.count(); ++i) {
        const auto record = static_cast<std::size_t>(i);
        const bool sound = progress.sound(record);
        const Variant& variant = variants.at(record);
        // Every record gets an entry, empty for one not read whole, so `names[i]` stays record i
        // and `recordRead` can search from its own record onwards.
        names.push_back(sound ? variant.name : std::string());
        if (!sound) {
            continue;
        }
        for (const Variant::ColourPair& pair : variant.colours) {
            // Only colours that parse are kept, packed as the pictures will be asked for them; a
            // word that does not parse is reported during `run` instead.
            if (const std::optional<RgbColour> from = RgbColour::parse(pair.from)) {
                colours.push_back(from->packed());
            }
        }
        // Listed parts matter only for recolouring, so a variant with no colour pairs adds none of
        // its parts.
        if (!variant.colours.empty()) {
            listedParts.insert(listedParts.end(), variant.parts.begin(), variant.parts.end());
        }
    }
    surveyed = true;
}

void VariantListCheck::run(std::vector<std::int32_t> parts, const PartColours& held) {
    // Surveying here fills `names` when the caller skipped `survey`; a survey already made is not
    // repeated.
    if (!surveyed) {
        survey();
    }
    partIds = std::move(parts);
    // Sorted and without repeats so that `recordRead`'s `known` lookup can use a binary search.
    std::sort(partIds.begin(), partIds.end());
    partIds.erase(std::unique(partIds.begin(), partIds.end()), partIds.end());
    // Kept only as a pointer, so `held` must outlive this call; the pointer is cleared before
    // returning.
    pictures = &held;
    VariantList variants;
    RecordReader fileReader = readChecked(file);
    TextReview review(file, fileReader, true, *this, out);
    review.setLoaderPauses(false);
    RecordReads observer(review);
    // Set before the load because the review calls `recordRead` while `loadBounded` is still
    // reading, and those checks reach the variants loaded so far and the record's reads through
    // these pointers.
    loading = &variants;
    reads = &observer;
    loadBounded(variants, fileReader, observer);
    review.finish(
        [&variants](std::size_t record) {
            // A record index past what was loaded gets an empty description rather than a read
            // outside the list.
            return record < static_cast<std::size_t>(variants.count()) ? describeVariant(variants.at(record))
                                                                       : std::string();
        },
        // The rest of a file whose count is too small holds variants, which have no ids to name.
        [](const std::string&) { return std::vector<std::int32_t>(); });
    // The variants and the observer are locals of this call, so the pointers are cleared before
    // they go away.
    loading = nullptr;
    reads = nullptr;
    pictures = nullptr;
}

// Nothing before the first record is checked.
void VariantListCheck::headRead(TextReview&) {}

void VariantListCheck::recordRead(TextReview& review, std::size_t record) {
    if (!review.progress().sound(record) || record >= static_cast<std::size_t>(loading->count())) {
        return; // what held values made of it is told where the reads failed
    }
    const Variant& variant = loading->at(record);
    const std::size_t nameAt = reads->placeOf(VariantList::nameLabel);
    if (variant.name.find_first_of("+/") != std::string::npos) {
        review.add(Severity::error, nameAt,
                   "the variant name " + quotedText(variant.name) +
                       " holds a '+' or a '/': '+' joins variants on the command line and '/' parts an "
                       "animation's name from its variant's in an export, so no command can name it");
    }
    if (!isUtf8Text(variant.name)) {
        review.add(
            Severity::error, nameAt,
            "the variant name " + quotedText(variant.name) +
                " is not UTF-8: export writes the names into the atlas's JSON, which holds only UTF-8");
    }
    // Only later records are searched, since a look-up by name finds the later one; with records 0
    // and 3 both named 'x', record 0's warning names record 4, counting from 1. Only the first
    // later match is named.
    const auto later =
        std::find(names.begin() + static_cast<std::ptrdiff_t>(record) + 1, names.end(), variant.name);
    if (later != names.end()) {
        review.add(Severity::warning, nameAt,
                   "the variant name " + variant.name + " is given again by record " +
                       std::to_string(later - names.begin() + 1) +
                       ", which every look-up by name finds instead, so this record is never used");
    }
    if (variant.mirror != 0 && variant.mirror != 1) {
        review.add(Severity::warning, reads->placeOf(VariantList::mirrorLabel),
                   "the mirror flag " + std::to_string(variant.mirror) +
                       " is neither 0 nor 1: the variant mirrors the figure as 1 does");
    }
    for (const char* label :
         {VariantList::substitutionCountLabel, VariantList::colourCountLabel, VariantList::partCountLabel}) {
        // Each count is read once per record, so its first read holds the value the file gave.
        if (const TokenRead* count = reads->nth(label, 0); count != nullptr && count->value < 0) {
            review.add(Severity::warning, count->start,
                       "the " + std::string(label) + " " + std::to_string(count->value) +
                           " is negative: the variant holds none");
        }
    }
    // The binary search relies on `run` having sorted and deduplicated `partIds`.
    const auto known = [this](std::int32_t id) {
        return std::binary_search(partIds.begin(), partIds.end(), id);
    };
    // `i` also picks the i-th read of each field, so a finding lands on substitution i's own
    // words.
    for (std::size_t i = 0; i < variant.substitutions.size(); ++i) {
        const Variant::Substitution& substitution = variant.substitutions[i];
        if (!known(substitution.from)) {
            review.add(Severity::error, reads->placeOf(VariantList::replacedLabel, i),
                       "substitution " + std::to_string(i + 1) + " replaces part " +
                           std::to_string(substitution.from) +
                           ", which the catalogue does not hold: no slot draws it, so it replaces nothing");
        }
        if (!known(substitution.to)) {
            review.add(
                Severity::error, reads->placeOf(VariantList::replacementLabel, i),
                "substitution " + std::to_string(i + 1) + " draws part " + std::to_string(substitution.to) +
                    ", which the catalogue does not hold: the slot draws the default part, as a missing "
                    "part draws");
        }
        // Only the first later substitution of the same part is named; with three for part 7, the
        // first and second each get one warning, the third none.
        for (std::size_t next = i + 1; next < variant.substitutions.size(); ++next) {
            if (variant.substitutions[next].from == substitution.from) {
                review.add(Severity::warning, reads->placeOf(VariantList::replacedLabel, i),
                           "part " + std::to_string(substitution.from) +
                               " is replaced again by substitution " + std::to_string(next + 1) +
                               ", which is used instead");
                break;
            }
        }
    }
    for (std::size_t i = 0; i < variant.colours.size(); ++i) {
        const Variant::ColourPair& pair = variant.colours[i];
        const std::optional<RgbColour> from = RgbColour::parse(pair.from);
        const std::optional<RgbColour> to = RgbColour::parse(pair.to);
        // Both words of the pair are checked the same way, each at its own read, so a pair with
        // two bad words gets two errors.
        for (const auto& [word, colour, label] : {std::tuple{pair.from, from, VariantList::colourFromLabel},
                                                  std::tuple{pair.to, to, VariantList::colourToLabel}}) {
            if (!colour) {
                review.add(
                    Severity::error, reads->placeOf(label, i),
                    "the colour " + quotedText(word) +
                        " is not #rrggbb (# and six hexadecimal digits): drawing passes the pair over");
            }
        }
        // The checks below need both colours.
        if (!from || !to) {
            continue;
        }
        const std::size_t fromAt = reads->placeOf(VariantList::colourFromLabel, i);
        // A pair from the mask colour ends here, so it gets no further warnings.
        if (*from == RgbColour::mask) {
            review.add(Severity::error, fromAt,
                       "the colour " + pair.from +
                           " is the mask colour, which drawing leaves out and no variant recolours: the pair "
                           "does nothing");
            continue;
        }
        if (*to == RgbColour::mask) {
            review.add(Severity::warning, reads->placeOf(VariantList::colourToLabel, i),
                       "the pixels of " + pair.from + " are drawn in the mask colour " + pair.to +
                           ", which drawing leaves out: they vanish");
        }
        for (std::size_t next = i + 1; next < variant.colours.size(); ++next) {
            const std::optional<RgbColour> again = RgbColour::parse(variant.colours[next].from);
            // Parsed colours are compared, so words that parse to the same colour match, and a
            // later word that does not parse never matches.
            if (again == from) {
                review.add(Severity::warning, fromAt,
                           "the colour " + pair.from + " is mapped again by colour pair " +
                               std::to_string(next + 1) + ", which is used instead");
                break;
            }
        }
        const std::uint32_t wanted = from->packed();
        // With no parts listed the pair applies to every part, so any picture holding the colour
        // will do; otherwise only the listed parts' pictures are asked. The colour is packed the
        // same way `survey` packed it for `coloursToFind`.
        const bool held = variant.parts.empty() ? pictures->anyHolds(wanted)
                                                : std::any_of(variant.parts.begin(), variant.parts.end(),
                                                              [this, wanted](std::int32_t part) {
                                                                  return pictures->partHolds(part, wanted);
                                                              });
        if (!held) {
            review.add(Severity::warning, fromAt,
                       (variant.parts.empty() ? "no part's picture holds the colour "
                                              : "no picture of the parts recoloured holds the colour ") +
                           pair.from + ": the pair changes nothing");
        }
    }
    for (std::size_t i = 0; i < variant.parts.size(); ++i) {
        // Each listed part is checked at its own read, in list order.
        if (!known(variant.parts[i])) {
            review.add(Severity::error, reads->placeOf(VariantList::partLabel, i),
                       "the catalogue holds no part " + std::to_string(variant.parts[i]) +
                           " to recolour: no slot draws it");
        }
    }
}

} // namespace partsprite
