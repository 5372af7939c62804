#pragma once

#include "support/ProcessPeak.h"

#include <optional>
#include <string>
#include <vector>

namespace partsprite::bench {

/// Runs the built tool with `arguments`, its output and errors to /dev/null, forked from the small
/// partsprite_peak_of rather than from this process; none when it could not be started or waited for.
std::optional<test::ProcessPeak> toolPeak(const std::vector<std::string>& arguments);

} // namespace partsprite::bench
