#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace partsprite::test {

/// What can stand at the name of a file to read that is no file to read, or that no read can take
/// whole: each would block an open for ever, never end, or not fit in memory.
enum class RefusedKind : std::uint8_t {
    missing,
    folder,
    pipe,
    endlessDevice,
    emptyDevice,
    sparse,
    failingRead
};

struct RefusedInput {
    RefusedKind kind = RefusedKind::missing;
    /// For test traces ("a pipe no one writes to").
    const char* what = "";
    /// Why a read refuses it, as every program's message says it.
    const char* cause = "";
};

/// Every kind, once each.
std::span<const RefusedInput> refusedInputs();

/// The row of `kind` in `refusedInputs`.
const RefusedInput& refusedInput(RefusedKind kind);

/// Puts a `kind` at `path`, where nothing stands yet; fails the test when it cannot.
void makeRefusedInput(RefusedKind kind, const std::filesystem::path& path);

} // namespace partsprite::test
