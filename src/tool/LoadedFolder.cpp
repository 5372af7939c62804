#include "tool/LoadedFolder.h"

#include "app/Startup.h"
#include "tool/BoundedLoad.h"
#include "tool/GameDataFile.h"
#include "tool/ReadableFile.h"
#include "tool/RecordSurvey.h"

namespace partsprite {

LoadedFolder::LoadedFolder(const DataFiles& toLoad, std::optional<std::int32_t> onlySprite) : files(toLoad) {
    for (const std::string* path : {&files.parts, &files.sprites, &files.data}) {
        const std::string reason = unreadableReason(*path);
        if (!reason.empty()) {
            errors.push_back("cannot read " + *path + ": " + reason);
        }
    }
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
    if (const std::string problem = backgroundProblem(data.get()); !problem.empty()) {
        errors.push_back(files.data + ": " + problem);
        return;
    }
    // The surveys bound a damaged count as the check does, and keep nothing of the reads.
    if (onlySprite) {
        SpriteList all;
        RecordSurvey spritesSurvey;
        loadBounded(all, files.sprites, spritesSurvey);
        // The newest node with the id, as every lookup finds it.
        for (const SpriteNode* node = all.getNewest(); node != nullptr; node = node->older()) {
            if (node->getSprite().getId() == *onlySprite) {
                sprites.append(node->getSprite());
                break;
            }
        }
    }
    RecordSurvey partsSurvey;
    loadBounded(catalogue, files.parts, partsSurvey);
    if (!onlySprite) {
        RecordSurvey spritesSurvey;
        loadBounded(sprites, files.sprites, spritesSurvey);
    }
}

} // namespace partsprite
