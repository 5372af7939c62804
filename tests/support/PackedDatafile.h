#pragma once

#include "support/FixtureFolder.h"

#include <string>
#include <vector>

namespace partsprite::test {

/// Packs `files` (names inside `folder`) with the library's dat tool as objects of `type` into
/// `name`, adding to what `name` already holds; `options` go before the file names (-c1, -s0,
/// -r ...). Returns the datafile's full name; a dat that fails or does not end is a test failure.
std::string packDatafile(const FixtureFolder& folder, const std::string& name, const char* type,
                         const std::vector<std::string>& files, const std::vector<std::string>& options = {});

} // namespace partsprite::test
