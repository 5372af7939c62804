#pragma once

#include "folder/DataFiles.h"
#include "folder/Finding.h"
#include "folder/FindingSink.h"

#include <allegro.h>

#include <string>
#include <utility>
#include <vector>

namespace partsprite {

/// Reads the part catalogue, the sprite list and the datafile with the program's own loaders and
/// reports, at the place where it happens, everything that the program reads differently from
/// what the files seem to mean, and what the program will then do. Never pauses: the program's
/// pause is turned off while it runs.
class DataCheck {
public:
    explicit DataCheck(DataFiles toCheck) : files(std::move(toCheck)) {}
    /// Checks against `data`, the datafile of `toCheck` already loaded and refused by nothing
    /// (not owned; must outlive `run`), instead of loading it again; null loads it as above.
    DataCheck(DataFiles toCheck, DATAFILE* data) : files(std::move(toCheck)), loaded(data) {}

    /// Runs the check once, handing each finding to `sink` as soon as its place in the report is
    /// certain: grouped by file (catalogue, sprite list, then animations, pivots and variants when
    /// the folder has them, datafile) and in file order. Holds only what a finding still to come
    /// may precede. False when a file cannot be read at all: `getReadErrors` then holds one line
    /// per such file (name and reason) and `sink` got nothing.
    bool run(FindingSink& sink);
    /// As run(sink), keeping the findings for `getFindings` and `count`.
    bool run();

    /// The findings of the last run(), in the order the sink would have them.
    const std::vector<Finding>& getFindings() const { return findings; }
    const std::vector<std::string>& getReadErrors() const { return readErrors; }
    int count(Finding::Severity severity) const;

private:
    DataFiles files;
    DATAFILE* loaded = nullptr;
    std::vector<Finding> findings;
    std::vector<std::string> readErrors;
};

} // namespace partsprite
