#pragma once

#include "editor/ProposedEdit.h"
#include "editor/Selection.h"
#include "editor/VariantChoice.h"
#include "scene/Variant.h"
#include "sprite/SpritePart.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The edits of the variants of variants.txt, worked out from them as they are: variants made,
/// renamed and removed, and the chosen one's mirror flag, substitutions, colour pairs and the parts
/// its colours are for. Changes nothing itself; the document commits what it proposes, with the
/// choice after it. The edits of the chosen variant refuse themselves when none is chosen. Pairs
/// and substitutions are counted from 0 here and from 1 in the messages, as the box lists them.
class VariantEdits {
public:
    /// Reads the variants, the catalogue's parts (the ids a substitution or a recoloured part may
    /// name), the canvas's selection (kept by every edit) and the choice (in range); all must
    /// outlive it unchanged.
    VariantEdits(const std::vector<Variant>& variantRecords, const std::vector<SpritePart>& partRecords,
                 const Selection& selected, const VariantChoice& chosen)
        : variants(variantRecords), parts(partRecords), selection(selected), choice(chosen) {}

    /// A new variant named `name` that draws the figure as it is, after the last, chosen; refused
    /// for a name that the check refuses or that another variant has.
    ProposedEdit add(const std::string& name) const;
    /// The chosen variant renamed, refused as `add` refuses.
    ProposedEdit rename(const std::string& name) const;
    /// The chosen variant removed; its neighbour gets chosen.
    ProposedEdit remove() const;
    /// The chosen variant mirrors the figure (flag 1) or not (0).
    ProposedEdit setMirror(bool mirrors) const;

    /// Slots naming part `from` draw part `to` under the chosen variant; a substitution of `from`
    /// there already is changed rather than given twice. Refused for a part the catalogue lacks
    /// and for a part replaced by itself.
    ProposedEdit addSubstitution(std::int32_t from, std::int32_t to) const;
    /// Substitution `index` of the chosen variant removed.
    ProposedEdit removeSubstitution(std::size_t index) const;

    /// Pixels of colour `from` drawn in colour `to` under the chosen variant, both `#rrggbb` (kept
    /// in lower case); a pair of `from` there already is changed rather than given twice. Refused
    /// for another word, for the mask colour on either side and for a colour mapped to itself.
    ProposedEdit addColour(const std::string& from, const std::string& to) const;
    /// Colour pair `index` of the chosen variant made `from` -> `to`, refused as `addColour` is
    /// and for a `from` that another pair maps.
    ProposedEdit changeColour(std::size_t index, const std::string& from, const std::string& to) const;
    /// Colour pair `index` of the chosen variant removed.
    ProposedEdit removeColour(std::size_t index) const;
    /// The chosen variant's colours apply to the parts `ids` alone (each kept once, in the order
    /// given), or to every part when `ids` is empty; refused for a part the catalogue lacks.
    ProposedEdit setParts(const std::vector<std::int32_t>& ids) const;

    /// Why `name` cannot name a variant other than the one at `except` (a word that the loader
    /// reads back whole, no `+` nor `/`, UTF-8, not another variant's name), or empty.
    std::string nameProblem(const std::string& name, std::optional<std::size_t> except) const;
    /// Why `word` cannot be a colour of a pair, or empty.
    static std::string colourProblem(const std::string& word);

private:
    /// The chosen variant replaced with `changed`, the choice kept; no change when they are equal.
    ProposedEdit replaceChosen(const Variant& changed, std::string message) const;
    /// Why the colour pair `from` -> `to` cannot be one of the chosen variant's, or empty.
    std::string pairProblem(const std::string& from, const std::string& to) const;
    bool known(std::int32_t id) const;

    const std::vector<Variant>& variants;
    const std::vector<SpritePart>& parts;
    const Selection& selection;
    const VariantChoice& choice;
};

} // namespace partsprite
