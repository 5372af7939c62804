#pragma once

#include <allegro.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace partsprite {

class StagedFile;

/// How a datafile is stored: its entries as they are, each entry packed on its own, or the whole
/// file packed as one stream after its signature.
enum class DatafilePacking { none, perObject, whole };

/// One entry of a datafile's top level, kept exactly as it was stored: its properties, its type,
/// both sizes and its data (packed or not, a nested datafile with all it holds).
struct DatafileEntry {
    std::uint32_t type = 0;
    /// Its NAME property, or empty.
    std::string name;
    /// Whether its data is packed on its own.
    bool packed = false;
    /// Every byte of the entry from its first property to the end of its data.
    std::vector<unsigned char> stored;
};

/// The top-level entries of a datafile, read and written through the library's packfile
/// routines. Entries that nothing changes are written back byte for byte, and the file keeps its
/// packing, so that adding, replacing or removing a picture loses nothing else the file holds.
class DatafileContents {
public:
    /// Reads `fileName`, which the datafile walk must find whole. Returns false with `error` set
    /// ("not an Allegro datafile", "cut short: ...") when it cannot be read.
    bool read(const std::string& fileName, std::string& error);

    /// A new bitmap entry holding `picture` (24 bits per pixel) at 24 bits per pixel, with the
    /// NAME and ORIG properties `name` and `origin`, packed on its own when `pack`.
    static DatafileEntry bitmapEntry(BITMAP* picture, const std::string& name, const std::string& origin,
                                     bool pack);

    /// Whether a new entry should be packed on its own to be stored like the file's others.
    bool packsNewEntries() const { return packing == DatafilePacking::perObject; }

    /// What the file holds after its signature, unpacked as a whole: the datafile's magic number,
    /// its count and every entry as stored.
    std::vector<unsigned char> contents() const;

    /// Writes the whole file (signature, then the contents, packed as a whole if the file was) to
    /// `staged`. False, with the staged file failed and its cause given, when a write fails.
    bool writeTo(StagedFile& staged) const;

    /// Why the datafile `fileName` would not load as the program loads it at start (the walk's
    /// reason, or the library's reader failing in a child process), or empty when it loads whole.
    /// `meanwhile`, when given, runs on a thread of its own while the child reads and the walk
    /// goes on, and is done when this returns: a staged file's flush to the disk, which the
    /// reading need not wait for, since both must be done before the file is renamed.
    static std::string readBackProblem(const std::string& fileName,
                                       const std::function<void()>& meanwhile = {});

    std::vector<DatafileEntry> entries;
    DatafilePacking packing = DatafilePacking::none;
};

} // namespace partsprite
