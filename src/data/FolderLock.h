#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace partsprite {

/// The one lock of a data folder (or of the folder an export writes into), held by every change of
/// its files from the first read to the last rename, so that two changes at once are made one
/// after the other and the second reads what the first wrote.
///
/// It is an advisory `flock` on the folder itself: nothing is added to the user's folder (a lock
/// file would stay there for ever, as it cannot be removed without a race, and would make an empty
/// folder seem used), the system drops it when its holder ends however it ends, so a crash never
/// leaves a folder locked, and it locks the folder whichever of its files a change writes.
class FolderLock {
public:
    /// How long a lock is waited for unless PARTSPRITE_LOCK_WAIT gives the seconds (0 to 3600).
    static constexpr std::chrono::seconds defaultWait{60};

    /// Waits up to `wait` for the lock on `folder` ("" for the current one). When another program
    /// holds it that long, `busy` is true and `error` says so; when the folder cannot be opened or
    /// its file system keeps no locks there is no lock to wait for, and the change goes ahead
    /// unlocked (`note` says why when the file system is the cause).
    explicit FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait = waitBound());
    /// Lets the next waiting change go ahead.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// Another program held the lock for the whole wait: nothing must be changed.
    bool busy() const { return timedOut; }
    /// Why a busy folder cannot be changed now, naming it and the wait.
    const std::string& error() const { return refusal; }
    /// Why the change goes ahead without a lock, or empty.
    const std::string& note() const { return unlocked; }

    /// The wait PARTSPRITE_LOCK_WAIT asks for, or `defaultWait` when it is unset or no number of
    /// seconds from 0 to 3600.
    static std::chrono::milliseconds waitBound();

    /// The folder of the file `fileName` as named, whose lock a change of that file takes.
    static std::filesystem::path folderOf(const std::string& fileName);

private:
    int folder = -1;
    bool timedOut = false;
    std::string refusal;
    std::string unlocked;
};

} // namespace partsprite
