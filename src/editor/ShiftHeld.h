#pragma once

#include <allegro.h>

namespace partsprite {

/// Whether a Shift key is down. The flag alone lags behind the key on some drivers when both come
/// in one burst.
inline bool shiftHeld() {
    return (key_shifts & KB_SHIFT_FLAG) != 0 || key[KEY_LSHIFT] || key[KEY_RSHIFT];
}

} // namespace partsprite
