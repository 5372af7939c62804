#pragma once

#include <string>

namespace partsprite {

/// The cause that an `errno` value stands for, in the words the programs' messages use ("no space
/// left on the device"), so that every message about a failed read or write reads alike.
std::string systemCause(int code);

} // namespace partsprite
