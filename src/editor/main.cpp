#include "editor/EditorStartup.h"

#include <allegro.h>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    return partsprite::runEditor(std::vector<std::string>(argv + 1, argv + argc));
}
// The library renames main and supplies the real entry, which calls it.
END_OF_MAIN()
