/*
 * Works out each variant edit as a proposed change and changes nothing itself. Each method checks
 * its input against the variants, the catalogue's parts and the choice. It then either refuses
 * with a message or returns a DocumentEdit that holds one variant change, the unchanged selection
 * and the choice to set afterwards. Edits of the chosen variant change a copy of it and pass the
 * copy to replaceChosen, which refuses an unchanged copy. Names and colour pairs go through
 * nameProblem and pairProblem before any change is built.
 */
#include "editor/VariantEdits.h"

#include "data/RecordReader.h"
#include "folder/Utf8Text.h"
#include "scene/RgbColour.h"

#include <algorithm>
#include <utility>

namespace partsprite {

namespace {

// This is the refusal shared by every edit that needs a chosen variant.
constexpr const char* noVariant = "choose a variant first";

// "pair 2", counted from 1 as the box lists them.
std::string nth(const char* what, std::size_t index) {
    // Turns the 0-based index into the number the box shows; for example, index 1 with "pair"
    // gives "pair 2".
    return std::string(what) + " " + std::to_string(index + 1);
}

} // namespace

// A linear search of the catalogue by id. Any part with the id counts, even if several parts share
// it.
bool VariantEdits::known(std::int32_t id) const {
    return std::any_of(parts.begin(), parts.end(),
                       [id](const SpritePart& part) { return part.getId() == id; });
}

// The checks run in order and the first failure is returned. except lets rename keep the variant's
// own name.
std::string VariantEdits::nameProblem(const std::string& name, std::optional<std::size_t> except) const {
    if (name.empty()) {
        return "a variant needs a name: the loader would read the next line as one";
    }
    if (std::any_of(name.begin(), name.end(), RecordReader::isWhiteSpace)) {
        return "a variant's name is one word: the loader ends it at the first blank";
    }
    if (name.find_first_of("+/") != std::string::npos) {
        return "a variant's name holds no '+' nor '/': '+' joins variants on the command line and '/' "
               "parts an animation's name from its variant's in an export";
    }
    if (!isUtf8Text(name)) {
        return "a variant's name is UTF-8 text: export writes it into the atlas's JSON";
    }
    for (std::size_t i = 0; i < variants.size(); ++i) {
        // Renaming variant 2 to the name it already has passes, because i == 2 is skipped. add
        // passes no except, so every variant is compared.
        if (variants[i].name == name && (!except || *except != i)) {
            return "a variant named " + name + " exists already";
        }
    }
    return {};
}

std::string VariantEdits::colourProblem(const std::string& word) {
    // Any word that RgbColour::parse rejects is refused before the mask check.
    const std::optional<RgbColour> colour = RgbColour::parse(word);
    if (!colour) {
        return "'" + word + "' is not a colour: write # and six hexadecimal digits, as #ec5846";
    }
    if (*colour == RgbColour::mask) {
        return "#ff00ff is the mask colour, which is never drawn: a recolour neither takes it nor gives it";
    }
    return {};
}

std::string VariantEdits::pairProblem(const std::string& from, const std::string& to) const {
    // from is checked first, so a bad from is reported even when to is also bad.
    for (const std::string& word : {from, to}) {
        if (std::string problem = colourProblem(word); !problem.empty()) {
            return problem;
        }
    }
    // Compares the parsed colours rather than the words, so two spellings of one colour count as
    // the same colour.
    if (RgbColour::parse(from) == RgbColour::parse(to)) {
        return "a colour drawn in itself changes nothing: give it another colour";
    }
    return {};
}

ProposedEdit VariantEdits::replaceChosen(const Variant& changed, std::string message) const {
    // Precondition: choice.variant is set and in range. Every caller checks this before calling.
    const Variant& current = variants[*choice.variant];
    if (changed == current) {
        // The refusal carries an empty message: nothing changes and nothing needs reporting.
        return ProposedEdit::refused({});
    }
    DocumentEdit edit;
    // The replace carries the current variant as well as the changed one, at the chosen index.
    edit.variantChanges.push_back({DocumentEdit::Kind::replace, *choice.variant, current, changed});
    edit.selectionAfter = selection;
    // The current choice is passed as the choice after the edit, so the same variant stays chosen.
    return ProposedEdit{std::move(edit), std::move(message), {}, choice};
}

ProposedEdit VariantEdits::add(const std::string& name) const {
    if (std::string problem = nameProblem(name, std::nullopt); !problem.empty()) {
        return ProposedEdit::refused(std::move(problem));
    }
    Variant variant;
    variant.name = name;
    DocumentEdit edit;
    // Inserting at variants.size() appends. With 3 variants, the new one goes in at 3, and the
    // choice after is 3 with the shown flag kept.
    edit.variantChanges.push_back({DocumentEdit::Kind::insert, variants.size(), Variant(), variant});
    edit.selectionAfter = selection;
    return ProposedEdit{
        std::move(edit), "variant " + name + " added", {}, VariantChoice{variants.size(), choice.shown}};
}

ProposedEdit VariantEdits::rename(const std::string& name) const {
    if (!choice.variant) {
        return ProposedEdit::refused(noVariant);
    }
    if (std::string problem = nameProblem(name, choice.variant); !problem.empty()) {
        return ProposedEdit::refused(std::move(problem));
    }
    // The copy is renamed, while the message still reads the old name from variants.
    Variant renamed = variants[*choice.variant];
    renamed.name = name;
    return replaceChosen(renamed, "variant " + variants[*choice.variant].name + " renamed " + name);
}

ProposedEdit VariantEdits::remove() const {
    if (!choice.variant) {
        return ProposedEdit::refused(noVariant);
    }
    const std::size_t at = *choice.variant;
    DocumentEdit edit;
    edit.variantChanges.push_back({DocumentEdit::Kind::erase, at, variants[at], Variant()});
    edit.selectionAfter = selection;
    // The neighbour: the one after it, or the one before when it was the last.
    const std::optional<std::size_t> neighbour =
        variants.size() > 1 ? std::optional<std::size_t>(std::min(at, variants.size() - 2)) : std::nullopt;
    return ProposedEdit{std::move(edit),
                        "variant " + variants[at].name + " deleted",
                        {},
                        VariantChoice{neighbour, choice.shown}};
}

ProposedEdit VariantEdits::setMirror(bool mirrors) const {
    if (!choice.variant) {
        return ProposedEdit::refused(noVariant);
    }
    Variant changed = variants[*choice.variant];
    // A flag the file held as another non-zero number mirrors already and is left as it is.
    if (changed.mirrors() == mirrors) {
        return ProposedEdit::refused({});
    }
    // Only 1 or 0 is written, whatever number the file held before.
    changed.mirror = mirrors ? 1 : 0;
    return replaceChosen(changed,
                         changed.name + (mirrors ? " mirrors the figure" : " no longer mirrors the figure"));
}

ProposedEdit VariantEdits::addSubstitution(std::int32_t from, std::int32_t to) const {
    if (!choice.variant) {
        return ProposedEdit::refused(noVariant);
    }
    // Both ids are checked before from == to. So an unknown id is reported even when both ids are
    // equal.
    for (const std::int32_t id : {from, to}) {
        if (!known(id)) {
            return ProposedEdit::refused("the catalogue holds no part " + std::to_string(id));
        }
    }
    if (from == to) {
        return ProposedEdit::refused(
            "a part replaced by itself changes nothing: choose another part in the palette");
    }
    Variant changed = variants[*choice.variant];
    // The later of two substitutions of one part wins: the earlier is changed instead, so that the
    // list says what is drawn.
    const auto there = std::find_if(changed.substitutions.begin(), changed.substitutions.end(),
                                    [from](const Variant::Substitution& each) { return each.from == from; });
    if (there != changed.substitutions.end()) {
        there->to = to;
    } else {
        changed.substitutions.push_back({from, to});
    }
    return replaceChosen(changed, changed.name + " draws part " + std::to_string(to) + " for part " +
                                      std::to_string(from));
}

ProposedEdit VariantEdits::removeSubstitution(std::size_t index) const {
    if (!choice.variant) {
        return ProposedEdit::refused(noVariant);
    }
    Variant changed = variants[*choice.variant];
    // The index is checked against the copy's list. On an empty list, index 0 is refused.
    if (index >= changed.substitutions.size()) {
        return ProposedEdit::refused("choose a substitution first");
    }
    changed.substitutions.erase(changed.substitutions.begin() + static_cast<std::ptrdiff_t>(index));
    return replaceChosen(changed, nth("substitution", index) + " of " + changed.name + " removed");
}

ProposedEdit VariantEdits::addColour(const std::string& from, const std::string& to) const {
    if (!choice.variant) {
        return ProposedEdit::refused(noVariant);
    }
    if (std::string problem = pairProblem(from, to); !problem.empty()) {
        return ProposedEdit::refused(std::move(problem));
    }
    // pairProblem has already parsed both words, so these optionals hold values. Storing word()
    // keeps one spelling per colour.
    const std::string fromWord = RgbColour::parse(from)->word();
    const std::string toWord = RgbColour::parse(to)->word();
    Variant changed = variants[*choice.variant];
    // As for substitutions, the later pair of one colour wins; the earlier is changed instead.
    const auto there =
        std::find_if(changed.colours.begin(), changed.colours.end(), [&fromWord](const auto& each) {
            // Stored pairs are matched by parsed colour, so a stored pair spelt differently from
            // fromWord is still found.
            return RgbColour::parse(each.from) == RgbColour::parse(fromWord);
        });
    // A match overwrites both words of the old pair in place, keeping its position in the list.
    if (there != changed.colours.end()) {
        *there = {fromWord, toWord};
    } else {
        changed.colours.push_back({fromWord, toWord});
    }
    return replaceChosen(changed, changed.name + " draws " + fromWord + " as " + toWord);
}

ProposedEdit VariantEdits::changeColour(std::size_t index, const std::string& from,
                                        const std::string& to) const {
    if (!choice.variant) {
        return ProposedEdit::refused(noVariant);
    }
    // The order is: chosen variant, index, the pair's colours, then a from that another pair
    // already maps.
    Variant changed = variants[*choice.variant];
    if (index >= changed.colours.size()) {
        return ProposedEdit::refused("choose a colour pair first");
    }
    if (std::string problem = pairProblem(from, to); !problem.empty()) {
        return ProposedEdit::refused(std::move(problem));
    }
    const std::optional<RgbColour> fromColour = RgbColour::parse(from);
    for (std::size_t i = 0; i < changed.colours.size(); ++i) {
        // The pair at index is skipped, so changing only its to passes. If pair 0 already maps the
        // new from, the refusal names it "pair 1".
        if (i != index && RgbColour::parse(changed.colours[i].from) == fromColour) {
            return ProposedEdit::refused(nth("pair", i) + " maps " + fromColour->word() +
                                         " already: change that one");
        }
    }
    // Both colours are stored as word(), as addColour stores them.
    changed.colours[index] = {fromColour->word(), RgbColour::parse(to)->word()};
    return replaceChosen(changed, changed.name + " draws " + changed.colours[index].from + " as " +
                                      changed.colours[index].to);
}

ProposedEdit VariantEdits::removeColour(std::size_t index) const {
    if (!choice.variant) {
        return ProposedEdit::refused(noVariant);
    }
    Variant changed = variants[*choice.variant];
    if (index >= changed.colours.size()) {
        return ProposedEdit::refused("choose a colour pair first");
    }
    // Later pairs move down by one, so their indices shift.
    changed.colours.erase(changed.colours.begin() + static_cast<std::ptrdiff_t>(index));
    return replaceChosen(changed, nth("colour pair", index) + " of " + changed.name + " removed");
}

ProposedEdit VariantEdits::setParts(const std::vector<std::int32_t>& ids) const {
    if (!choice.variant) {
        return ProposedEdit::refused(noVariant);
    }
    // Repeats are dropped and the first order is kept: ids [7, 3, 7] give [7, 3]. Any unknown id
    // refuses the whole edit.
    std::vector<std::int32_t> kept;
    for (const std::int32_t id : ids) {
        if (!known(id)) {
            return ProposedEdit::refused("the catalogue holds no part " + std::to_string(id));
        }
        if (std::find(kept.begin(), kept.end(), id) == kept.end()) {
            kept.push_back(id);
        }
    }
    Variant changed = variants[*choice.variant];
    changed.parts = std::move(kept);
    // An empty list means every part. The count decides between "part" and "parts": 1 gives "apply
    // to 1 part".
    return replaceChosen(changed, changed.parts.empty()
                                      ? "the colours of " + changed.name + " apply to every part"
                                      : "the colours of " + changed.name + " apply to " +
                                            std::to_string(changed.parts.size()) +
                                            (changed.parts.size() == 1 ? " part" : " parts"));
}

} // namespace partsprite
