#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace partsprite::test {

/// What can stand at the name a file is to be written to that no write may replace.
enum class InTheWayKind : std::uint8_t { folder, pipe, deviceLink, danglingLink };

struct InTheWay {
    InTheWayKind kind = InTheWayKind::folder;
    /// For test traces ("a pipe").
    const char* what = "";
    /// Why a write refuses it, as every program's message says it.
    const char* cause = "";
};

/// Every kind, once each.
std::span<const InTheWay> inTheWay();

/// The row of `kind` in `inTheWay`.
const InTheWay& inTheWay(InTheWayKind kind);

/// Puts a `kind` at `target`, where nothing stands yet; a device link leads to a device of the
/// fixture's own, "device" beside `target`. False when the system does not let the test make it
/// (a device asks for privileges); fails the test on any other failure.
bool makeInTheWay(InTheWayKind kind, const std::filesystem::path& target);

} // namespace partsprite::test
