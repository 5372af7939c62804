#include "app/Startup.h"

#include "app/DatafileCopy.h"
#include "app/DatafileTrial.h"
#include "app/Demo.h"
#include "app/FrameLimit.h"
#include "app/FrameLoop.h"
#include "app/InstalledSample.h"
#include "app/LeavablePause.h"
#include "platform/Sleep.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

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
    DatafileTrial trial(copy);
    return loadGameData(copy, trial, error);
}

DATAFILE* loadGameData(const DatafileCopy& copy, DatafileTrial& trial, std::string& error) {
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
    if (const std::string damage = trial.damage(); !damage.empty()) {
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
