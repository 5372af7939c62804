// The table of a folder's files is what the tool and the editor read, load and write through: each
// text row must read its own file's records and write them back byte for byte, and the folder's
// names must come out of it.

#include "folder/FolderFiles.h"

#include "data/ReadObserver.h"
#include "data/RecordReader.h"
#include "folder/DataFiles.h"
#include "folder/FolderRecords.h"
#include "folder/RecordsView.h"
#include "platform/ScopedSleepHandler.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace partsprite {
namespace {

// Counts the reads it is told of, so that a load into nothing can be seen to have read.
class CountedReads : public ReadObserver {
public:
    void tokenRead(const TokenRead&) override { ++reads; }
    int reads = 0;
};

struct TextCase {
    FolderFiles::Id id;
    std::string text;
    // What the records hold, read off the text by eye: how many, and the first one's number
    // (a part's id, a sprite's id, an animation's first frame's sprite, a pivot's sprite id, the
    // part a variant's first substitution replaces).
    std::size_t records = 0;
    std::int32_t firstNumber = 0;
};

void PrintTo(const TextCase& row, std::ostream* out) {
    *out << FolderFiles::row(row.id).defaultName;
}

std::size_t recordsOf(const FolderRecords& records, FolderFiles::Id id) {
    return id == FolderFiles::Id::parts        ? records.parts.size()
           : id == FolderFiles::Id::sprites    ? records.sprites.size()
           : id == FolderFiles::Id::animations ? records.animations.size()
           : id == FolderFiles::Id::pivots     ? records.pivots.size()
                                               : records.variants.size();
}

std::int32_t firstNumberOf(const FolderRecords& records, FolderFiles::Id id) {
    return id == FolderFiles::Id::parts        ? records.parts.front().getId()
           : id == FolderFiles::Id::sprites    ? records.sprites.front().getId()
           : id == FolderFiles::Id::animations ? records.animations.front().frames.at(0).spriteId
           : id == FolderFiles::Id::pivots     ? records.pivots.front().spriteId
                                               : records.variants.front().substitutions.at(0).from;
}

class FolderTextFiles : public testing::TestWithParam<TextCase> {};

TEST_P(FolderTextFiles, EachRowReadsItsOwnFileAndWritesItBackByteForByte) {
    const ScopedSleepHandler noPauses;
    const TextCase& row = GetParam();
    const FolderFile& file = FolderFiles::row(row.id);
    ASSERT_EQ(file.form, FolderFile::Form::text);

    FolderRecords records;
    // Another file's records already held stay as they are: each row adds to its own list only.
    records.parts.emplace_back();
    records.parts.front().setId(-77);
    const std::size_t heldParts = records.parts.size();
    RecordReader reader = RecordReader::fromText(row.text);
    CountedReads reads;
    file.load(reader, reads, &records);
    const std::size_t extra = row.id == FolderFiles::Id::parts ? heldParts : 0;
    ASSERT_EQ(recordsOf(records, row.id), row.records + extra);
    if (row.id == FolderFiles::Id::parts) {
        EXPECT_EQ(records.parts.front().getId(), -77);
        records.parts.erase(records.parts.begin());
    } else {
        EXPECT_EQ(records.parts.size(), heldParts);
        records.parts.clear();
    }
    EXPECT_EQ(firstNumberOf(records, row.id), row.firstNumber);

    const RecordsView view{records.parts, records.sprites, records.animations, records.pivots,
                           records.variants};
    EXPECT_EQ(file.write(view, "somewhere/" + file.defaultName), row.text);

    // Into nothing: the same reads are made, for an observer that only looks at the text.
    RecordReader again = RecordReader::fromText(row.text);
    CountedReads seen;
    file.load(again, seen, nullptr);
    EXPECT_EQ(seen.reads, reads.reads);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FolderTextFiles,
    testing::Values(TextCase{FolderFiles::Id::parts, "2,\nlegs\n4,3,0,0,32,32,\nhat\n9,1,0,0,32,16,\n", 2, 4},
                    TextCase{FolderFiles::Id::sprites, "2,\n3,0,32,32,1,7,0,0,\n1,0,32,32,2,4,0,0,2,8,-40,\n",
                             2, 3},
                    TextCase{FolderFiles::Id::animations, "2,\nwalk\n2,5,10,2,20,\nidle\n1,3,60,\n", 2, 5},
                    TextCase{FolderFiles::Id::pivots,
                             "3,\nsprite 8, point 4,-30,\nanimation walk feet\nsprite 2, center\n", 3, 8},
                    TextCase{FolderFiles::Id::variants,
                             "2,\nhat\n0,1,6,40,\n1,\n#a03020 #2040c0\n1,40,\nleft\n1,0,\n0,\n0,\n", 2, 6}));

TEST(FolderFiles, TheFolderNamesEveryFileByItsRowAndTheTextFilesComeFirst) {
    const DataFiles bare = DataFiles::inFolder(".");
    const DataFiles inFolder = DataFiles::inFolder("game/art");
    std::vector<std::string> options;
    for (std::size_t i = 0; i < FolderFiles::count; ++i) {
        const FolderFile& file = FolderFiles::rows()[i];
        SCOPED_TRACE(file.defaultName);
        EXPECT_EQ(bare.*file.path, file.defaultName);
        EXPECT_EQ(inFolder.*file.path, "game/art/" + file.defaultName);
        EXPECT_EQ(file.form == FolderFile::Form::text, i < FolderFiles::textCount);
        EXPECT_EQ(file.load != nullptr, file.form == FolderFile::Form::text);
        EXPECT_EQ(&FolderFiles::row(static_cast<FolderFiles::Id>(i)), &file);
        for (const std::string& seen : options) {
            EXPECT_NE(seen, file.option);
        }
        options.emplace_back(file.option);
    }
    // The six files the program and the tools know, by the names the manual pages give.
    EXPECT_EQ(bare.parts, "charparts.txt");
    EXPECT_EQ(bare.sprites, "sprits.txt");
    EXPECT_EQ(bare.animations, "animations.txt");
    EXPECT_EQ(bare.pivots, "pivots.txt");
    EXPECT_EQ(bare.variants, "variants.txt");
    EXPECT_EQ(bare.data, "data.dat");
}

} // namespace
} // namespace partsprite
