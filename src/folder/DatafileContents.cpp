#include "folder/DatafileContents.h"

#include "app/DatafileWalk.h"
#include "data/HeldSignals.h"
#include "data/StagedFile.h"
#include "data/WriteOnlyPackfile.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <system_error>
#include <thread>

namespace partsprite {

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::size_t readPiece = 64 * 1024;
constexpr int storedDepth = 24;

void putLong(Bytes& to, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        to.push_back(static_cast<unsigned char>((value >> shift) & 0xFFu));
    }
}

void putWord(Bytes& to, int value) {
    to.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
    to.push_back(static_cast<unsigned char>(value & 0xFF));
}

std::uint32_t longAt(const Bytes& from, std::size_t at) {
    return (std::uint32_t{from[at]} << 24) | (std::uint32_t{from[at + 1]} << 16) |
           (std::uint32_t{from[at + 2]} << 8) | std::uint32_t{from[at + 3]};
}

void putProperty(Bytes& to, std::uint32_t type, const std::string& value) {
    putLong(to, DAT_PROPERTY);
    putLong(to, type);
    putLong(to, static_cast<std::uint32_t>(value.size()));
    to.insert(to.end(), value.begin(), value.end());
}

// Reads what is left of `file`, piece by piece.
bool readRest(PACKFILE* file, Bytes& into) {
    for (;;) {
        const std::size_t at = into.size();
        into.resize(at + readPiece);
        const long got = pack_fread(into.data() + at, static_cast<long>(readPiece), file);
        into.resize(at + static_cast<std::size_t>(std::max(got, 0L)));
        if (got < static_cast<long>(readPiece)) {
            return pack_ferror(file) == 0;
        }
    }
}

struct PackfileCloser {
    void operator()(PACKFILE* file) const { pack_fclose(file); }
};
using OwnedPackfile = std::unique_ptr<PACKFILE, PackfileCloser>;

struct PackStateDeleter {
    void operator()(LZSS_PACK_DATA* state) const { free_lzss_pack_data(state); }
};

// Packs `pieces`, one after another, as one stream with the library's LZSS packer, as it packs an
// object or a whole file. The packer carries its state from one piece to the next, so the stream
// is the one that packing the pieces joined would give, without the copy that joins them.
bool packInto(PACKFILE* file, std::span<const std::span<const unsigned char>> pieces) {
    const std::unique_ptr<LZSS_PACK_DATA, PackStateDeleter> state(create_lzss_pack_data());
    if (state == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::span<const unsigned char> piece = pieces[i];
        if (piece.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            return false;
        }
        // The packer only reads what it is given; its signature predates const.
        auto* bytes = const_cast<unsigned char*>(piece.data());
        if (lzss_write(file, state.get(), static_cast<int>(piece.size()), bytes,
                       i + 1 == pieces.size() ? 1 : 0) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

bool DatafileContents::read(const std::string& fileName, std::string& error) {
    std::uint32_t signature = 0;
    {
        const OwnedPackfile raw(pack_fopen(fileName.c_str(), F_READ));
        if (raw == nullptr) {
            error = DatafileWalk::problem(fileName.c_str());
            return false;
        }
        signature = static_cast<std::uint32_t>(pack_mgetl(raw.get()));
    }
    if (signature != F_PACK_MAGIC && signature != F_NOPACK_MAGIC) {
        error = "not an Allegro datafile";
        return false;
    }
    // The packed mode unpacks a file packed as a whole and passes a plain one through; the walk
    // then goes over what it gave, since the reading below takes every stored size on trust.
    // (The walk's own reading of the file would unpack it a second time.)
    const OwnedPackfile file(pack_fopen(fileName.c_str(), F_READ_PACKED));
    Bytes data;
    if (file == nullptr || !readRest(file.get(), data)) {
        error = "reading it failed";
        return false;
    }
    error = DatafileWalk::problemInContents(data);
    if (!error.empty()) {
        return false;
    }
    entries.clear();
    bool anyPacked = false;
    const std::uint32_t count = longAt(data, 4);
    std::size_t at = 8;
    // The walk has found every size in bounds, so the headers are read without checks of their own.
    for (std::uint32_t i = 0; i < count; ++i) {
        DatafileEntry entry;
        const std::size_t start = at;
        while (longAt(data, at) == DAT_PROPERTY) {
            const std::uint32_t property = longAt(data, at + 4);
            const std::uint32_t size = longAt(data, at + 8);
            if (property == DAT_ID('N', 'A', 'M', 'E')) {
                entry.name.assign(data.begin() + static_cast<std::ptrdiff_t>(at + 12),
                                  data.begin() + static_cast<std::ptrdiff_t>(at + 12 + size));
            }
            at += 12 + size;
        }
        entry.type = longAt(data, at);
        const std::uint32_t stored = longAt(data, at + 4);
        entry.packed = static_cast<std::int32_t>(longAt(data, at + 8)) < 0;
        anyPacked = anyPacked || entry.packed;
        at += 12 + stored;
        entry.stored.assign(data.begin() + static_cast<std::ptrdiff_t>(start),
                            data.begin() + static_cast<std::ptrdiff_t>(at));
        entries.push_back(std::move(entry));
    }
    packing = signature == F_PACK_MAGIC ? DatafilePacking::whole
              : anyPacked               ? DatafilePacking::perObject
                                        : DatafilePacking::none;
    return true;
}

DatafileEntry DatafileContents::bitmapEntry(BITMAP* picture, const std::string& name,
                                            const std::string& origin, bool pack) {
    Bytes pixels;
    const auto width = static_cast<std::size_t>(picture->w);
    pixels.reserve(6 + width * static_cast<std::size_t>(picture->h) * 3);
    putWord(pixels, storedDepth);
    putWord(pixels, picture->w);
    putWord(pixels, picture->h);
    // A line at a time: looked up for every pixel, as _getpixel24 does, and appended a byte at a
    // time, a large picture took longer here than it took to decode.
    for (int y = 0; y < picture->h; ++y) {
        const std::size_t at = pixels.size();
        pixels.resize(at + width * 3);
        unsigned char* out = pixels.data() + at;
        bmp_select(picture);
        const uintptr_t line = bmp_read_line(picture, y);
        for (std::size_t x = 0; x < width; ++x, out += 3) {
            const int c = bmp_read24(line + x * 3);
            out[0] = static_cast<unsigned char>(getr24(c));
            out[1] = static_cast<unsigned char>(getg24(c));
            out[2] = static_cast<unsigned char>(getb24(c));
        }
        bmp_unwrite_line(picture);
    }
    DatafileEntry entry;
    entry.type = DAT_BITMAP;
    entry.name = name;
    entry.packed = pack;
    putProperty(entry.stored, DAT_ID('N', 'A', 'M', 'E'), name);
    putProperty(entry.stored, DAT_ID('O', 'R', 'I', 'G'), origin);
    putLong(entry.stored, DAT_BITMAP);
    Bytes packed;
    if (pack) {
        PACKFILE* memory = writeOnlyPackfile(packed);
        // Packing into memory fails only where memory runs out, which throws on its own.
        const std::span<const unsigned char> whole(pixels);
        const bool done = memory != nullptr && packInto(memory, {&whole, 1});
        if (memory != nullptr) {
            pack_fclose(memory);
        }
        if (!done) {
            throw std::bad_alloc();
        }
    }
    const Bytes& data = pack ? packed : pixels;
    putLong(entry.stored, static_cast<std::uint32_t>(data.size()));
    // A packed entry gives its unpacked size negated.
    const auto unpacked = static_cast<std::int64_t>(pixels.size());
    putLong(entry.stored, static_cast<std::uint32_t>(pack ? -unpacked : unpacked));
    entry.stored.insert(entry.stored.end(), data.begin(), data.end());
    return entry;
}

std::vector<unsigned char> DatafileContents::contents() const {
    std::size_t size = 8;
    for (const DatafileEntry& entry : entries) {
        size += entry.stored.size();
    }
    Bytes all;
    all.reserve(size);
    putLong(all, DAT_MAGIC);
    putLong(all, static_cast<std::uint32_t>(entries.size()));
    for (const DatafileEntry& entry : entries) {
        all.insert(all.end(), entry.stored.begin(), entry.stored.end());
    }
    return all;
}

bool DatafileContents::writeTo(StagedFile& staged) const {
    // The contents go out entry by entry from where they are kept, in the order contents() joins
    // them: joined first, a large picture was copied once more only to be packed.
    Bytes header;
    putLong(header, DAT_MAGIC);
    putLong(header, static_cast<std::uint32_t>(entries.size()));
    std::vector<std::span<const unsigned char>> pieces{header};
    for (const DatafileEntry& entry : entries) {
        pieces.emplace_back(entry.stored);
    }
    PACKFILE* file = writeOnlyPackfile(staged);
    if (file == nullptr) {
        staged.fail("the library could not open a packfile on it");
        return false;
    }
    bool written = false;
    if (packing == DatafilePacking::whole) {
        written = pack_mputl(static_cast<std::int32_t>(F_PACK_MAGIC), file) != EOF && packInto(file, pieces);
    } else {
        written = pack_mputl(static_cast<std::int32_t>(F_NOPACK_MAGIC), file) != EOF &&
                  std::all_of(pieces.begin(), pieces.end(), [file](std::span<const unsigned char> piece) {
                      const auto size = static_cast<long>(piece.size());
                      return pack_fwrite(piece.data(), size, file) == size;
                  });
    }
    pack_fclose(file);
    if (!written && staged.ok()) {
        staged.fail("the library's packfile routines could not write it");
    }
    return staged.ok();
}

std::string DatafileContents::readBackProblem(const std::string& fileName,
                                              const std::function<void()>& meanwhile) {
    // The library's reader runs in a child, which dies in our place if it crashes, while the walk
    // goes over the same file here: a large file is read twice in the time of once.
    // Interruptions wait across the fork until the child has its own actions for them, as ours
    // would remove the parent's staged files from the child.
    std::optional<HeldSignals> held(std::in_place);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // Ends with its parent, however that ends: it shares the parent's claims on its staged
        // files and its folder's lock, which would otherwise outlive a killed parent.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
            _exit(1);
        }
        // The library's crash handlers would shut down an X connection the child shares.
        for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
            std::signal(signal, SIG_DFL);
        }
        // The staged files are the parent's to remove: an interruption only ends the reader (one
        // the user had ignored stays ignored).
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction action {};
            if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) {
                std::signal(signal, SIG_DFL);
            }
        }
        const sigset_t interruptions = HeldSignals::interruptions();
        pthread_sigmask(SIG_UNBLOCK, &interruptions, nullptr);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        DATAFILE* data = load_datafile(fileName.c_str());
        _exit(data != nullptr ? 0 : 1);
    }
    held.reset();
    std::string walked;
    std::exception_ptr thrown;
    {
        // Begun only after the fork, so that the child is copied from a process of one thread, and
        // joined before anything is judged.
        const auto run = [&meanwhile, &thrown] {
            try {
                meanwhile();
            } catch (...) {
                thrown = std::current_exception();
            }
        };
        std::jthread beside;
        if (meanwhile) {
            try {
                beside = std::jthread(run);
            } catch (const std::system_error&) {
                // No thread to be had: the work is done first, as it would be without one.
                run();
            }
        }
        walked = DatafileWalk::problem(fileName.c_str());
    }
    if (thrown) {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        std::rethrow_exception(thrown);
    }
    if (child < 0) {
        return walked.empty() ? "no process could be started to read it back" : walked;
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pid_t done = 0;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (done != child) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return walked.empty() ? "reading it back did not end within 60 s" : walked;
    }
    if (!walked.empty()) {
        return walked;
    }
    if (WIFSIGNALED(status)) {
        return "the library's reader crashed on it";
    }
    return WEXITSTATUS(status) == 0 ? std::string() : "the library's reader refused it";
}

} // namespace partsprite
