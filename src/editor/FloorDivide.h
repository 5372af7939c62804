#pragma once

namespace partsprite {

/// `value` / `divisor` rounded towards minus infinity (`divisor` not 0), so that view pixels left
/// of or above an origin belong to the pixels and cells before it, as they lie on the screen.
inline int floorDivide(int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

} // namespace partsprite
