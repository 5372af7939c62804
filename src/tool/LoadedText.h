#pragma once

#include "data/ObservedReader.h"
#include "data/RecordReader.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "tool/BoundedLoad.h"
#include "tool/ReadLog.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

namespace partsprite {

/// One text file as the loader read it: its text and every read of the load.
struct LoadedText {
    std::string path;
    std::string text;
    std::vector<ReadLog::Entry> reads;
    bool readerFailed = false;
    std::size_t endOffset = 0;

    /// Loads `list` from `path` as the program does, keeping every read (at most one record made
    /// from held values).
    template <class List> static LoadedText load(const std::string& path, List& list) {
        ReadLog log(ReadLog::Limit::onePaddingRecord);
        // Every read but a failed one takes at least one byte, so the file's size bounds the log of
        // a sound file; room made at once spares the log its copies as it grows.
        std::error_code unknown;
        const std::uintmax_t size = std::filesystem::file_size(path, unknown);
        log.reserve(
            unknown ? 0
                    : static_cast<std::size_t>(std::min<std::uintmax_t>(size + 16, std::uintmax_t{1} << 22)));
        const RecordReader reader = loadBounded(list, path, log);
        return LoadedText{path, reader.text(), log.takeEntries(), reader.failed(), reader.offset()};
    }

    /// Loads `rest` as if it followed a count larger than any file holds (`largestCount`), to learn
    /// how many complete records it contains, and their ids: the records a count that is too small
    /// leaves unread.
    template <class List>
    static std::vector<std::int32_t> recordIdsIn(const std::string& rest, const char* largestCount) {
        RecordReader reader = RecordReader::fromText(std::string(largestCount) + "," + rest);
        ReadLog log(ReadLog::Limit::completeRecords);
        ObservedReader observedReader(reader, log);
        List scratch;
        try {
            scratch.load(observedReader);
        } catch (const ReadLog::Stopped&) {
            // Ended at the first read after a failure.
        }
        std::vector<std::int32_t> ids;
        for (const auto* node = scratch.getNewest(); node != nullptr; node = node->older()) {
            if constexpr (std::is_same_v<List, SpritePartList>) {
                ids.push_back(node->getPart().getId());
            } else {
                ids.push_back(node->getSprite().getId());
            }
        }
        std::reverse(ids.begin(), ids.end());
        return ids;
    }
};

} // namespace partsprite
