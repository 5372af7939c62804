#include "app/Startup.h"

#include "app/DatafileCopy.h"
#include "app/DatafileWalk.h"
#include "app/Demo.h"
#include "app/FrameLimit.h"
#include "app/FrameLoop.h"
#include "app/InstalledSample.h"
#include "app/LeavablePause.h"
#include "platform/Sleep.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace partsprite {

std::atomic<std::int32_t> tickCounter{0};
std::atomic<bool> closeRequested{false};
Stage runStage;

namespace {

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;
constexpr int colourDepth = 24;
constexpr int ticksPerSecond = 60;
constexpr const char* dataFileName = "data.dat";

void closeButtonPressed() {
    closeRequested.store(true);
}

// The library's datafile reader trusts what it reads: most truncated or damaged files make it
// crash or corrupt its heap, and a file cut short late loads with zeros for what is missing. So
// the copy is first walked and then read in a child process, which dies in the program's place.
// Returns why the file cannot be used, or an empty string when the child read it whole.
std::string datafileDamage(const DatafileCopy& copy) {
    int report[2] = {-1, -1};
    if (pipe(report) != 0) {
        return {}; // no probe to be had; the load itself will tell
    }
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return {};
    }
    if (child == 0) {
        close(report[0]);
        // The library's crash handlers would shut its X connection down, which the child shares
        // with the program; the child must die quietly instead.
        for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGINT, SIGQUIT}) {
            std::signal(signal, SIG_DFL);
        }
        // Whatever the library or a checker prints as the reader fails is not the program's.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        const std::string problem = DatafileWalk::problemInStored(copy.bytes());
        if (!problem.empty()) {
            // Short enough to reach the pipe whole, and the parent reads it only once we have ended.
            const ssize_t written =
                write(report[1], problem.data(), std::min<std::size_t>(problem.size(), 512));
            _exit(written > 0 ? 2 : 1);
        }
        DATAFILE* data = load_datafile(copy.readerName().c_str());
        if (data == nullptr) {
            _exit(1);
        }
        unload_datafile(data);
        _exit(0);
    }
    close(report[1]);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pid_t done = 0;
    bool hungUp = false;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        if (hungUp) {
            // Its files are closed and it is being reaped.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // The child holds the only write end of the pipe, so the pipe hangs up as the child ends,
        // however it ends: waiting on that wakes us then, where a fixed slice would wake us up to a
        // slice late for every datafile read.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd end{report[0], 0, 0};
        const int ready = poll(&end, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 1)));
        if (ready > 0 && (end.revents & POLLHUP) != 0) {
            hungUp = true;
        } else if (ready > 0 || (ready < 0 && errno != EINTR)) {
            // No wait to be had on the pipe: the child is looked at in slices instead.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    char reported[512];
    const ssize_t length = done == child ? read(report[0], reported, sizeof reported) : 0;
    close(report[0]);
    if (done != child) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return "reading it did not end within 10 s";
    }
    if (WIFSIGNALED(status)) {
        return "damaged or truncated (the library's reader cannot read it safely)";
    }
    if (WEXITSTATUS(status) == 2 && length > 0) {
        return std::string(reported, static_cast<std::size_t>(length));
    }
    return WEXITSTATUS(status) == 0 ? std::string() : "not an Allegro datafile, or damaged";
}

void reportError(const std::string& line) {
    std::fprintf(stderr, "partsprite: %s\n", line.c_str());
}

} // namespace

void timerTick() {
    tickCounter.fetch_add(1);
}

int init() {
    // The library's own start-up fails without a display; the calls after it would then crash.
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        // X11 start-up leaves allegro_error empty when no display can be opened.
        const std::string cause =
            allegro_error[0] != '\0' ? allegro_error : "no display could be opened (is DISPLAY set?)";
        reportError("cannot start the Allegro library: " + cause);
        return -1;
    }
    install_keyboard();
    install_timer();
    install_mouse();
    set_color_depth(colourDepth);
    if (set_gfx_mode(GFX_AUTODETECT, screenWidth, screenHeight, 0, 0) != 0) {
        reportError(std::string("cannot set the 640x480 graphics mode at 24 bits per pixel: ") +
                    allegro_error);
        return -1;
    }
    set_display_switch_mode(SWITCH_BACKGROUND);
    set_close_button_callback(closeButtonPressed);
    return 0;
}

void present(BITMAP* source) {
    acquire_screen();
    blit(source, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    release_screen();
}

std::string backgroundProblem(const DATAFILE* data) {
    if (data == nullptr || data[0].type == DAT_END) {
        return "it holds no entries; entry 0 must be the background bitmap";
    }
    if (data[0].type != DAT_BITMAP) {
        return "entry 0 is not a bitmap; it must be the background";
    }
    const auto* background = static_cast<const BITMAP*>(data[0].dat);
    if (background->w < screenWidth || background->h < screenHeight) {
        return "entry 0 is " + std::to_string(background->w) + "x" + std::to_string(background->h) +
               "; the background must be at least 640x480";
    }
    return {};
}

DATAFILE* loadGameData(const char* fileName, std::string& error) {
    const DatafileCopy copy(fileName);
    return loadGameData(copy, error);
}

DATAFILE* loadGameData(const DatafileCopy& copy, std::string& error) {
    const std::string& fileName = copy.getFileName();
    if (!copy.isRead()) {
        std::error_code ignored;
        // Only a name that leads to nothing is missing; a device or a pipe there is named as such.
        if (!std::filesystem::exists(fileName, ignored)) {
            error = "cannot open " + fileName + ": no such file in " +
                    std::filesystem::current_path(ignored).string();
            // The files are read from the working directory only; an installed sample is a folder
            // to start from.
            error += installedSampleHint();
        } else {
            error = "cannot read " + fileName + ": " + copy.getError();
        }
        return nullptr;
    }
    if (const std::string damage = datafileDamage(copy); !damage.empty()) {
        error = "cannot read " + fileName + ": " + damage;
        return nullptr;
    }
    // The same bytes the walk and the child read, whatever became of the file since.
    DATAFILE* data = load_datafile(copy.readerName().c_str());
    if (data == nullptr) {
        error = "cannot read " + fileName + ": not an Allegro datafile, or damaged";
        return nullptr;
    }
    const std::string problem = backgroundProblem(data);
    if (!problem.empty()) {
        unload_datafile(data);
        error = fileName + ": " + problem;
        return nullptr;
    }
    return data;
}

std::optional<Stage> startUp() {
    if (init() < 0) {
        return std::nullopt;
    }
    Stage stage;
    std::string error;
    // Never unloaded: the datafile and the back buffer live until the process ends.
    stage.data = loadGameData(dataFileName, error);
    if (stage.data == nullptr) {
        reportError(error);
        return std::nullopt;
    }
    stage.background = static_cast<BITMAP*>(stage.data[0].dat);
    stage.backBuffer = create_bitmap(SCREEN_W, SCREEN_H);
    if (stage.backBuffer == nullptr) {
        reportError("cannot create the 640x480 back buffer: out of memory");
        return std::nullopt;
    }
    blit(stage.background, stage.backBuffer, 0, 0, 0, 0, screenWidth, screenHeight);
    // The background stays on the screen while the loaders draw their texts over it.
    present(stage.backBuffer);
    return stage;
}

void startTicks(BITMAP* backBuffer) {
    show_mouse(backBuffer);
    install_int_ex(timerTick, BPS_TO_TIMER(ticksPerSecond));
}

int runMain() {
    const std::optional<Stage> started = startUp();
    if (!started) {
        return 1;
    }
    runStage = *started;
    const Stage* stage = &runStage;
    Demo demo;
    {
        // Only the loads can be left this way; in the frame loop F12 and the close button end the
        // run after a whole frame, as they always did.
        struct LeavableLoad {
            SleepHandler previous = setSleepHandler(LeavablePause::pause);
            ~LeavableLoad() { setSleepHandler(previous); }
        } leavable;
        try {
            demo.load();
        } catch (const LeavablePause::Left&) {
            return 0;
        }
    }
    startTicks(stage->backBuffer);
    demo.resetPhase();

    FrameLoop frameLoop(stage->background, stage->backBuffer);
    frameLoop.endAfter(FrameLimit::fromEnvironment());
    frameLoop.run([&demo] { demo.logicStep(); },
                  [&demo, stage](BITMAP* target) { demo.drawStep(target, stage->data); });
    return 0;
}

} // namespace partsprite
