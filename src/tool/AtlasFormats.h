#pragma once

#include "tool/AtlasFormat.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace partsprite {

/// The formats that `partsprite-tool export --format` takes and its help lists: the tool's own,
/// the default first, then those that code added. One for the process; add formats before a
/// command runs, from one thread.
class AtlasFormats {
public:
    /// The process's formats, made with the tool's own on first use.
    static AtlasFormats& registry();

    /// Adds `format` after the others. False, and nothing added, when its name is taken.
    bool add(std::unique_ptr<AtlasFormat> format);
    /// Takes the format of that name away again, as code that added one for a while does; false
    /// when there is none. The default cannot be removed.
    bool remove(std::string_view name);

    /// The format of that name, or null.
    const AtlasFormat* find(std::string_view name) const;
    /// What an export without --format writes: the first format.
    const AtlasFormat& byDefault() const { return *formats.front(); }
    /// Every format, in the order the help lists them.
    const std::vector<std::unique_ptr<AtlasFormat>>& all() const { return formats; }
    /// The names as a message lists them: "json-hash, tiny or other".
    std::string names() const;

private:
    AtlasFormats();

    std::vector<std::unique_ptr<AtlasFormat>> formats;
};

} // namespace partsprite
