/*
 * Loads a data folder's datafile and its parts and sprites lists, and puts each problem into
 * `errors` as a message. Every file is checked for readability first, then the datafile is loaded
 * and its background checked, and only after that are the two lists read through bounded loads.
 * `readError` marks failures to read, but not a background problem.
 */
#include "tool/LoadedFolder.h"

#include "app/Startup.h"
#include "tool/BoundedLoad.h"
#include "tool/GameDataFile.h"
#include "tool/ReadLog.h"
#include "tool/ReadableFile.h"

#include <utility>

namespace partsprite {

LoadedFolder::LoadedFolder(const DataFiles& toLoad) : files(toLoad) {
    for (const std::string* path : {&files.parts, &files.sprites, &files.data}) {
        const std::string reason = unreadableReason(*path);
        if (!reason.empty()) {
            errors.push_back("cannot read " + *path + ": " + reason);
        }
    }
    // Any unreadable file stops the load before anything is parsed, so no message is given about
    // the file's contents.
    if (!errors.empty()) {
        readError = true;
        return;
    }
    std::string dataError;
    data.reset(loadToolData(files.data, dataError));
    if (data == nullptr) {
        errors.push_back(dataError);
        readError = true;
        return;
    }
    // A background problem is recorded without setting readError, and the lists are then left
    // unloaded.
    if (const std::string problem = backgroundProblem(data.get()); !problem.empty()) {
        errors.push_back(files.data + ": " + problem);
        return;
    }
    ReadLog partsLog(ReadLog::Limit::onePaddingRecord);
    const RecordReader partsRead = loadBounded(catalogue, files.parts, partsLog);
    ReadLog spritesLog(ReadLog::Limit::onePaddingRecord);
    const RecordReader spritesRead = loadBounded(sprites, files.sprites, spritesLog);
    // A read that failed midway, or a file changed into something else since it was looked at.
    for (const auto& [path, reader] :
         {std::pair{&files.parts, &partsRead}, std::pair{&files.sprites, &spritesRead}}) {
        // Both readers are checked, so each file that failed gets its own message.
        if (!reader->fileError().empty()) {
            errors.push_back("cannot read " + *path + ": " + reader->fileError());
            readError = true;
        }
    }
}

} // namespace partsprite
