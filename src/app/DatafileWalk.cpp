#include "app/DatafileWalk.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace partsprite {

namespace {

using Bytes = std::span<const unsigned char>;

// Datafiles nest only as deep as their authors nest them; a stored structure deeper than this
// is damage, and walking it would only use up the stack.
constexpr int deepestNesting = 64;
constexpr std::size_t readPiece = 64 * 1024;

// The datafile's numbers are big-endian; false when fewer than four bytes are left.
bool takeLong(Bytes& from, std::uint32_t& value) {
    if (from.size() < 4) {
        return false;
    }
    value = (std::uint32_t{from[0]} << 24) | (std::uint32_t{from[1]} << 16) | (std::uint32_t{from[2]} << 8) |
            std::uint32_t{from[3]};
    from = from.subspan(4);
    return true;
}

int wordAt(Bytes from, std::size_t at) {
    return (from[at] << 8) | from[at + 1];
}

// An object's type as the dat tool shows it ("BMP", "FILE"), or its number when it is not text.
std::string typeName(std::uint32_t type) {
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<char>((type >> shift) & 0xFFu);
        if (c < ' ' || c > '~') {
            return "type " + std::to_string(type);
        }
        name += c;
    }
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

std::string bytes(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// The library unpacks only from a PACKFILE, so a packed object's bytes, already in memory, are
// handed to it through a packfile of our own that reads from them.
struct MemorySource {
    Bytes bytes;
    std::size_t at = 0;
};

int memoryClose(void*) {
    return 0;
}
int memoryGetc(void* source) {
    auto* s = static_cast<MemorySource*>(source);
    return s->at < s->bytes.size() ? s->bytes[s->at++] : EOF;
}
int memoryUngetc(int c, void* source) {
    auto* s = static_cast<MemorySource*>(source);
    if (s->at == 0) {
        return EOF;
    }
    --s->at;
    return c;
}
long memoryRead(void* target, long count, void* source) {
    auto* s = static_cast<MemorySource*>(source);
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0L)), s->bytes.size() - s->at);
    std::copy_n(s->bytes.begin() + static_cast<std::ptrdiff_t>(s->at), n,
                static_cast<unsigned char*>(target));
    s->at += n;
    return static_cast<long>(n);
}
int memoryPutc(int, void*) {
    return EOF;
}
long memoryWrite(const void*, long, void*) {
    return 0;
}
int memorySeek(void* source, int offset) {
    auto* s = static_cast<MemorySource*>(source);
    if (offset < 0 || static_cast<std::size_t>(offset) > s->bytes.size() - s->at) {
        return -1;
    }
    s->at += static_cast<std::size_t>(offset);
    return 0;
}
int memoryEof(void* source) {
    auto* s = static_cast<MemorySource*>(source);
    return s->at >= s->bytes.size() ? 1 : 0;
}
int memoryError(void*) {
    return 0;
}

PACKFILE_VTABLE memoryTable = {memoryClose, memoryGetc, memoryUngetc, memoryRead, memoryPutc,
                               memoryWrite, memorySeek, memoryEof,    memoryError};

// The library's unpacker clears its 4096-byte window except for the last 18 bytes, the ones a
// stream writes first. A damaged stream that copies from there before writing them unpacks to
// whatever that memory held, a different verdict from run to run. So every stream is handed to
// it behind 4096 zero bytes as literals (512 flag bytes each followed by eight literals): they
// clear the whole window and leave the unpacker where a new one starts, and are dropped. A
// stream that packing made never reads those bytes unwritten, so it unpacks as before.
constexpr std::size_t windowSize = 4096;
constexpr std::size_t literalsPerFlag = 8;

std::vector<unsigned char> clearingPreamble() {
    std::vector<unsigned char> preamble;
    for (std::size_t i = 0; i < windowSize / literalsPerFlag; ++i) {
        preamble.push_back(0xFF);
        preamble.insert(preamble.end(), literalsPerFlag, 0);
    }
    return preamble;
}

// Unpacks `packed` with the library's LZSS reader into at most `expected` bytes. The output grows
// piece by piece as the data really unpacks, so a damaged size cannot ask for gigabytes at once.
std::vector<unsigned char> unpack(Bytes packed, std::uint64_t expected) {
    static const std::vector<unsigned char> preamble = clearingPreamble();
    std::vector<unsigned char> stream = preamble;
    stream.insert(stream.end(), packed.begin(), packed.end());
    std::vector<unsigned char> out;
    MemorySource source{stream};
    PACKFILE* file = pack_fopen_vtable(&memoryTable, &source);
    LZSS_UNPACK_DATA* state = create_lzss_unpack_data();
    std::vector<unsigned char> cleared(windowSize);
    if (file != nullptr && state != nullptr &&
        lzss_read(file, state, static_cast<int>(windowSize), cleared.data()) ==
            static_cast<int>(windowSize)) {
        while (out.size() < expected) {
            const std::size_t at = out.size();
            const auto piece = static_cast<int>(std::min<std::uint64_t>(expected - at, readPiece));
            out.resize(at + static_cast<std::size_t>(piece));
            const int got = lzss_read(file, state, piece, out.data() + at);
            out.resize(at + static_cast<std::size_t>(std::max(got, 0)));
            if (got < piece) {
                break;
            }
        }
    }
    if (state != nullptr) {
        free_lzss_unpack_data(state);
    }
    if (file != nullptr) {
        pack_fclose(file);
    }
    return out;
}

class Walk {
public:
    // Walks `count` objects from the front of `list`, naming them after `prefix`.
    std::string objects(Bytes& list, std::uint32_t storedCount, const std::string& prefix, int depth) {
        const auto count = static_cast<std::int32_t>(storedCount);
        if (count < 0) {
            return "damaged: it gives " + std::to_string(count) + " as its number of entries";
        }
        for (std::int32_t i = 0; i < count; ++i) {
            const std::string entry = "entry " + prefix + std::to_string(i);
            if (list.empty()) {
                return "cut short: it ends before " + entry + " of " + std::to_string(count);
            }
            std::string problem = object(list, entry, depth);
            if (!problem.empty()) {
                return problem;
            }
        }
        return {};
    }

private:
    std::string object(Bytes& list, const std::string& entry, int depth) {
        const std::string inHeader = "cut short: it ends inside the header of " + entry;
        std::uint32_t type = 0;
        for (;;) {
            if (!takeLong(list, type)) {
                return inHeader;
            }
            if (type != DAT_PROPERTY) {
                break;
            }
            std::uint32_t propertyType = 0;
            std::uint32_t size = 0;
            if (!takeLong(list, propertyType) || !takeLong(list, size) || size > list.size()) {
                return "cut short: it ends inside a property of " + entry;
            }
            list = list.subspan(size);
        }
        std::uint32_t stored = 0;
        std::uint32_t unpackedField = 0;
        if (!takeLong(list, stored) || !takeLong(list, unpackedField)) {
            return inHeader;
        }
        const std::string named = entry + " (" + typeName(type) + ")";
        if (stored > list.size()) {
            return "cut short: it ends inside " + named + ", after " + std::to_string(list.size()) +
                   " of its " + bytes(stored);
        }
        const Bytes raw = list.first(stored);
        list = list.subspan(stored);
        const auto unpackedSize = static_cast<std::int32_t>(unpackedField);
        if (unpackedSize >= 0) {
            if (unpackedField != stored) {
                return "damaged: " + named + " gives two sizes that disagree (" + bytes(stored) +
                       " stored, " + bytes(unpackedField) + " in all)";
            }
            return contents(type, raw, named, entry, depth);
        }
        const auto expected = static_cast<std::uint64_t>(-static_cast<std::int64_t>(unpackedSize));
        const std::vector<unsigned char> unpacked = unpack(raw, expected);
        if (unpacked.size() < expected) {
            return "damaged: the packed data of " + named + " unpacks to " + std::to_string(unpacked.size()) +
                   " of its " + bytes(expected);
        }
        return contents(type, unpacked, named, entry, depth);
    }

    std::string contents(std::uint32_t type, Bytes data, const std::string& named, const std::string& entry,
                         int depth) {
        if (type == DAT_FILE) {
            if (depth >= deepestNesting) {
                return "damaged: " + named + " nests datafiles more than " + std::to_string(deepestNesting) +
                       " deep";
            }
            std::uint32_t count = 0;
            if (!takeLong(data, count)) {
                return "damaged: " + named + " is too short to hold its number of entries";
            }
            // Nested entries are named as paths, 3.0 being the first entry of entry 3.
            return objects(data, count, entry.substr(entry.find(' ') + 1) + ".", depth + 1);
        }
        if (type == DAT_BITMAP || type == DAT_C_SPRITE || type == DAT_XC_SPRITE || type == DAT_RLE_SPRITE) {
            return picture(type, data, named);
        }
        return {};
    }

    // A picture's pixels are read by its stored size, not by its object's size, so a picture
    // whose object is shorter than its pixels would be read on into what follows.
    static std::string picture(std::uint32_t type, Bytes data, const std::string& named) {
        const std::size_t headerSize = type == DAT_RLE_SPRITE ? 10 : 6;
        if (data.size() < headerSize) {
            return "damaged: " + named + " is too short to hold its picture's size";
        }
        const auto bits = static_cast<std::int16_t>(wordAt(data, 0));
        const int width = wordAt(data, 2);
        const int height = wordAt(data, 4);
        // 15 and 16 bits are stored as 5.6.5, 24 and 32 as 8.8.8; only -32 keeps its alpha.
        int bytesPerPixel = 0;
        switch (bits) {
        case 8:
            bytesPerPixel = 1;
            break;
        case 15:
        case 16:
            bytesPerPixel = 2;
            break;
        case 24:
        case 32:
            bytesPerPixel = 3;
            break;
        case -32:
            bytesPerPixel = 4;
            break;
        default:
            return "damaged: " + named + " gives " + std::to_string(bits) + " bits per pixel";
        }
        std::uint64_t needed = std::uint64_t{static_cast<unsigned>(width)} * static_cast<unsigned>(height) *
                               static_cast<unsigned>(bytesPerPixel);
        if (type == DAT_RLE_SPRITE) {
            Bytes size = data.subspan(6);
            std::uint32_t packedSize = 0;
            takeLong(size, packedSize);
            needed = packedSize;
            // The stored size is what the sprite takes in memory. At 24 and 32 bits that is four
            // bytes for every run length and every pixel, while the file keeps a pixel in three,
            // so the file holds between three quarters of it and all of it.
            if (bits == 24 || bits == 32) {
                needed = needed / 4 * 3;
            }
        }
        const std::uint64_t held = data.size() - headerSize;
        if (held < needed) {
            return "damaged: " + named + " is " + std::to_string(width) + "x" + std::to_string(height) +
                   " at " + std::to_string(bits) + " bits per pixel but holds " + std::to_string(held) +
                   " of the " + bytes(needed) + " of its pixels";
        }
        if (type == DAT_RLE_SPRITE) {
            Bytes size = data.subspan(6);
            std::uint32_t storedSize = 0;
            takeLong(size, storedSize);
            return runs(bits, width, height, storedSize, data.subspan(headerSize), named);
        }
        return {};
    }

    // The library's reader copies a run-length sprite's runs into a block of its stored size
    // and then draws them, row by row, to convert them to the screen's depth; neither looks at
    // where a run ends. So every run is followed here as they follow it: a count that goes past
    // its row, or runs that go past the block or past the object, are refused.
    static std::string runs(int bits, int width, int height, std::uint64_t storedSize, Bytes data,
                            const std::string& named) {
        const RunLayout layout = RunLayout::of(bits);
        std::uint64_t inMemory = 0;
        std::size_t at = 0;
        const auto pastPixels = [&] {
            return "damaged: " + named + " runs past its " + std::to_string(width) + "x" +
                   std::to_string(height) + " pixels";
        };
        const auto pastData = [&](std::size_t more) -> std::string {
            if (at + more > data.size()) {
                return "damaged: " + named + " runs past the " + bytes(data.size()) + " it holds";
            }
            if (inMemory > storedSize) {
                return "damaged: " + named + " runs past its stored size of " + bytes(storedSize);
            }
            return {};
        };
        for (int row = 0; row < height; ++row) {
            std::int64_t x = 0;
            for (;;) {
                inMemory += layout.countBytes;
                if (std::string problem = pastData(layout.countBytes); !problem.empty()) {
                    return problem;
                }
                const std::int64_t count = layout.count(data.subspan(at));
                at += layout.countBytes;
                if (count == layout.endOfRow) {
                    break;
                }
                x += count < 0 ? -count : count;
                if (x > width) {
                    return pastPixels();
                }
                if (count > 0) {
                    const auto pixels = static_cast<std::uint64_t>(count);
                    inMemory += pixels * layout.pixelBytesInMemory;
                    if (std::string problem = pastData(static_cast<std::size_t>(pixels * layout.pixelBytes));
                        !problem.empty()) {
                        return problem;
                    }
                    at += static_cast<std::size_t>(pixels * layout.pixelBytes);
                }
            }
        }
        return {};
    }

    // How a depth stores its runs in the file: signed little-endian counts (negative ones skip
    // masked pixels) with a row's end marked by the mask colour, which at 15 bits the file writes
    // as 16 bits' mask.
    struct RunLayout {
        std::size_t countBytes = 1;
        std::size_t pixelBytes = 1;
        std::size_t pixelBytesInMemory = 1;
        std::int64_t endOfRow = 0;

        static RunLayout of(int bits) {
            switch (bits) {
            case 8:
                return {1, 1, 1, 0};
            case 15:
            case 16:
                return {2, 2, 2, static_cast<std::int16_t>(MASK_COLOR_16)};
            case -32:
                return {4, 4, 4, MASK_COLOR_32};
            default:
                return {4, 3, 4, MASK_COLOR_24};
            }
        }

        std::int64_t count(Bytes from) const {
            std::uint32_t value = 0;
            for (std::size_t i = countBytes; i-- > 0;) {
                value = (value << 8) | from[i];
            }
            if (countBytes == 1) {
                return static_cast<std::int8_t>(value);
            }
            if (countBytes == 2) {
                return static_cast<std::int16_t>(value);
            }
            return static_cast<std::int32_t>(value);
        }
    };
};

} // namespace

std::string DatafileWalk::problemInContents(std::span<const unsigned char> contents) {
    Bytes rest = contents;
    std::uint32_t magic = 0;
    if (!takeLong(rest, magic)) {
        return "cut short: it ends inside its header";
    }
    if (magic != DAT_MAGIC) {
        return "not an Allegro datafile";
    }
    std::uint32_t count = 0;
    if (!takeLong(rest, count)) {
        return "cut short: it ends before its number of entries";
    }
    return Walk().objects(rest, count, "", 0);
}

std::string DatafileWalk::problem(const char* fileName) {
    // Read as it is stored and unpacked here, as the objects are: the library's own reading of a
    // file packed as a whole would unpack it without the cleared window.
    PACKFILE* file = pack_fopen(fileName, F_READ);
    if (file == nullptr) {
        return "not an Allegro datafile";
    }
    std::vector<unsigned char> stored;
    for (;;) {
        const std::size_t at = stored.size();
        stored.resize(at + readPiece);
        const long got = pack_fread(stored.data() + at, static_cast<long>(readPiece), file);
        stored.resize(at + static_cast<std::size_t>(std::max(got, 0L)));
        if (got < static_cast<long>(readPiece)) {
            break;
        }
    }
    const bool failed = pack_ferror(file) != 0;
    pack_fclose(file);
    if (failed) {
        return "reading it failed";
    }
    return problemInStored(stored);
}

std::string DatafileWalk::problemInStored(std::span<const unsigned char> stored) {
    Bytes rest = stored;
    std::uint32_t signature = 0;
    if (!takeLong(rest, signature) || (signature != F_PACK_MAGIC && signature != F_NOPACK_MAGIC)) {
        return "not an Allegro datafile";
    }
    if (signature == F_NOPACK_MAGIC) {
        return problemInContents(rest);
    }
    return problemInContents(unpack(rest, std::numeric_limits<std::uint64_t>::max()));
}

} // namespace partsprite
