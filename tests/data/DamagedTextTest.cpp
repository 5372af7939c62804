// Damaged part catalogues and sprite lists: every kind of token in every field, the bundled files
// cut at every byte, and counts that no file can satisfy. A damaged file must never crash a load or
// make it do more than the failure rules say: fields past the first failed read take the numbers
// last read into their holding variables, and the count alone decides how many records are made.

#include "data/ObservedReader.h"
#include "data/ReadObserver.h"
#include "data/RecordReader.h"
#include "data/RecordWriter.h"
#include "data/SpriteList.h"
#include "data/SpriteNode.h"
#include "data/SpritePartList.h"
#include "data/SpritePartNode.h"
#include "platform/ScopedSleepHandler.h"
#include "support/AddressSanitized.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::FixtureFolder;

enum class FileKind : std::uint8_t { catalogue, spriteList };

void PrintTo(FileKind kind, std::ostream* out) {
    *out << (kind == FileKind::catalogue ? "part catalogue" : "sprite list");
}

const char* fileNameOf(FileKind kind) {
    return kind == FileKind::catalogue ? "charparts.txt" : "sprits.txt";
}

// What a field is to the load: how the record keeps the number read, and which holding variable
// the number goes through.
enum class Role : std::uint8_t { count, name, id, value16, partCount, partId, offset };

struct Field {
    Role role = Role::count;
    std::string token;
    // What follows the token; names have none, the line end ends them.
    std::string separator = ",";
    int record = -1;
    // Byte offsets in the composed text: the token, and just past its separator.
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t separatorEnd = 0;
};

// A file as a list of fields in the layout the writer produces, and its text.
struct DataFile {
    FileKind kind = FileKind::catalogue;
    std::vector<Field> fields;
    std::string text;
};

// Lays the fields out as the writer does: the count line, then per catalogue record a name line
// and a number line, per sprite record one number line.
void compose(DataFile& file) {
    file.text.clear();
    for (std::size_t i = 0; i < file.fields.size(); ++i) {
        Field& field = file.fields[i];
        field.start = file.text.size();
        file.text += field.token;
        field.end = file.text.size();
        if (field.role == Role::name) {
            field.separatorEnd = field.end;
            file.text += '\n';
            continue;
        }
        file.text += field.separator;
        field.separatorEnd = file.text.size();
        if (i + 1 == file.fields.size() || file.fields[i + 1].record != field.record) {
            file.text += '\n';
        }
    }
}

Role spriteRole(std::size_t position) {
    if (position == 0) {
        return Role::id;
    }
    if (position < 4) {
        return Role::value16;
    }
    if (position == 4) {
        return Role::partCount;
    }
    return (position - 5) % 3 == 0 ? Role::partId : Role::offset;
}

// `records` hold the tokens of each record in file order: for the catalogue name, id, sheet index,
// column, row, width and height; for the sprite list id, three header values, part count and the
// part triples.
DataFile makeFile(FileKind kind, const std::string& count,
                  const std::vector<std::vector<std::string>>& records) {
    DataFile file;
    file.kind = kind;
    file.fields.push_back(Field{Role::count, count});
    for (std::size_t r = 0; r < records.size(); ++r) {
        for (std::size_t position = 0; position < records[r].size(); ++position) {
            Field field;
            if (kind == FileKind::catalogue) {
                field.role = position == 0 ? Role::name : position == 1 ? Role::id : Role::value16;
            } else {
                field.role = spriteRole(position);
            }
            field.token = records[r][position];
            // Cleared rather than assigned "": GCC 12 at -O3 takes a string literal copied into a
            // field of this loop for an overlapping copy (a false -Wrestrict).
            if (field.role == Role::name) {
                field.separator.clear();
            }
            field.record = static_cast<int>(r);
            file.fields.push_back(field);
        }
    }
    compose(file);
    return file;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    if (from < text.size()) {
        lines.push_back(text.substr(from));
    }
    return lines;
}

std::vector<std::string> numbersOf(const std::string& line) {
    std::vector<std::string> numbers;
    std::size_t from = 0;
    for (std::size_t at = line.find(','); at != std::string::npos; at = line.find(',', from)) {
        numbers.push_back(line.substr(from, at - from));
        from = at + 1;
    }
    return numbers;
}

// The field map of a file in the writer's layout; `text` must be exactly what composing the map
// gives back, which the callers check.
DataFile describe(FileKind kind, const std::string& text) {
    const std::vector<std::string> lines = linesOf(text);
    std::vector<std::vector<std::string>> records;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (kind == FileKind::catalogue) {
            std::vector<std::string> record{lines[i]};
            if (i + 1 < lines.size()) {
                for (const std::string& number : numbersOf(lines[++i])) {
                    record.push_back(number);
                }
            }
            records.push_back(record);
        } else {
            records.push_back(numbersOf(lines[i]));
        }
    }
    const std::vector<std::string> head = lines.empty() ? std::vector<std::string>{} : numbersOf(lines[0]);
    return makeFile(kind, head.empty() ? "" : head[0], records);
}

// How the reads of a damaged file go, field by field: every field before `failsAt` is read, as its
// own token or as the one given in `tokens`; that field and every later one fail.
struct Reading {
    std::map<std::size_t, std::string> tokens;
    std::size_t failsAt = static_cast<std::size_t>(-1);
};

int holdingVariable(FileKind kind, Role role) {
    if (kind == FileKind::catalogue) {
        return 0;
    }
    return role == Role::partId ? 1 : role == Role::offset ? 2 : 0;
}

// A number as the record keeps it and the saved file shows it.
std::string kept(Role role, std::int64_t value) {
    switch (role) {
    case Role::value16:
        return std::to_string(static_cast<std::uint16_t>(value));
    case Role::partCount:
        return std::to_string(std::min<std::uint16_t>(static_cast<std::uint16_t>(value), 10));
    default:
        // Ids and offsets are kept whole, and saved in the kind they are read in.
        return std::to_string(value);
    }
}

struct Expected {
    std::int64_t count = 0;
    std::vector<std::string> records;
};

// What the failure rules give for `reading`: at most `cap` records. Records are strings in the
// saved layout (a catalogue record's name and number line joined by a line feed).
Expected expectedLoad(const DataFile& file, const Reading& reading, std::int64_t cap) {
    std::int64_t holding[3] = {0, 0, 0};
    std::size_t index = 0;
    const auto isRead = [&](std::size_t i) { return i < file.fields.size() && i < reading.failsAt; };
    const auto tokenAt = [&](std::size_t i) {
        const auto changed = reading.tokens.find(i);
        return changed != reading.tokens.end() ? changed->second : file.fields[i].token;
    };
    const auto number = [&](Role role) {
        const std::size_t i = index++;
        std::int64_t& value = holding[holdingVariable(file.kind, role)];
        if (isRead(i)) {
            value = std::stoll(tokenAt(i));
        }
        return value;
    };

    Expected expected;
    expected.count = isRead(index) ? std::stoll(tokenAt(index)) : 0;
    ++index;
    const std::int64_t records = std::min(std::max<std::int64_t>(expected.count, 0), cap);
    expected.records.reserve(static_cast<std::size_t>(records));
    bool unreadBefore = false;
    for (std::int64_t r = 0; r < records; ++r) {
        // A record that begins past the last field read reads nothing, so it leaves the holding
        // variables as they were: every one after it is the same again, which spares building tens
        // of thousands of them field by field for the counts past 16 bits.
        if (unreadBefore) {
            expected.records.push_back(expected.records.back());
            continue;
        }
        unreadBefore = !isRead(index);
        std::string record;
        if (file.kind == FileKind::catalogue) {
            const std::size_t i = index++;
            record = (isRead(i) ? tokenAt(i) : "") + "\n";
            record += kept(Role::id, number(Role::id)) + ",";
            for (int field = 0; field < 5; ++field) {
                record += kept(Role::value16, number(Role::value16)) + ",";
            }
        } else {
            record = kept(Role::id, number(Role::id)) + ",";
            for (int field = 0; field < 3; ++field) {
                record += kept(Role::value16, number(Role::value16)) + ",";
            }
            const bool countRead = isRead(index);
            const std::int64_t parts = number(Role::partCount);
            // Past a failure the load fills ten triples at most; a part count read intact must be
            // one that the file's own triples follow, as it is in every file here.
            EXPECT_TRUE(!countRead || parts <= 10)
                << "a part count of " << parts << " needs its records spelt out";
            record += kept(Role::partCount, parts) + ",";
            const std::int64_t shown = std::stoll(kept(Role::partCount, parts));
            for (std::int64_t part = 0; part < std::min<std::int64_t>(parts, 10); ++part) {
                const std::string partId = kept(Role::partId, number(Role::partId));
                const std::string x = kept(Role::offset, number(Role::offset));
                const std::string y = kept(Role::offset, number(Role::offset));
                if (part < shown) {
                    record += partId + "," + x + "," + y + ",";
                }
            }
        }
        expected.records.push_back(record);
    }
    return expected;
}

// Ends a load from inside its pause.
struct LoadStopped {};

// Replaces the pause while alive: counts the pauses and ends the load at pause `budget`, so that a
// count that no file satisfies ends too.
class PauseBudget {
public:
    explicit PauseBudget(std::int64_t budget) {
        taken = 0;
        limit = budget;
    }
    PauseBudget(const PauseBudget&) = delete;
    PauseBudget& operator=(const PauseBudget&) = delete;

    std::int64_t pauses() const { return taken; }

private:
    static void take(std::uint32_t) {
        if (++taken >= limit) {
            throw LoadStopped{};
        }
    }

    static inline std::int64_t taken = 0;
    static inline std::int64_t limit = 0;
    ScopedSleepHandler switched{take};
};

struct Loaded {
    std::int64_t count = 0;
    std::vector<std::string> records;
    std::int64_t pauses = 0;
    bool stopped = false;
};

// Loads `text` as a file of `kind` and reads the records back from the text the list's save
// writes, in file order. The text is taken before it would reach the disk: a save's own writing is
// tested with the saves, and here, with a synced file for each of several hundred loads, it would
// take most of the time on a real disk.
Loaded loadText(FileKind kind, const std::string& text, std::int64_t pauseBudget) {
    FixtureFolder folder;
    const std::string fileName = folder.write(fileNameOf(kind), text);
    RecordWriter saved(folder.path("saved.txt").c_str());
    Loaded loaded;
    PauseBudget budget(pauseBudget);
    if (kind == FileKind::catalogue) {
        SpritePartList catalogue;
        try {
            catalogue.load(fileName.c_str());
        } catch (const LoadStopped&) {
            loaded.stopped = true;
        }
        loaded.count = catalogue.count();
        catalogue.write(saved);
    } else {
        SpriteList list;
        try {
            list.load(fileName.c_str());
        } catch (const LoadStopped&) {
            loaded.stopped = true;
        }
        loaded.count = list.count();
        list.write(saved);
    }
    loaded.pauses = budget.pauses();
    const std::vector<std::string> lines = linesOf(saved.getText());
    EXPECT_FALSE(lines.empty());
    if (lines.empty()) {
        return loaded;
    }
    EXPECT_EQ(lines[0], std::to_string(loaded.count) + ",");
    const std::size_t perRecord = kind == FileKind::catalogue ? 2 : 1;
    for (std::size_t i = 1; i + perRecord <= lines.size(); i += perRecord) {
        loaded.records.push_back(perRecord == 2 ? lines[i] + "\n" + lines[i + 1] : lines[i]);
    }
    return loaded;
}

// Beyond this many records a count is taken for one that no file satisfies: the load is ended at
// this pause, and the records made until then are checked.
constexpr std::int64_t runsOn = 100000;
constexpr std::int64_t stopAfter = 40;

// Loads `text` and checks it gives `expected`; returns what it gave.
Loaded expectLoad(FileKind kind, const std::string& text, const Expected& expected) {
    const bool endless = expected.count > runsOn;
    const Loaded loaded =
        loadText(kind, text, endless ? stopAfter : std::max<std::int64_t>(expected.count, 0) + 1);
    if (endless) {
        EXPECT_TRUE(loaded.stopped);
        EXPECT_EQ(loaded.count, stopAfter - 1);
    } else {
        EXPECT_FALSE(loaded.stopped);
        EXPECT_EQ(loaded.count, std::max<std::int64_t>(expected.count, 0));
        // One pause per record made, none for anything else.
        EXPECT_EQ(loaded.pauses, loaded.count);
    }
    EXPECT_EQ(loaded.records.size(), expected.records.size());
    for (std::size_t r = 0; r < std::min(loaded.records.size(), expected.records.size()); ++r) {
        if (loaded.records[r] != expected.records[r]) {
            ADD_FAILURE() << "record " << r << " is\n"
                          << loaded.records[r] << "\nand should be\n"
                          << expected.records[r];
            break;
        }
    }
    return loaded;
}

// ---- Every kind of token in every field ----

// The clean files: two records each, every number of two digits, so that a lost first digit shows.
DataFile cleanFile(FileKind kind) {
    if (kind == FileKind::catalogue) {
        return makeFile(
            kind, "2",
            {{"alpha", "11", "12", "13", "14", "15", "16"}, {"beta", "21", "22", "23", "24", "25", "26"}});
    }
    return makeFile(kind, "2",
                    {{"11", "12", "13", "14", "2", "15", "16", "17", "18", "19", "20"},
                     {"21", "22", "23", "24", "1", "25", "26", "27"}});
}

const char* const catalogueFieldNames[] = {"count",  "name", "id",    "sheet index",
                                           "column", "row",  "width", "height"};
const char* const spriteFieldNames[] = {"count",    "id",         "header 1",  "header 2",
                                        "header 3", "part count", "part 0 id", "part 0 x",
                                        "part 0 y", "part 1 id",  "part 1 x",  "part 1 y"};

enum class Put : std::uint8_t {
    inPlace,           ///< the token stands in place of the field's own
    blankForSeparator, ///< the field keeps its token, a blank stands for its separator
    fileEndsBefore,    ///< the file ends right before the field
};

struct Result {
    enum class What : std::uint8_t { reads, nextReads, fails, nextFails, readsThenNextFails, records };
    What what = What::fails;
    // For reads: the value read (as the field's kind reads it), or the name.
    std::string value;
    std::vector<std::string> records;
};

Result reads(const char* value) {
    return {Result::What::reads, value, {}};
}
Result nextReads(const char* value) {
    return {Result::What::nextReads, value, {}};
}
Result fails() {
    return {Result::What::fails, "", {}};
}
Result nextFails() {
    return {Result::What::nextFails, "", {}};
}
Result readsThenNextFails(const char* value) {
    return {Result::What::readsThenNextFails, value, {}};
}
Result gives(std::vector<std::string> records) {
    return {Result::What::records, "", std::move(records)};
}

struct TokenCase {
    const char* tokenKind;
    FileKind file;
    std::size_t field;
    const char* token;
    Put put;
    Result result;
};

void PrintTo(const TokenCase& c, std::ostream* out) {
    *out << (c.file == FileKind::catalogue ? "catalogue " : "sprite list ")
         << (c.file == FileKind::catalogue ? catalogueFieldNames[c.field] : spriteFieldNames[c.field]) << ", "
         << c.tokenKind;
    if (c.token != nullptr) {
        *out << " \"" << c.token << "\"";
    }
}

std::string repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

constexpr FileKind cat = FileKind::catalogue;
constexpr FileKind spr = FileKind::spriteList;
constexpr Put in = Put::inPlace;
constexpr Put blank = Put::blankForSeparator;
constexpr Put cut = Put::fileEndsBefore;

// The part count read as a big number reads every later number of the file as part triples; the
// ten slots keep the first ten, the last one finished by the offset read last.
const std::string firstRecordEatsTheRest =
    "11,12,13,14,10,15,16,17,18,19,20,21,22,23,24,1,25,26,27,27," + repeated("26,27,27,", 5);

// Every field of the first record (the count, and for the sprite list the first part) with every
// kind of token, and the last field of a record with a separator missing.
// clang-format off
const std::vector<TokenCase> tokenCases = {
    {"plain number", cat, 0, "3", in, reads("3")},
    {"negative", cat, 0, "-2", in, reads("-2")},
    {"plus sign", cat, 0, "+2", in, reads("2")},
    {"leading zeros", cat, 0, "0002", in, reads("2")},
    {"beyond signed", cat, 0, "2147483648", in, fails()},
    {"beyond unsigned", cat, 0, "4294967296", in, fails()},
    {"16-bit limit", cat, 0, "65535", in, reads("65535")},
    {"16-bit overflow", cat, 0, "70000", in, reads("70000")},
    {"word", cat, 0, "x", in, fails()},
    {"nothing", cat, 0, nullptr, cut, fails()},
    {"separator missing", cat, 0, nullptr, blank, nextReads("lpha")},

    {"plain number", cat, 1, "37", in, reads("37")},
    {"negative", cat, 1, "-37", in, reads("-37")},
    {"plus sign", cat, 1, "+37", in, reads("+37")},
    {"leading zeros", cat, 1, "0037", in, reads("0037")},
    {"beyond signed", cat, 1, "2147483648", in, reads("2147483648")},
    {"16-bit overflow", cat, 1, "70000", in, reads("70000")},
    {"word with commas", cat, 1, "left,arm", in, reads("left,arm")},
    {"nothing", cat, 1, nullptr, cut, fails()},
    {"blank inside", cat, 1, "left arm", in, readsThenNextFails("left")},

    {"plain number", cat, 2, "37", in, reads("37")},
    {"negative", cat, 2, "-37", in, reads("-37")},
    {"plus sign", cat, 2, "+37", in, reads("37")},
    {"leading zeros", cat, 2, "0037", in, reads("37")},
    {"beyond signed", cat, 2, "2147483648", in, fails()},
    {"beyond unsigned", cat, 2, "4294967296", in, fails()},
    {"16-bit overflow", cat, 2, "70000", in, reads("70000")},
    {"word", cat, 2, "x", in, fails()},
    {"nothing", cat, 2, nullptr, cut, fails()},
    {"separator missing", cat, 2, nullptr, blank, nextReads("2")},

    {"plain number", cat, 3, "37", in, reads("37")},
    {"negative", cat, 3, "-37", in, reads("-37")},
    {"plus sign", cat, 3, "+37", in, reads("37")},
    {"leading zeros", cat, 3, "0037", in, reads("37")},
    {"beyond signed", cat, 3, "2147483648", in, fails()},
    {"beyond unsigned", cat, 3, "4294967296", in, fails()},
    {"16-bit limit", cat, 3, "65535", in, reads("65535")},
    {"minus one", cat, 3, "-1", in, reads("-1")},
    {"16-bit overflow", cat, 3, "70000", in, reads("70000")},
    {"word", cat, 3, "x", in, fails()},
    {"nothing", cat, 3, nullptr, cut, fails()},
    {"separator missing", cat, 3, nullptr, blank, nextReads("3")},

    {"plain number", cat, 4, "37", in, reads("37")},
    {"negative", cat, 4, "-37", in, reads("-37")},
    {"plus sign", cat, 4, "+37", in, reads("37")},
    {"leading zeros", cat, 4, "0037", in, reads("37")},
    {"beyond signed", cat, 4, "2147483648", in, fails()},
    {"beyond unsigned", cat, 4, "4294967296", in, fails()},
    {"16-bit overflow", cat, 4, "70000", in, reads("70000")},
    {"word", cat, 4, "x", in, fails()},
    {"nothing", cat, 4, nullptr, cut, fails()},
    {"separator missing", cat, 4, nullptr, blank, nextReads("4")},

    {"plain number", cat, 5, "37", in, reads("37")},
    {"negative", cat, 5, "-37", in, reads("-37")},
    {"plus sign", cat, 5, "+37", in, reads("37")},
    {"leading zeros", cat, 5, "0037", in, reads("37")},
    {"beyond signed", cat, 5, "2147483648", in, fails()},
    {"beyond unsigned", cat, 5, "4294967296", in, fails()},
    {"16-bit overflow", cat, 5, "70000", in, reads("70000")},
    {"word", cat, 5, "x", in, fails()},
    {"nothing", cat, 5, nullptr, cut, fails()},
    {"separator missing", cat, 5, nullptr, blank, nextReads("5")},

    {"plain number", cat, 6, "37", in, reads("37")},
    {"negative", cat, 6, "-37", in, reads("-37")},
    {"plus sign", cat, 6, "+37", in, reads("37")},
    {"leading zeros", cat, 6, "0037", in, reads("37")},
    {"beyond signed", cat, 6, "2147483648", in, fails()},
    {"beyond unsigned", cat, 6, "4294967296", in, fails()},
    {"16-bit overflow", cat, 6, "70000", in, reads("70000")},
    {"word", cat, 6, "x", in, fails()},
    {"nothing", cat, 6, nullptr, cut, fails()},
    {"separator missing", cat, 6, nullptr, blank, nextReads("6")},

    {"plain number", cat, 7, "37", in, reads("37")},
    {"negative", cat, 7, "-37", in, reads("-37")},
    {"plus sign", cat, 7, "+37", in, reads("37")},
    {"leading zeros", cat, 7, "0037", in, reads("37")},
    {"beyond signed", cat, 7, "2147483648", in, fails()},
    {"beyond unsigned", cat, 7, "4294967296", in, fails()},
    {"16-bit overflow", cat, 7, "70000", in, reads("70000")},
    {"word", cat, 7, "x", in, fails()},
    {"nothing", cat, 7, nullptr, cut, fails()},
    {"separator missing", cat, 7, nullptr, blank, nextReads("eta")},

    {"plain number", spr, 0, "3", in, reads("3")},
    {"negative", spr, 0, "-2", in, reads("4294967294")},
    {"plus sign", spr, 0, "+2", in, reads("2")},
    {"leading zeros", spr, 0, "0002", in, reads("2")},
    {"beyond signed", spr, 0, "2147483648", in, reads("2147483648")},
    {"beyond unsigned", spr, 0, "4294967296", in, fails()},
    {"16-bit overflow", spr, 0, "70000", in, reads("70000")},
    {"word", spr, 0, "x", in, fails()},
    {"nothing", spr, 0, nullptr, cut, fails()},
    {"separator missing", spr, 0, nullptr, blank, nextReads("1")},

    {"plain number", spr, 1, "37", in, reads("37")},
    {"negative", spr, 1, "-37", in, reads("4294967259")},
    {"plus sign", spr, 1, "+37", in, reads("37")},
    {"leading zeros", spr, 1, "0037", in, reads("37")},
    {"beyond signed", spr, 1, "2147483648", in, reads("2147483648")},
    {"beyond unsigned", spr, 1, "4294967296", in, fails()},
    {"16-bit overflow", spr, 1, "70000", in, reads("70000")},
    {"word", spr, 1, "x", in, fails()},
    {"nothing", spr, 1, nullptr, cut, fails()},
    {"separator missing", spr, 1, nullptr, blank, nextReads("2")},

    {"plain number", spr, 2, "37", in, reads("37")},
    {"negative", spr, 2, "-37", in, reads("4294967259")},
    {"plus sign", spr, 2, "+37", in, reads("37")},
    {"leading zeros", spr, 2, "0037", in, reads("37")},
    {"beyond signed", spr, 2, "2147483648", in, reads("2147483648")},
    {"beyond unsigned", spr, 2, "4294967296", in, fails()},
    {"16-bit overflow", spr, 2, "70000", in, reads("70000")},
    {"word", spr, 2, "x", in, fails()},
    {"nothing", spr, 2, nullptr, cut, fails()},
    {"separator missing", spr, 2, nullptr, blank, nextReads("3")},

    {"plain number", spr, 3, "37", in, reads("37")},
    {"negative", spr, 3, "-37", in, reads("4294967259")},
    {"plus sign", spr, 3, "+37", in, reads("37")},
    {"leading zeros", spr, 3, "0037", in, reads("37")},
    {"beyond signed", spr, 3, "2147483648", in, reads("2147483648")},
    {"beyond unsigned", spr, 3, "4294967296", in, fails()},
    {"16-bit overflow", spr, 3, "70000", in, reads("70000")},
    {"word", spr, 3, "x", in, fails()},
    {"nothing", spr, 3, nullptr, cut, fails()},
    {"separator missing", spr, 3, nullptr, blank, nextReads("4")},

    {"plain number", spr, 4, "37", in, reads("37")},
    {"negative", spr, 4, "-37", in, reads("4294967259")},
    {"plus sign", spr, 4, "+37", in, reads("37")},
    {"leading zeros", spr, 4, "0037", in, reads("37")},
    {"beyond signed", spr, 4, "2147483648", in, reads("2147483648")},
    {"beyond unsigned", spr, 4, "4294967296", in, fails()},
    {"16-bit overflow", spr, 4, "70000", in, reads("70000")},
    {"word", spr, 4, "x", in, fails()},
    {"nothing", spr, 4, nullptr, cut, fails()},
    // The separator read takes the part count's only digit, and the count read meets a comma.
    {"separator missing", spr, 4, nullptr, blank, nextFails()},

    {"plain number", spr, 5, "3", in,
     gives({"11,12,13,14,3,15,16,17,18,19,20,21,22,23,", "24,1,25,26,10," + repeated("21,23,23,", 10)})},
    {"negative", spr, 5, "-37", in,
     gives({firstRecordEatsTheRest, "4294967259,65499,65499,65499,10," + repeated("26,27,27,", 10)})},
    {"plus sign", spr, 5, "+2", in, reads("2")},
    {"leading zeros", spr, 5, "0002", in, reads("2")},
    {"beyond signed", spr, 5, "2147483648", in, gives({"11,12,13,14,0,", "2147483648,0,0,0,0,"})},
    {"beyond unsigned", spr, 5, "4294967296", in, fails()},
    {"16-bit limit", spr, 5, "65535", in,
     gives({firstRecordEatsTheRest, "65535,65535,65535,65535,10," + repeated("26,27,27,", 10)})},
    {"16-bit overflow", spr, 5, "70000", in,
     gives({firstRecordEatsTheRest, "70000,4464,4464,4464,10," + repeated("26,27,27,", 10)})},
    {"word", spr, 5, "x", in, fails()},
    {"nothing", spr, 5, nullptr, cut, fails()},
    {"separator missing", spr, 5, nullptr, blank, nextReads("5")},

    {"plain number", spr, 6, "37", in, reads("37")},
    {"negative", spr, 6, "-37", in, reads("4294967259")},
    {"plus sign", spr, 6, "+37", in, reads("37")},
    {"leading zeros", spr, 6, "0037", in, reads("37")},
    {"beyond signed", spr, 6, "2147483648", in, reads("2147483648")},
    {"beyond unsigned", spr, 6, "4294967296", in, fails()},
    {"16-bit overflow", spr, 6, "70000", in, reads("70000")},
    {"word", spr, 6, "x", in, fails()},
    {"nothing", spr, 6, nullptr, cut, fails()},
    {"separator missing", spr, 6, nullptr, blank, nextReads("6")},

    {"plain number", spr, 7, "37", in, reads("37")},
    {"negative", spr, 7, "-37", in, reads("-37")},
    {"plus sign", spr, 7, "+37", in, reads("37")},
    {"leading zeros", spr, 7, "0037", in, reads("37")},
    {"beyond signed", spr, 7, "2147483648", in, fails()},
    {"beyond unsigned", spr, 7, "4294967296", in, fails()},
    {"16-bit overflow", spr, 7, "70000", in, reads("70000")},
    {"word", spr, 7, "x", in, fails()},
    {"nothing", spr, 7, nullptr, cut, fails()},
    {"separator missing", spr, 7, nullptr, blank, nextReads("7")},

    {"plain number", spr, 8, "37", in, reads("37")},
    {"negative", spr, 8, "-37", in, reads("-37")},
    {"plus sign", spr, 8, "+37", in, reads("37")},
    {"leading zeros", spr, 8, "0037", in, reads("37")},
    {"beyond signed", spr, 8, "2147483648", in, fails()},
    {"beyond unsigned", spr, 8, "4294967296", in, fails()},
    {"16-bit overflow", spr, 8, "70000", in, reads("70000")},
    {"word", spr, 8, "x", in, fails()},
    {"nothing", spr, 8, nullptr, cut, fails()},
    {"separator missing", spr, 8, nullptr, blank, nextReads("8")},

    {"word", spr, 11, "x", in, fails()},
    {"separator missing", spr, 11, nullptr, blank, nextReads("1")},
};
// clang-format on

class TokenInField : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenInField, GivesWhatTheReadingRulesSayThereAndInEveryLaterField) {
    const TokenCase& c = GetParam();
    DataFile file = cleanFile(c.file);
    if (c.put == Put::inPlace) {
        file.fields[c.field].token = c.token;
    } else if (c.put == Put::blankForSeparator) {
        file.fields[c.field].separator = " ";
    }
    compose(file);
    const std::string text =
        c.put == Put::fileEndsBefore ? file.text.substr(0, file.fields[c.field].start) : file.text;
    SCOPED_TRACE("file:\n" + text);

    Expected expected;
    if (c.result.what == Result::What::records) {
        expected.count = std::stoll(file.fields[0].token);
        expected.records = c.result.records;
    } else {
        Reading reading;
        switch (c.result.what) {
        case Result::What::reads:
            reading.tokens[c.field] = c.result.value;
            break;
        case Result::What::nextReads:
            reading.tokens[c.field + 1] = c.result.value;
            break;
        case Result::What::fails:
            reading.failsAt = c.field;
            break;
        case Result::What::nextFails:
            reading.failsAt = c.field + 1;
            break;
        case Result::What::readsThenNextFails:
            reading.tokens[c.field] = c.result.value;
            reading.failsAt = c.field + 1;
            break;
        case Result::What::records:
            break;
        }
        // The clean file is the reference: what is not named above reads as its own token.
        const std::int64_t count = expectedLoad(cleanFile(c.file), reading, 0).count;
        expected = expectedLoad(cleanFile(c.file), reading, count > runsOn ? stopAfter - 1 : runsOn);
    }
    expectLoad(c.file, text, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, TokenInField, ::testing::ValuesIn(tokenCases));

// ---- The bundled files cut at every byte ----

std::string bundled(const char* name) {
    std::ifstream file(std::string(PARTSPRITE_ASSETS) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The reads of `file` cut after `size` bytes: every field before the cut is read; a number cut
// inside its digits is read as the digits left, a name cut inside as the characters left; the
// next read meets the end and fails.
Reading cutAfter(const DataFile& file, std::size_t size) {
    Reading reading;
    for (std::size_t i = 0; i < file.fields.size(); ++i) {
        const Field& field = file.fields[i];
        if (field.start >= size) {
            reading.failsAt = i;
            return reading;
        }
        if (field.end > size) {
            const std::string left = file.text.substr(field.start, size - field.start);
            const bool hasDigit = left.find_first_of("0123456789") != std::string::npos;
            if (field.role == Role::name || hasDigit) {
                reading.tokens[i] = left;
                reading.failsAt = i + 1;
            } else {
                reading.failsAt = i;
            }
            return reading;
        }
        if (field.separatorEnd > size) {
            reading.failsAt = i + 1;
            return reading;
        }
    }
    reading.failsAt = file.fields.size();
    return reading;
}

class BundledFileCut : public ::testing::TestWithParam<FileKind> {};

TEST_P(BundledFileCut, AtEveryByteGivesTheRecordsBeforeTheCutAndPaddingAfterIt) {
    const FileKind kind = GetParam();
    const std::string text = bundled(fileNameOf(kind));
    ASSERT_FALSE(text.empty());
    const DataFile file = describe(kind, text);
    // The field map must be the file, byte for byte, for the cuts to land where they are said to.
    ASSERT_EQ(file.text, text) << "the bundled file is not in the layout the writer produces";

    const Loaded whole = loadText(kind, text, runsOn);
    ASSERT_EQ(whole.count, std::stoll(file.fields[0].token));
    for (std::size_t size = 0; size <= text.size(); ++size) {
        SCOPED_TRACE("cut after " + std::to_string(size) + " bytes, at \"..." +
                     text.substr(size >= 12 ? size - 12 : 0, std::min<std::size_t>(size, 12)) + "|\"");
        const Loaded cutLoad =
            expectLoad(kind, text.substr(0, size), expectedLoad(file, cutAfter(file, size), runsOn));
        // Records that end before the cut are those of the whole file, compared directly.
        for (const Field& field : file.fields) {
            const bool recordEnds =
                field.record >= 0 && (&field == &file.fields.back() || (&field + 1)->record != field.record);
            if (recordEnds && field.separatorEnd <= size) {
                const auto r = static_cast<std::size_t>(field.record);
                ASSERT_LT(r, cutLoad.records.size());
                EXPECT_EQ(cutLoad.records[r], whole.records[r]) << "record " << r;
            }
        }
        if (HasFailure()) {
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bundled, BundledFileCut,
                         ::testing::Values(FileKind::catalogue, FileKind::spriteList),
                         [](const ::testing::TestParamInfo<FileKind>& tested) {
                             return tested.param == FileKind::catalogue ? "Catalogue" : "SpriteList";
                         });

// ---- A count near the top of its range in a short file ----

struct Memory {
    std::int64_t heap = 0;     // bytes in use by the allocator's main arena
    std::int64_t resident = 0; // the process's resident set
};

Memory memoryNow() {
    Memory memory;
#if defined(__GLIBC__)
    memory.heap = static_cast<std::int64_t>(mallinfo2().uordblks);
#endif
    // Read with plain system calls, so that measuring allocates nothing.
    char text[128] = {};
    const int descriptor = ::open("/proc/self/statm", O_RDONLY);
    if (descriptor >= 0) {
        const ssize_t got = ::read(descriptor, text, sizeof text - 1);
        ::close(descriptor);
        if (got > 0) {
            char* next = nullptr;
            std::strtoll(text, &next, 10);
            memory.resident = std::strtoll(next, nullptr, 10) * ::sysconf(_SC_PAGESIZE);
        }
    }
    return memory;
}

// Replaces the pause with one that notes the memory at every pause, and ends the load at pause
// `most`. No real time passes: what is measured is the memory per record, and a pause that slept
// would only make the load take longer.
class SampledPause {
public:
    explicit SampledPause(std::size_t most) {
        samples.clear();
        // Reserved up front, so that keeping a sample allocates nothing during the load.
        samples.reserve(most);
        limit = most;
    }
    SampledPause(const SampledPause&) = delete;
    SampledPause& operator=(const SampledPause&) = delete;

    const std::vector<Memory>& atEachPause() const { return samples; }

private:
    static void take(std::uint32_t) {
        samples.push_back(memoryNow());
        if (samples.size() == limit) {
            throw LoadStopped{};
        }
    }

    static inline std::vector<Memory> samples;
    static inline std::size_t limit = 0;
    ScopedSleepHandler switched{take};
};

struct EndlessCase {
    const char* name;
    FileKind kind;
    const char* content;
    std::size_t nodeSize;
};

void PrintTo(const EndlessCase& c, std::ostream* out) {
    *out << c.name;
}

class EndlessCount : public ::testing::TestWithParam<EndlessCase> {};

TEST_P(EndlessCount, MakesOneRecordPerPauseAndGrowsByNoMoreThanOneNodeEach) {
    const EndlessCase& c = GetParam();
    FixtureFolder folder;
    const std::string fileName = folder.write(fileNameOf(c.kind), c.content);
    std::vector<Memory> samples;
    std::int32_t made = 0;
    bool stopped = false;
    Memory before;
    Memory after;
    {
        // As many pauses as 3 s of 2 ms pauses gave, when the pause slept.
        SampledPause pause(1400);
        before = memoryNow();
        {
            SpritePartList catalogue;
            SpriteList list;
            try {
                if (c.kind == FileKind::catalogue) {
                    catalogue.load(fileName.c_str());
                } else {
                    list.load(fileName.c_str());
                }
            } catch (const LoadStopped&) {
                stopped = true;
            }
            made = c.kind == FileKind::catalogue ? catalogue.count() : list.count();
        }
        after = memoryNow();
        samples = pause.atEachPause();
    }
    // Ended at the last pause, not by the load itself.
    ASSERT_TRUE(stopped);
    const auto pauses = static_cast<std::int64_t>(samples.size());
    ASSERT_EQ(pauses, 1400);
    // The pause comes before each record, so the one that ended the load made none.
    EXPECT_EQ(made, pauses - 1);

    // From the tenth pause on, past the first record's start-up; between two pauses one node is made.
    const Memory& first = samples[9];
    const Memory& last = samples.back();
    const std::int64_t nodes = pauses - 10;
    const auto perNode = static_cast<std::int64_t>(c.nodeSize);
    // One node's share of the memory: its size, and of its allocation the allocator's header and
    // rounding. The catalogue takes memory a block of nodes at a time, so between two samples it
    // may lag behind the nodes made, or run ahead of them, by one block; the sprite list takes it
    // node by node.
    const std::int64_t perNodeBound = perNode + 32;
    const auto block =
        c.kind == FileKind::catalogue ? static_cast<std::int64_t>(SpritePartList::nodesPerBlock) : 1;
    RecordProperty("pauses", static_cast<int>(pauses));
    RecordProperty("heapBytesPerPause", static_cast<int>((last.heap - first.heap) / nodes));
#if !defined(PARTSPRITE_TEST_SANITIZED) && defined(__GLIBC__)
    EXPECT_GE(last.heap - first.heap, (nodes - block) * perNode) << "the measure does not see the nodes";
    EXPECT_LE(last.heap - first.heap, (nodes + block) * perNodeBound);
    // Pages of code and stack touched for the first time give the resident set some slack.
    EXPECT_LE(last.resident - first.resident, (nodes + block) * perNodeBound + 256 * 1024);
    // The list gave every node back; the allocator's per-thread cache still counts a few blocks of
    // each size as in use after they are freed.
    EXPECT_LE(after.heap, before.heap + 8 * perNodeBound + 4096);
#else
    // The sanitizer's allocator keeps red zones and freed blocks; only a gross growth shows.
    EXPECT_LE(last.resident - first.resident, (nodes + block) * perNodeBound * 4 + 4 * 1024 * 1024);
    (void)before;
    (void)after;
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Counts, EndlessCount,
    ::testing::Values(EndlessCase{"CatalogueCountOfTheLargestSigned", FileKind::catalogue,
                                  "2147483647,\nhead\n1,3,0,0,32,32,\n", sizeof(SpritePartNode)},
                      EndlessCase{"SpriteListCountOfTheLargestUnsigned", FileKind::spriteList,
                                  "4294967295,\n1,0,32,32,1,1,0,0,\n", sizeof(SpriteNode)}),
    [](const ::testing::TestParamInfo<EndlessCase>& tested) { return tested.param.name; });

// ---- A load that an observer ends inside a record ----

// Ends the load at its read number `stopAt` (0 for the count).
class StopAtRead : public ReadObserver {
public:
    explicit StopAtRead(int stopAt) : left(stopAt) {}
    void tokenRead(const TokenRead&) override {
        if (left-- == 0) {
            throw LoadStopped{};
        }
    }

private:
    int left;
};

TEST(StoppedLoad, KeepsTheRecordsBeforeTheStopAndLeaksNothingOfTheRecordItStoppedIn) {
    // Names too long to sit inside the string itself, so that a part left half made holds memory.
    const std::string name(40, 'n');
    const std::string text =
        "3,\n" + name + "\n1,3,0,0,32,32,\n" + name + "\n2,3,0,0,32,32,\n" + name + "\n3,3,0,0,32,32,\n";
    struct Case {
        const char* where;
        int stopAt; // reads: the count and its comma, then 13 for each part
        std::int32_t kept;
    };
    const Case cases[] = {
        {"at the count", 0, 0},
        {"at the first name", 2, 0},
        {"just after the second name", 16, 1},
        {"at the second part's last comma", 27, 1},
        {"at the third part's id", 29, 2},
    };
    const PauseBudget noPauses(1 << 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const auto loadOnce = [&] {
            SpritePartList catalogue;
            RecordReader reader = RecordReader::fromText(text);
            StopAtRead observer(c.stopAt);
            ObservedReader observed(reader, observer);
            bool stopped = false;
            try {
                catalogue.load(observed);
            } catch (const LoadStopped&) {
                stopped = true;
            }
            EXPECT_TRUE(stopped);
            return catalogue.count();
        };
        EXPECT_EQ(loadOnce(), c.kept);
        // A leak of one name per load shows as some 40 kB over a thousand loads.
        const Memory before = memoryNow();
        for (int i = 0; i < 1000; ++i) {
            loadOnce();
        }
        const Memory after = memoryNow();
#if !defined(PARTSPRITE_TEST_SANITIZED) && defined(__GLIBC__)
        EXPECT_LE(after.heap - before.heap, 4096);
#else
        // The sanitizer's leak check at exit sees what is lost.
        (void)before;
        (void)after;
#endif
    }
}

} // namespace
} // namespace partsprite
