#pragma once

#include "scene/CombinedVariant.h"
#include "scene/Variant.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

class ObservedReader;
class RecordReader;
class RecordWriter;

/// The variants of a data folder (variants.txt): per variant a name, a mirror flag, a skin of part
/// substitutions, colour pairs and the parts they are for. Read and written with the record reader
/// and writer under the same failure rules as the other lists: after a failed read every later
/// number keeps the value read last and every later word is empty, and the count alone decides how
/// many variants are made. Within a variant the reads of substitutions, colours and parts stop at
/// the first that fails, and only those read whole are kept, so a damaged count inside a record
/// costs no more than the text holds. The program does not read the file; the tools do.
class VariantList {
public:
    /// Adds variants from the file `fileName`; a missing file adds none.
    void load(const char* fileName);
    /// As load(fileName), reading from `file` (from its next token on).
    void load(RecordReader& file);
    /// The same load, every read told to the reader's observer.
    void load(ObservedReader& file);

    /// Writes the list in file order in the format `load` reads. True when written; on false
    /// `fileName` is as it was.
    bool save(const char* fileName) const;
    /// Writes what `save` writes into `file`, which the caller commits or only reads.
    void write(RecordWriter& file) const;

    std::int32_t count() const { return static_cast<std::int32_t>(variants.size()); }
    bool isEmpty() const { return variants.empty(); }
    /// Variant `index` in file order (0 to count() - 1, unchecked).
    const Variant& at(std::size_t index) const { return variants[index]; }
    /// Adds `variant` at the end.
    void append(const Variant& variant) { variants.push_back(variant); }

    /// The last variant of that name in file order (as the other lists let the later record
    /// win), or null.
    const Variant* find(const std::string& name) const;

    /// What `join` makes of a text: the variants, or why there are none.
    struct Joined {
        std::optional<CombinedVariant> variant;
        std::string error;
    };
    /// The variants that `names` joins with `+` ("hat+red"), applied in that order. Refused, with
    /// the reason, when a name is empty or no variant has it; the reason names the variants there
    /// are.
    Joined join(const std::string& names) const;

    /// The labels that the reads carry for observers of a load, as findings name the fields.
    static constexpr const char* nameLabel = "name";
    static constexpr const char* mirrorLabel = "mirror flag";
    static constexpr const char* substitutionCountLabel = "substitution count";
    static constexpr const char* replacedLabel = "part replaced";
    static constexpr const char* replacementLabel = "part drawn instead";
    static constexpr const char* colourCountLabel = "colour pair count";
    static constexpr const char* colourFromLabel = "colour replaced";
    static constexpr const char* colourToLabel = "colour drawn instead";
    static constexpr const char* partCountLabel = "recoloured part count";
    static constexpr const char* partLabel = "recoloured part";

private:
    template <class Reader> void loadFrom(Reader& file);

    std::vector<Variant> variants;
};

} // namespace partsprite
