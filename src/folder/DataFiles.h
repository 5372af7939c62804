#pragma once

#include <string>

namespace partsprite {

/// The three files the program reads and the animations, pivots and variants beside them (which only the
/// tools read), by the names the user gave (or the default names in the folder the user gave), as findings
/// and errors show them.
struct DataFiles {
    std::string parts = "charparts.txt";
    std::string sprites = "sprits.txt";
    std::string data = "data.dat";
    std::string animations = "animations.txt";
    std::string pivots = "pivots.txt";
    std::string variants = "variants.txt";

    /// The default names in `folder`; "." gives the bare names.
    static DataFiles inFolder(const std::string& folder);
};

} // namespace partsprite
