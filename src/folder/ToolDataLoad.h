#pragma once

#include "app/DatafileCopy.h"
#include "app/DatafileTrial.h"

#include <allegro.h>

#include <string>

namespace partsprite {

/// The datafile load of `loadToolData` in two steps: made, it reads the file and begins the
/// child's read of it; `finish` waits for the child and loads it. Between the two the caller may
/// do work of its own, which then costs no time beside the child's.
class ToolDataLoad {
public:
    explicit ToolDataLoad(const std::string& path) : fileName(path), copy(path), trial(copy) {}

    /// The datafile (the caller unloads it), or null with `error` set to "cannot read PATH:
    /// reason". Once only.
    DATAFILE* finish(std::string& error);

private:
    std::string fileName;
    DatafileCopy copy;
    DatafileTrial trial;
};

} // namespace partsprite
