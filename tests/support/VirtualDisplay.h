#pragma once

#include "support/ChildProcess.h"

#include <allegro.h>

#include <filesystem>
#include <memory>
#include <string>

namespace partsprite::test {

/// A private Xvfb server (by default 640x480 at 24 bits per pixel) on a display number it picks
/// itself, so tests running side by side never share one. Ended by its pid when the object goes.
class VirtualDisplay {
public:
    /// Starts the server with a screen of `geometry` (WIDTHxHEIGHTxDEPTH) and waits (bounded)
    /// until it accepts clients; throws when it cannot.
    explicit VirtualDisplay(const std::string& geometry = "640x480x24");
    /// Ends the server with SIGTERM, so that it removes its socket and lock file before a new
    /// server may take the same display number.
    ~VirtualDisplay();
    VirtualDisplay(VirtualDisplay&&) = default;

    /// The value for DISPLAY, such as ":3".
    const std::string& name() const { return displayName; }

    /// Runs xdotool with `arguments` on this display; returns its exit status.
    int xdotool(const std::vector<std::string>& arguments) const;

    /// Asks every top-level window that takes part in the close protocol to close, as a window
    /// manager does when its close button is clicked. Returns how many windows were asked.
    int clickCloseButtons() const;

    /// Grabs the whole screen as a 24-bit bitmap (the caller owns it), or null when it fails.
    BITMAP* screenshot(const std::filesystem::path& scratchFolder) const;

    /// One line for a failure message: whether the server still runs and takes a client now, and
    /// what it has printed. A program that could not open this display is then told apart from a
    /// display that went away under it.
    std::string state() const;

private:
    /// Ends the server that did not come up and gives `cause` with what it printed.
    std::string failedStart(const std::string& cause);
    /// Whether a client can connect to the display now.
    bool takesClient() const;
    /// What the server has printed, as the end of a failure message.
    std::string serverSaid() const;

    std::string displayName;
    // The server's own output, kept for state(); removed with the object.
    std::filesystem::path serverLog;
    std::unique_ptr<ChildProcess> server;
};

} // namespace partsprite::test
