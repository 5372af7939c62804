#include "editor/EditorStartup.h"

#include "app/DatafileCopy.h"
#include "app/Startup.h"
#include "data/TemporaryRegistry.h"
#include "editor/EditorDocument.h"
#include "editor/EditorWindow.h"
#include "folder/DataFiles.h"
#include "folder/DataFolderMaker.h"
#include "platform/DatafileDeleter.h"

#include <CLI/CLI.hpp>
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace partsprite {

namespace {

constexpr const char* programName = "partsprite-edit";

void reportError(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", programName, line.c_str());
}

// The modes the editor can work in, the program's own depth first.
constexpr int depths[] = {24, 32};

bool openWindow() {
    if (gfx_driver != nullptr) {
        return true;
    }
    std::string reason;
    for (const int depth : depths) {
        set_color_depth(depth);
        if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, EditorWindow::width, EditorWindow::height, 0, 0) == 0) {
            return true;
        }
        reason = allegro_error;
    }
    reportError("cannot open a 1024x768 window at 24 or 32 bits per pixel: " + reason);
    return false;
}

// Asks in the window whether to make a data folder in `folder`, and makes it. False, with the
// reason on stderr, when the user declines or it cannot be made.
bool offerNewFolder(const std::string& folder) {
    if (!openWindow()) {
        return false;
    }
    clear_to_color(screen, makecol(48, 56, 72));
    show_mouse(screen);
    const std::string question = "there is no data.dat in " + folder + ":";
    const int answer =
        alert(question.c_str(), "make a new data folder here?", nullptr, "&Make it", "&Quit", 'm', 'q');
    show_mouse(nullptr);
    if (answer != 1) {
        reportError("there is no data.dat in " + folder + ", and no new data folder was made");
        return false;
    }
    std::string error;
    if (DataFolderMaker::make(folder, "", error) != 0) {
        reportError(error);
        return false;
    }
    return true;
}

} // namespace

int runEditor(const std::vector<std::string>& arguments) {
    CLI::App app{
        "Opens a partsprite data folder (charparts.txt, sprits.txt, data.dat) in a window, shows its "
        "sprites as the program draws them, and saves the edited sprite list and part catalogue "
        "back, with animations.txt, pivots.txt and data.dat when they were changed.",
        programName};
    std::string folder = ".";
    app.add_option("FOLDER", folder, "the data folder (default: the working directory)");
    try {
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // The library's own codes differ by kind of mistake; a wrong command line is 2, as the
        // tool's is, and the help is 0.
        return app.exit(error) == 0 ? 0 : 2;
    }
    const DataFiles files = DataFiles::inFolder(folder);

    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        reportError(
            std::string("cannot start the Allegro library: ") +
            (allegro_error[0] != '\0' ? allegro_error : "no display could be opened (is DISPLAY set?)"));
        return 1;
    }
    install_keyboard();
    install_timer();
    install_mouse();
    // After the library's own handlers, which then still shut the window down once an interrupted
    // save's temporaries are gone.
    TemporaryRegistry::removeOnSignals();
    // A missing or empty folder is offered as a new data folder: nothing there could be lost.
    if (DataFolderMaker::isFree(folder) && !offerNewFolder(folder)) {
        return 1;
    }
    // The datafile is refused as the program refuses it, before any window opens and before
    // anything could be written. Read once: both loads below take the same bytes.
    const DatafileCopy dataCopy(files.data);
    {
        // At the program's depth, as the program loads it: at the library's default of 8 bits each
        // truecolour sheet would be matched to a palette pixel by pixel, seconds for the sample.
        set_color_depth(depths[0]);
        std::string error;
        DATAFILE* probe = loadGameData(dataCopy, error);
        if (probe == nullptr) {
            reportError(error);
            return 1;
        }
        unload_datafile(probe);
    }

    if (!openWindow()) {
        return 1;
    }
    // Loaded again now that the depth is known, so the sheets match the screen; the probe above
    // has shown that these bytes are safe to read.
    const std::unique_ptr<DATAFILE, DatafileDeleter> data(load_datafile(dataCopy.readerName().c_str()));
    if (data == nullptr) {
        reportError("cannot read " + files.data + ": out of memory");
        return 1;
    }
    enable_hardware_cursor();
    {
        EditorDocument document(files, data.get());
        EditorWindow window(document, data.get());
        window.run();
    }
    return 0;
}

} // namespace partsprite
