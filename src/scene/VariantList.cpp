#include "scene/VariantList.h"

#include "data/ObservedReader.h"
#include "data/RecordReader.h"
#include "data/RecordWriter.h"

#include <algorithm>
#include <new>

namespace partsprite {

namespace {

// The labels of the reads, for observers of the reader; the loader itself never looks at them.
using Storage = RecordField::Storage;
constexpr RecordField countField{"count", Storage::whole, false, -1};
constexpr RecordField nameField{VariantList::nameLabel, Storage::whole, true, -1};
constexpr RecordField mirrorField{VariantList::mirrorLabel, Storage::whole, false, -1};
constexpr RecordField substitutionCountField{VariantList::substitutionCountLabel, Storage::whole, false, -1};
constexpr RecordField replacedField{VariantList::replacedLabel, Storage::whole, false, -1};
constexpr RecordField replacementField{VariantList::replacementLabel, Storage::whole, false, -1};
constexpr RecordField colourCountField{VariantList::colourCountLabel, Storage::whole, false, -1};
constexpr RecordField colourFromField{VariantList::colourFromLabel, Storage::whole, false, -1};
constexpr RecordField colourToField{VariantList::colourToLabel, Storage::whole, false, -1};
constexpr RecordField partCountField{VariantList::partCountLabel, Storage::whole, false, -1};
constexpr RecordField partField{VariantList::partLabel, Storage::whole, false, -1};

} // namespace

void VariantList::load(const char* fileName) {
    RecordReader file = RecordReader::fromFile(fileName);
    load(file);
}

void VariantList::load(RecordReader& file) {
    loadFrom(file);
}

void VariantList::load(ObservedReader& file) {
    loadFrom(file);
}

template <class Reader> void VariantList::loadFrom(Reader& file) {
    std::int32_t total = 0;
    file.readSigned(total, countField);
    file.readSeparator();
    // One holding variable for every number of every record, as in the other lists: after a
    // failed read each later number takes the one read last.
    std::int32_t value = 0;
    while (count() < total) {
        try {
            variants.emplace_back();
        } catch (const std::bad_alloc&) {
            // Only a damaged count asks for more variants than memory holds; those read stay.
            return;
        }
        Variant& variant = variants.back();
        file.readWord(variant.name, nameField);
        file.readSigned(value, mirrorField);
        file.readSeparator();
        variant.mirror = value;
        // Each list stops at its first failed read: what would follow holds only the value read
        // last, as many times as a damaged count says. An entry whose last separator alone is
        // missing (at the end of the text) is whole.
        file.readSigned(value, substitutionCountField);
        file.readSeparator();
        for (std::int32_t i = 0, announced = value; i < announced && !file.failed(); ++i) {
            Variant::Substitution substitution;
            file.readSigned(value, replacedField);
            file.readSeparator();
            substitution.from = value;
            file.readSigned(value, replacementField);
            substitution.to = value;
            const bool whole = !file.failed();
            file.readSeparator();
            if (whole) {
                variant.substitutions.push_back(substitution);
            }
        }
        file.readSigned(value, colourCountField);
        file.readSeparator();
        for (std::int32_t i = 0, announced = value; i < announced && !file.failed(); ++i) {
            Variant::ColourPair pair;
            file.readWord(pair.from, colourFromField);
            file.readWord(pair.to, colourToField);
            if (!file.failed()) {
                variant.colours.push_back(std::move(pair));
            }
        }
        file.readSigned(value, partCountField);
        file.readSeparator();
        for (std::int32_t i = 0, announced = value; i < announced && !file.failed(); ++i) {
            file.readSigned(value, partField);
            const bool whole = !file.failed();
            file.readSeparator();
            if (whole) {
                variant.parts.push_back(value);
            }
        }
    }
}

bool VariantList::save(const char* fileName) const {
    RecordWriter file(fileName);
    write(file);
    return file.commit();
}

void VariantList::write(RecordWriter& file) const {
    file.writeSigned32(count());
    file.writeSeparator();
    file.writeLineEnd();
    // A variant: its name on a line, the mirror flag and the skin on the next, the colours a pair
    // a line after their count, then the parts they are for.
    for (const Variant& variant : variants) {
        file.writeText(variant.name);
        file.writeLineEnd();
        file.writeSigned32(variant.mirror);
        file.writeSeparator();
        file.writeSigned32(static_cast<std::int32_t>(variant.substitutions.size()));
        file.writeSeparator();
        for (const Variant::Substitution& substitution : variant.substitutions) {
            file.writeSigned32(substitution.from);
            file.writeSeparator();
            file.writeSigned32(substitution.to);
            file.writeSeparator();
        }
        file.writeLineEnd();
        file.writeSigned32(static_cast<std::int32_t>(variant.colours.size()));
        file.writeSeparator();
        file.writeLineEnd();
        for (const Variant::ColourPair& pair : variant.colours) {
            file.writeText(pair.from);
            file.writeText(" ");
            file.writeText(pair.to);
            file.writeLineEnd();
        }
        file.writeSigned32(static_cast<std::int32_t>(variant.parts.size()));
        file.writeSeparator();
        for (const std::int32_t part : variant.parts) {
            file.writeSigned32(part);
            file.writeSeparator();
        }
        file.writeLineEnd();
    }
}

const Variant* VariantList::find(const std::string& name) const {
    for (auto it = variants.rbegin(); it != variants.rend(); ++it) {
        if (it->name == name) {
            return &*it;
        }
    }
    return nullptr;
}

VariantList::Joined VariantList::join(const std::string& names) const {
    CombinedVariant combined;
    std::size_t start = 0;
    while (true) {
        const std::size_t plus = names.find('+', start);
        const std::string name =
            names.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        const Variant* variant = name.empty() ? nullptr : find(name);
        if (variant == nullptr) {
            // The names there are, each once, in file order.
            std::vector<std::string> known;
            for (const Variant& each : variants) {
                if (!each.name.empty() && std::find(known.begin(), known.end(), each.name) == known.end()) {
                    known.push_back(each.name);
                }
            }
            std::string there = known.empty() ? "there are no variants" : "the variants are ";
            for (std::size_t i = 0; i < known.size(); ++i) {
                there += (i == 0 ? "" : i + 1 == known.size() ? " and " : ", ") + known[i];
            }
            return Joined{std::nullopt, (name.empty() ? "'" + names + "' names an empty variant"
                                                      : "no variant is named '" + name + "'") +
                                            ": " + there};
        }
        combined.then(*variant);
        if (plus == std::string::npos) {
            return Joined{std::move(combined), {}};
        }
        start = plus + 1;
    }
}

} // namespace partsprite
