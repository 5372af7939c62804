#include "platform/Sleep.h"
#include "tool/Tool.h"

#include <allegro.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // No system driver: no window and no display needed; memory bitmaps, the font and the
    // datafile loader work all the same, and `screen` stays null, so the loaders draw nothing.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "partsprite-tool: cannot start the Allegro library: %s\n", allegro_error);
        return 2;
    }
    set_color_depth(24);
    register_png_file_type();
    // The loaders and lookups pause one second per record and per miss; the tool never waits.
    partsprite::setSleepHandler([](std::uint32_t) {});
    partsprite::Tool tool(std::cout, std::cerr);
    return tool.run(std::vector<std::string>(argv + 1, argv + argc));
}
// The library renames main and supplies the real entry, which calls it.
END_OF_MAIN()
