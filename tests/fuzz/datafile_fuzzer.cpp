// Any bytes as a datafile's contents after its signature, walked from memory: the walk must end
// and stay in bounds, and what it finds is either nothing or a cause in the words the program
// prints. An input whose last byte is '.' or '!' (two in 256, and any seed that asks for it) is
// also written to a file after the signature that byte ends ("slh." plain, "slh!" packed as a
// whole) and walked from there through the library's packfile routines.
#include "fuzz/FuzzInput.h"

#include "app/DatafileWalk.h"

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

// What every refusal starts with; "reading it failed" only comes from a file.
bool namesACause(const std::string& problem) {
    for (const char* cause : {"cut short: ", "damaged: ", "not an Allegro datafile", "reading it failed"}) {
        if (problem.rfind(cause, 0) == 0) {
            return true;
        }
    }
    return problem.empty();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    partsprite::fuzz::startQuietly();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace partsprite;
    const std::span<const unsigned char> contents(bytes, size);
    const std::string inMemory = DatafileWalk::problemInContents(contents);
    if (!namesACause(inMemory)) {
        std::abort();
    }
    const char last = size > 0 ? static_cast<char>(bytes[size - 1]) : '\0';
    if (last != '.' && last != '!') {
        return 0;
    }
    std::vector<std::uint8_t> file{'s', 'l', 'h', static_cast<std::uint8_t>(last)};
    file.insert(file.end(), bytes, bytes + size);
    const fuzz::ScratchFile written("datafile.dat", file.data(), file.size());
    const std::string fromFile = DatafileWalk::problem(written.path());
    // Unpacked by the library, the contents are new bytes; plain, they are these very bytes.
    if (!namesACause(fromFile) || (last == '.' && fromFile != inMemory)) {
        std::abort();
    }
    return 0;
}
