/*
 * Forwards the arguments to test::processPeak, with both program paths fixed by build-time macros.
 */
#include "bench/ToolPeak.h"

namespace partsprite::bench {

std::optional<test::ProcessPeak> toolPeak(const std::vector<std::string>& arguments) {
    return test::processPeak(PARTSPRITE_PEAK_OF, PARTSPRITE_TOOL, arguments);
}

} // namespace partsprite::bench
