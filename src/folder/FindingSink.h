#pragma once

#include "folder/Finding.h"

namespace partsprite {

/// Takes the findings of a check one at a time, as the check finds them: grouped by file (the
/// catalogue, the sprite list, the datafile) and in file order within each.
class FindingSink {
public:
    virtual ~FindingSink() = default;

    /// One finding; the sink keeps what it needs of it.
    virtual void found(const Finding& finding) = 0;
};

} // namespace partsprite
