#include "app/Startup.h"

#include <cstdio>
#include <exception>
#include <new>

int main() {
    // No exception ends the program unexplained: it is told as what it is, with status 1.
    try {
        return partsprite::runMain();
    } catch (const std::bad_alloc&) {
        std::fputs("partsprite: not enough memory\n", stderr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "partsprite: %s\n", error.what());
    } catch (...) {
        std::fputs("partsprite: an unknown failure\n", stderr);
    }
    return 1;
}
// The library renames main and supplies the real entry, which calls it.
END_OF_MAIN()
