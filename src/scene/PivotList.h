#pragma once

#include "scene/Pivot.h"
#include "scene/PivotRecord.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace partsprite {

class ObservedReader;
class RecordReader;
class RecordWriter;

/// The pivots of a data folder (pivots.txt): per record a kind, the sprite id or animation name it
/// is for and its pivot (root, feet, center, or a point and its X and Y). Read and written with the
/// record reader and writer under the same failure rules as the other lists: after a failed read
/// every later number keeps the value read last and every later word is empty, and the count alone
/// decides how many records are made. The program does not read the file; the export does.
class PivotList {
public:
    /// Adds records from the file `fileName`; a missing file adds none.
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

    std::int32_t count() const { return static_cast<std::int32_t>(records.size()); }
    bool isEmpty() const { return records.empty(); }
    /// Record `index` in file order (0 to count() - 1, unchecked).
    const PivotRecord& at(std::size_t index) const { return records[index]; }
    /// Adds `record` at the end.
    void append(const PivotRecord& record) { records.push_back(record); }

    /// The pivot of sprite `id` or of the animation `name`: that of the last usable record for it
    /// (as the other lists let the later record win); none when no record gives one.
    std::optional<Pivot> spritePivot(std::int32_t id) const;
    std::optional<Pivot> animationPivot(const std::string& name) const;
    /// Every sprite's and every animation's pivot as those look-ups give them, made in one walk,
    /// for callers that look up many.
    std::unordered_map<std::int32_t, Pivot> spritePivots() const;
    std::unordered_map<std::string, Pivot> animationPivots() const;

    /// The labels that the reads carry for observers of a load, as findings name the fields.
    static constexpr const char* kindLabel = "kind";
    static constexpr const char* spriteIdLabel = "sprite id";
    static constexpr const char* animationLabel = "animation name";
    static constexpr const char* modeLabel = "pivot";
    static constexpr const char* xLabel = "pivot x";
    static constexpr const char* yLabel = "pivot y";

private:
    template <class Reader> void loadFrom(Reader& file);

    std::vector<PivotRecord> records;
};

} // namespace partsprite
