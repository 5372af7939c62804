#include "support/VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

namespace partsprite::test {

namespace {

constexpr auto startTimeout = std::chrono::seconds(10);
constexpr auto commandTimeout = std::chrono::seconds(10);

// A name no other server of this process or of another uses at the same time.
std::filesystem::path freshLogPath() {
    static std::atomic<int> made{0};
    return std::filesystem::temp_directory_path() /
           ("partsprite-xvfb-" + std::to_string(getpid()) + "-" + std::to_string(made.fetch_add(1)) + ".log");
}

} // namespace

VirtualDisplay::VirtualDisplay(const std::string& geometry) {
    std::array<int, 2> pipeEnds{};
    if (pipe(pipeEnds.data()) != 0) {
        throw std::runtime_error("cannot create a pipe for Xvfb");
    }
    serverLog = freshLogPath();
    ChildProcess::Options options;
    options.descriptor3 = pipeEnds[1];
    options.outputFile = serverLog;
    // -displayfd makes the server choose a free display number and write it once it is ready.
    // -noreset keeps it from resetting whenever its last client leaves, which the probe below
    // and every screenshot would otherwise cause just as the program under test connects.
    server =
        std::make_unique<ChildProcess>(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                                                                geometry, "-nolisten", "tcp", "-noreset"},
                                       options);
    close(pipeEnds[1]);

    std::string number;
    pollfd reader{pipeEnds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        if (poll(&reader, 1, 100) > 0) {
            char buffer[16];
            const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            number.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(pipeEnds[0]);
    if (number.find('\n') == std::string::npos) {
        throw std::runtime_error(failedStart("Xvfb did not report a display within 10 s"));
    }
    // Built without copying a string literal in: GCC 12 at -O3 takes that copy for an overlapping
    // one (a false -Wrestrict).
    displayName.assign(1, ':');
    displayName.append(number, 0, number.find('\n'));
    // The number comes once the server listens; a busy machine has been seen to refuse the first
    // clients a moment longer, so the display is served only once a client of ours gets in.
    while (std::chrono::steady_clock::now() < deadline) {
        if (takesClient()) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error(failedStart("Xvfb on " + displayName + " accepted no client within 10 s"));
}

VirtualDisplay::~VirtualDisplay() {
    // A moved-from object owns neither the server nor its log.
    if (server != nullptr) {
        server->stop(SIGTERM);
        std::error_code ignored;
        std::filesystem::remove(serverLog, ignored);
    }
}

bool VirtualDisplay::takesClient() const {
    Display* probe = XOpenDisplay(displayName.c_str());
    if (probe == nullptr) {
        return false;
    }
    XCloseDisplay(probe);
    return true;
}

std::string VirtualDisplay::serverSaid() const {
    std::string said = readFile(serverLog);
    while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) {
        said.pop_back();
    }
    return said.empty() ? "; it printed nothing" : "; it printed: " + said;
}

std::string VirtualDisplay::failedStart(const std::string& cause) {
    server.reset();
    std::string message = cause + serverSaid();
    std::error_code ignored;
    std::filesystem::remove(serverLog, ignored);
    return message;
}

std::string VirtualDisplay::state() const {
    std::string line = "display " + displayName;
    if (const std::optional<int> ended = server->waitFor(std::chrono::milliseconds(0))) {
        line += ": the server ended with status " + std::to_string(*ended);
    } else {
        line +=
            takesClient() ? ": the server runs and takes clients" : ": the server runs but takes no client";
    }
    return line + serverSaid();
}

int VirtualDisplay::xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildProcess::Options options;
    options.environment["DISPLAY"] = displayName;
    return runCommand(command, options, commandTimeout);
}

int VirtualDisplay::clickCloseButtons() const {
    Display* connection = XOpenDisplay(displayName.c_str());
    if (connection == nullptr) {
        return 0;
    }
    const Atom protocols = XInternAtom(connection, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(connection, "WM_DELETE_WINDOW", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;
    int asked = 0;
    XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &childCount);
    for (unsigned int i = 0; i < childCount; ++i) {
        Atom* offered = nullptr;
        int offeredCount = 0;
        if (XGetWMProtocols(connection, children[i], &offered, &offeredCount) == 0) {
            continue;
        }
        for (int j = 0; j < offeredCount; ++j) {
            if (offered[j] == deleteWindow) {
                XEvent event{};
                event.xclient.type = ClientMessage;
                event.xclient.window = children[i];
                event.xclient.message_type = protocols;
                event.xclient.format = 32;
                event.xclient.data.l[0] = static_cast<long>(deleteWindow);
                event.xclient.data.l[1] = CurrentTime;
                XSendEvent(connection, children[i], False, NoEventMask, &event);
                ++asked;
            }
        }
        XFree(offered);
    }
    if (children != nullptr) {
        XFree(children);
    }
    XCloseDisplay(connection);
    return asked;
}

BITMAP* VirtualDisplay::screenshot(const std::filesystem::path& scratchFolder) const {
    // The library reads only the classic BMP layout, which ImageMagick writes as BMP3.
    const std::filesystem::path file = scratchFolder / "screenshot.bmp";
    ChildProcess::Options options;
    options.environment["DISPLAY"] = displayName;
    if (runCommand({"import", "-window", "root", "BMP3:" + file.string()}, options, commandTimeout) != 0) {
        return nullptr;
    }
    return load_bmp(file.c_str(), nullptr);
}

} // namespace partsprite::test
