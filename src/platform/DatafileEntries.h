#pragma once

#include <allegro.h>

#include <cstdint>

namespace partsprite {

/// The entries of a loaded datafile, which carries no length of its own: its array ends with an
/// entry of type DAT_END.
struct DatafileEntries {
    /// How many entries come before the DAT_END; 0 for no datafile (null).
    static int count(const DATAFILE* data) {
        int entries = 0;
        while (data != nullptr && data[entries].type != DAT_END) {
            ++entries;
        }
        return entries;
    }

    /// Entry `index`, or null when the datafile (which may be null) has no such entry. Reads no
    /// further than the entry itself.
    static const DATAFILE* find(const DATAFILE* data, std::int64_t index) {
        if (data == nullptr || index < 0) {
            return nullptr;
        }
        for (std::int64_t i = 0; i < index; ++i) {
            if (data[i].type == DAT_END) {
                return nullptr;
            }
        }
        return data[index].type == DAT_END ? nullptr : &data[index];
    }
};

} // namespace partsprite
