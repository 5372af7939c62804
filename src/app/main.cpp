#include "app/Startup.h"

int main() {
    return partsprite::runMain();
}
// The library renames main and supplies the real entry, which calls it.
END_OF_MAIN()
