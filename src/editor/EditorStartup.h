#pragma once

#include <string>
#include <vector>

namespace partsprite {

/// The whole editor: the command line, the folder's datafile checked as the program checks it,
/// the document, the window and its run. Returns the exit status: 0 after a normal run, 1 when the
/// datafile, the library or the window mode cannot be had (one line on stderr), 2 for a wrong
/// command line.
int runEditor(const std::vector<std::string>& arguments);

} // namespace partsprite
