// What the check builds on: observing a load changes nothing in it, each read is reported where
// it happened, and the log ends loads that could only repeat themselves.
#include "data/ObservedReader.h"
#include "data/RecordReader.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "folder/ReadLog.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace partsprite {
namespace {

// Keeps every reported read in the order it was reported, so a test can look up a read by its
// position in the load.
class Recorder : public ReadObserver {
public:
    void tokenRead(const TokenRead& read) override { reads.push_back(read); }
    std::vector<TokenRead> reads;
};

// Follows older() from the newest node until null and puts each node at the front, so the result
// runs from oldest to newest; a null newest gives an empty vector.
template <class Node> std::vector<const Node*> oldestFirst(const Node* newest) {
    std::vector<const Node*> nodes;
    for (const Node* node = newest; node != nullptr; node = node->older()) {
        nodes.insert(nodes.begin(), node);
    }
    return nodes;
}

// Loads `file` into a list plainly and into another through an observed reader, and compares
// every record; `value` picks a node's part or sprite.
template <class List, class Node, class Value>
void expectSameRecords(const std::string& file, Value (*value)(const Node&)) {
    // The same file is loaded twice: once by path, once through a reader whose every token read is
    // passed to the recorder.
    List plain;
    plain.load(file.c_str());
    List observed;
    RecordReader reader = RecordReader::fromFile(file.c_str());
    Recorder recorder;
    ObservedReader observedReader(reader, recorder);
    observed.load(observedReader);
    // ASSERT rather than EXPECT: the loop below indexes the observed nodes with the plain list's
    // size, so a count mismatch must end the check here.
    ASSERT_EQ(observed.count(), plain.count());
    const auto plainNodes = oldestFirst(plain.getNewest());
    const auto observedNodes = oldestFirst(observed.getNewest());
    for (std::size_t i = 0; i < plainNodes.size(); ++i) {
        EXPECT_EQ(value(*observedNodes[i]), value(*plainNodes[i])) << i;
    }
    // Shows that the observer was really called and not just bypassed.
    EXPECT_FALSE(recorder.reads.empty());
}

SpritePart partOf(const SpritePartNode& node) {
    return node.getPart();
}
Sprite spriteOf(const SpriteNode& node) {
    return node.getSprite();
}

TEST(ReadObservation, AnObservedLoadMakesTheSameRecordsAsThePlainOne) {
    test::PauseCounter noPauses;
    test::FixtureFolder folder;
    // Besides a whole file, these texts include a missing comma, a letter where a number stands,
    // very large and negative values and a blank last line, so failing reads are compared too.
    for (const char* text :
         {"2,\nhead\n1,3,0,0,32,32,\ntorso\n2,3,1,0,32,48,\n",
          "3,\nhead\n1 3,0,0,32,32,\ntorso\n2,3,x,0,32,48,\n", "2,\nhead\n1,3,0,0,70000,-5\n\n"}) {
        SCOPED_TRACE(text);
        expectSameRecords<SpritePartList>(folder.write("parts.txt", text), partOf);
    }
    // These sprite texts include records whose counts and fields do not match what follows them.
    for (const char* text : {"2,\n1,0,32,32,2,3,0,0,4,2,-20,\n2,0,32,32,0,\n",
                             "1,\n1,0,32,32,12,3,0,0,4,2,-20,\n", "4,\n1,0,32,32,1,3,0,\n"}) {
        SCOPED_TRACE(text);
        expectSameRecords<SpriteList>(folder.write("sprites.txt", text), spriteOf);
    }
}

TEST(ReadObservation, EachReadIsReportedWithWhereItsTokenStoodAndWhatItGave) {
    RecordReader reader = RecordReader::fromText(" 12,x\n-5 w");
    Recorder recorder;
    ObservedReader observedReader(reader, recorder);
    std::int32_t number = 0;
    std::string word;
    observedReader.readSigned(number, RecordField{"id", RecordField::Storage::whole, true, -1});
    observedReader.readSeparator();
    observedReader.readSigned(number);
    observedReader.readWord(word);
    struct Expected {
        TokenRead::Kind kind;
        std::size_t start;
        std::size_t end;
        bool succeeded;
        bool alreadyFailed;
        std::int64_t value;
    };
    // Trace of " 12,x\n-5 w": 12 spans indices 1 to 3 and the comma 3 to 4. At 'x' the signed read
    // fails with an empty span at 4, and number still holds 12. The word read after it is marked
    // already failed and also consumes nothing.
    const Expected expected[] = {
        {TokenRead::Kind::signedNumber, 1, 3, true, false, 12},
        {TokenRead::Kind::separator, 3, 4, true, false, 0},
        {TokenRead::Kind::signedNumber, 4, 4, false, false, 12},
        {TokenRead::Kind::word, 4, 4, false, true, 0},
    };
    ASSERT_EQ(recorder.reads.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const TokenRead& read = recorder.reads[i];
        EXPECT_EQ(read.kind, expected[i].kind);
        EXPECT_EQ(read.start, expected[i].start);
        EXPECT_EQ(read.end, expected[i].end);
        EXPECT_EQ(read.succeeded, expected[i].succeeded);
        EXPECT_EQ(read.alreadyFailed, expected[i].alreadyFailed);
        EXPECT_EQ(read.value, expected[i].value);
    }
    EXPECT_STREQ(recorder.reads[0].field.name, "id");
    EXPECT_TRUE(recorder.reads[0].field.startsRecord);
    // Only a read given a RecordField reports a name; the separator read reports null.
    EXPECT_EQ(recorder.reads[1].field.name, nullptr);
}

TEST(ReadObservation, TheLogEndsLoadsThatCouldOnlyRepeatHeldValues) {
    test::PauseCounter pauses;
    // A count far above the one record: the load keeps the record and one made of held values.
    RecordReader padded = RecordReader::fromText("2000000000,\nhead\n1,3,0,0,32,32,\n");
    ReadLog paddingLog(ReadLog::Limit::onePaddingRecord);
    ObservedReader observedPadded(padded, paddingLog);
    SpritePartList catalogue;
    EXPECT_THROW(catalogue.load(observedPadded), ReadLog::Stopped);
    EXPECT_TRUE(paddingLog.stopped());
    EXPECT_EQ(catalogue.count(), 2);
    EXPECT_EQ(catalogue.getNewest()->getPart().getId(), 32);
    EXPECT_EQ(paddingLog.entries().back().record, 1);

    // Complete records only: the one cut short by the end of the text is not kept.
    RecordReader rest = RecordReader::fromText("100,\n1,0,32,32,1,3,0,0,\n2,0,32,32,1,3,0,0\n3,0,32,");
    ReadLog completeLog(ReadLog::Limit::completeRecords);
    ObservedReader observedRest(rest, completeLog);
    SpriteList sprites;
    EXPECT_THROW(sprites.load(observedRest), ReadLog::Stopped);
    EXPECT_EQ(sprites.count(), 2);
    EXPECT_EQ(sprites.getNewest()->getSprite().getId(), 2);

    // A load that needs no stop runs to its end.
    RecordReader sound = RecordReader::fromText("1,\n1,0,32,32,0,\n");
    ReadLog quiet(ReadLog::Limit::onePaddingRecord);
    ObservedReader observedSound(sound, quiet);
    SpriteList one;
    EXPECT_NO_THROW(one.load(observedSound));
    EXPECT_FALSE(quiet.stopped());
    EXPECT_EQ(one.count(), 1);
}

} // namespace
} // namespace partsprite
