#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace partsprite {

/// The names the programs give the files they make beside a target (a staged new version, or a
/// link that keeps the old one during a change of several files), and the removal of those that a
/// run which ended before it could remove them (a crash, SIGKILL, a power cut) left behind.
///
/// A name is ".TARGET.HHHHHHHHHHHHHHHH.part" (staged) or ".TARGET.HHHHHHHHHHHHHHHH.old" (kept),
/// with 16 hexadecimal digits from the system's random source. The run that makes such a file
/// holds a shared `flock` on it for as long as it has a use for it; the system drops that lock
/// when the run ends in whatever way. So a file is stale, and removed, when all of these hold:
/// its name is of that form exactly, it is a plain file (no link, folder or device), no one holds
/// a lock on it, and it was last written more than `staleAfter` ago. The age covers the moment
/// between a file's creation and its lock; no other file is ever touched.
class StaleTemporaries {
public:
    /// Old enough that no run can be between making its file and locking it.
    static constexpr std::chrono::seconds staleAfter{60};

    enum class Kind { staged, kept };

    /// A fresh name for a file of `kind` beside the target named `targetName` (its last part
    /// only); none when the system gives no random bits.
    static std::optional<std::string> freshName(const std::string& targetName, Kind kind);
    /// Whether `name` (a last part) is of the form `freshName` makes.
    static bool isOurs(std::string_view name);
    /// Marks the file open at `descriptor` as in use for as long as that stays open. False when
    /// the file system keeps no locks, or another program keeps the file locked for a fifth of a
    /// second (the file then relies on its age alone).
    static bool claim(int descriptor);

    /// Removes the stale files in `folder` (see above), once per folder and process: the first
    /// file a run writes in a folder sweeps it. Returns how many were removed; failures to list or
    /// remove are not reported, as the sweep is a courtesy to the user, never a step of a write.
    static int sweep(const std::filesystem::path& folder);
    /// As `sweep`, however often the folder was swept before.
    static int sweepAgain(const std::filesystem::path& folder);
};

} // namespace partsprite
