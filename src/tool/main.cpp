#include "data/SystemCause.h"
#include "data/TemporaryRegistry.h"
#include "platform/Sleep.h"
#include "tool/Tool.h"
#include "tool/ToolUsage.h"

#include <allegro.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // No system driver: no window and no display needed; memory bitmaps, the font and the
    // datafile loader work all the same, and `screen` stays null, so the loaders draw nothing.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "%s: cannot start the Allegro library: %s\n", partsprite::programName,
                     allegro_error);
        return 2;
    }
    // An interrupted change or export removes what it had staged before it ends.
    partsprite::TemporaryRegistry::removeOnSignals();
    set_color_depth(24);
    register_png_file_type();
    // The loaders and lookups pause one second per record and per miss; the tool never waits.
    partsprite::setSleepHandler([](std::uint32_t) {});
    // No exception ends the tool unexplained: it is told as what it is, with the status of a
    // failure to read or write. fputs, which needs no memory of its own.
    int status = 2;
    try {
        partsprite::Tool tool(std::cout, std::cerr);
        status = tool.run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        std::fputs(partsprite::programName, stderr);
        std::fputs(": not enough memory\n", stderr);
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", partsprite::programName, error.what());
        return 2;
    } catch (...) {
        std::fputs(partsprite::programName, stderr);
        std::fputs(": an unknown failure\n", stderr);
        return 2;
    }
    // Findings that never reached the disk are a failure too, though every line seemed written.
    errno = 0;
    std::cout.flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || !std::cout) {
        std::fprintf(stderr, "%s: cannot write the output: %s\n", partsprite::programName,
                     partsprite::systemCause(errno).c_str());
        return 2;
    }
    return status;
}
// The library renames main and supplies the real entry, which calls it.
END_OF_MAIN()
