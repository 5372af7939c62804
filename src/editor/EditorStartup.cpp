#include "editor/EditorStartup.h"

#include "app/DatafileCopy.h"
#include "app/Startup.h"
#include "editor/EditorDocument.h"
#include "editor/EditorWindow.h"
#include "platform/DatafileDeleter.h"
#include "tool/DataFiles.h"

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

} // namespace

int runEditor(const std::vector<std::string>& arguments) {
    CLI::App app{
        "Opens a partsprite data folder (charparts.txt, sprits.txt, data.dat) in a window, shows its "
        "sprites as the program draws them, and saves the edited sprite list back.",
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
    // The datafile is refused as the program refuses it, before any window opens and before
    // anything could be written. Read once: both loads below take the same bytes.
    const DatafileCopy dataCopy(files.data);
    {
        std::string error;
        DATAFILE* probe = loadGameData(dataCopy, error);
        if (probe == nullptr) {
            reportError(error);
            return 1;
        }
        unload_datafile(probe);
    }

    install_keyboard();
    install_timer();
    install_mouse();
    bool windowed = false;
    std::string reason;
    for (const int depth : depths) {
        set_color_depth(depth);
        if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, EditorWindow::width, EditorWindow::height, 0, 0) == 0) {
            windowed = true;
            break;
        }
        reason = allegro_error;
    }
    if (!windowed) {
        reportError("cannot open a 1024x768 window at 24 or 32 bits per pixel: " + reason);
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
