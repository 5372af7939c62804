#pragma once

#include <span>
#include <string>

namespace partsprite {

/// Walks an Allegro datafile's own structure (its objects, their properties and their stored
/// sizes) the way the library's reader walks it, without making any of its objects.
///
/// The library's reader takes every stored size on trust: where the data ends early it goes on
/// with zeros, so a file cut short loads as pictures with black tails, or not at all. This walk
/// finds such a file before the reader is given it.
class DatafileWalk {
public:
    /// Reads the file `fileName` through the library's packfile routines, unpacking a file packed
    /// as a whole and every object packed on its own. Returns, in a few words, why the file is not
    /// what its structure says it is (not a datafile, cut short, sizes that disagree), or an empty
    /// string when it is whole.
    static std::string problem(const char* fileName);

    /// The same walk over a file's bytes as they are stored, from its packfile signature on.
    static std::string problemInStored(std::span<const unsigned char> stored);

    /// The same walk over a datafile's contents after its packfile signature, already unpacked.
    static std::string problemInContents(std::span<const unsigned char> contents);
};

} // namespace partsprite
