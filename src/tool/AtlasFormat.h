#pragma once

#include <cstddef>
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
    /// The files it writes for an atlas of `pages` pages (1 or more) whose first picture is
    /// `picture` (the --out name, NAME.png, with its folder; the others named as
    /// `AtlasPage::pictureOf` names them), in the order `write` gets them: NAME.json beside it,
    /// say. At least one, none of them a picture.
    virtual std::vector<std::string> files(const std::string& picture, std::size_t pages) const = 0;
    /// Whether it can describe an atlas of several pages; the export refuses one it cannot,
    /// before anything is written.
    virtual bool describesPages() const { return true; }
    /// Writes `model` into `staged`, one file for each name of `files`, in that order. A failure
    /// stays in the file that failed (a `write` that returned false, or `fail` with the cause),
    /// and keeps the picture and every file from replacing their targets.
    virtual void write(const AtlasModel& model, std::span<StagedFile> staged) const = 0;
};

} // namespace partsprite
