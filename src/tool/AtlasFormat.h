#pragma once

#include <span>
#include <string>
#include <vector>

namespace partsprite {

struct AtlasModel;
class StagedFile;

/// A way of describing an atlas to an engine: the files that `partsprite-tool export --format
/// NAME` writes beside the atlas picture. The export stages them, hands them to `write`, and puts
/// them in place together with the picture only when every one was written whole.
class AtlasFormat {
public:
    virtual ~AtlasFormat() = default;

    /// What --format calls it: one word, "json-hash" say.
    virtual std::string name() const = 0;
    /// One line that the export's help shows beside the name.
    virtual std::string summary() const = 0;
    /// The files it writes for the picture `picture` (the --out name, NAME.png, with its folder),
    /// in the order `write` gets them: NAME.json beside it, say. At least one, none of them
    /// `picture` itself.
    virtual std::vector<std::string> files(const std::string& picture) const = 0;
    /// Writes `model` into `staged`, one file for each name of `files`, in that order. A failure
    /// stays in the file that failed (a `write` that returned false, or `fail` with the cause),
    /// and keeps the picture and every file from replacing their targets.
    virtual void write(const AtlasModel& model, std::span<StagedFile> staged) const = 0;
};

} // namespace partsprite
