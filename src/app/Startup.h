#pragma once

#include "app/Stage.h"

#include <allegro.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace partsprite {

class DatafileCopy;
class DatafileTrial;

/// Timer ticks counted and not yet processed: raised by the timer callback, lowered by the frame
/// loop. The only variable the timer context and the main thread share.
extern std::atomic<std::int32_t> tickCounter;

/// The run's datafile and back buffer, set by `runMain` once start-up has succeeded. They are
/// never released; held here, with external linkage, they stay reachable to the end of the
/// process, so leak checkers tell them from real leaks.
extern Stage runStage;

/// Set when the window's close button is pressed; the frame loop ends on it as on F12, and so does
/// the loading pause (LeavablePause).
extern std::atomic<bool> closeRequested;

/// The timer callback, 60 times a second from the library's timer context: only counts.
void timerTick();

/// Starts the library, keyboard, timer and mouse and sets the 640x480 mode at 24 bits per pixel.
/// Returns 0, or -1 after writing one line on stderr when the library or the mode cannot start.
int init();

/// Copies `source` to the screen, whose current size bounds the copy.
void present(BITMAP* source);

/// Why `data` cannot serve as the program's datafile (entry 0 must be a bitmap of at least
/// 640x480), or an empty string when it can. `data` is null or an array ending in DAT_END.
std::string backgroundProblem(const DATAFILE* data);

/// Loads the datafile `fileName` and checks its background, reading the file only once (into a
/// DatafileCopy). Returns it (the caller keeps it for the whole run), or null with `error` set to
/// a one-line reason that names the file.
DATAFILE* loadGameData(const char* fileName, std::string& error);

/// As above, from `copy`: its bytes are walked, tried in a child and loaded, and nothing is read
/// from its file again. Load the same copy again for another depth.
DATAFILE* loadGameData(const DatafileCopy& copy, std::string& error);

/// As above, with the child's read of `copy` already begun as `trial`, so that the caller could
/// work while it ran.
DATAFILE* loadGameData(const DatafileCopy& copy, DatafileTrial& trial, std::string& error);

/// Start-up up to the demo: `init`, the datafile "data.dat" of the working directory, the back
/// buffer, and the background copied into it and presented. Returns nothing, after writing one
/// line on stderr, when any of it fails.
std::optional<Stage> startUp();

/// Start-up after the demo has loaded: the mouse pointer on `backBuffer` and the 60 Hz timer
/// that raises `tickCounter`. Never undone.
void startTicks(BITMAP* backBuffer);

/// The whole program: start-up, the frame loop until F12 or the close button, and the end.
/// Returns the process's exit status: 0 after a normal run and after one left while loading, 1 when
/// start-up failed.
int runMain();

} // namespace partsprite
