#include "editor/EditorStartup.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // No exception ends the program unexplained: it is told as what it is, with status 1.
    try {
        return partsprite::runEditor(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        std::fputs("partsprite-edit: not enough memory\n", stderr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "partsprite-edit: %s\n", error.what());
    } catch (...) {
        std::fputs("partsprite-edit: an unknown failure\n", stderr);
    }
    // An exception from a widget's drawing unwinds through the library's dialog manager, which
    // may leave one of its locks held; its exit handler would then wait for it for ever. The run
    // is over and its line told, so it ends here without the handlers.
    std::fflush(stderr);
    std::_Exit(1);
}
// The library renames main and supplies the real entry, which calls it.
END_OF_MAIN()
