#include "folder/GameDataFile.h"

#include "folder/ToolDataLoad.h"

#include "app/DatafileCopy.h"
#include "app/Startup.h"

namespace partsprite {

DATAFILE* loadToolData(const std::string& path, std::string& error) {
    return ToolDataLoad(path).finish(error);
}

DATAFILE* ToolDataLoad::finish(std::string& error) {
    const std::string& path = fileName;
    std::string reason;
    if (DATAFILE* data = loadGameData(copy, trial, reason)) {
        return data;
    }
    // The program refuses a datafile that cannot be read safely ("cannot ..."), and one that it
    // read but whose background does not serve ("PATH: entry 0 ..."); the second is safe to load
    // again, from the same copy, and what is wrong with it is a finding of the check, not a read
    // error.
    if (reason.rfind(path + ": ", 0) == 0) {
        if (DATAFILE* data = load_datafile(copy.readerName().c_str())) {
            return data;
        }
    }
    error = reason;
    return nullptr;
}

} // namespace partsprite
