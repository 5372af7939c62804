/*
 * Builds Allegro packfiles over a custom operation table whose user pointer is either a byte
 * vector or a StagedFile, so that the library's writers send their output there. Only the putc,
 * write and error entries do any work; the rest are stubs that read nothing and refuse to seek.
 * Each working entry casts the user pointer back to the type its table was opened with, so a table
 * must only ever be paired with that type.
 */
#include "data/WriteOnlyPackfile.h"

#include "data/StagedFile.h"

#include <cstdio>

namespace partsprite {

namespace {

using Bytes = std::vector<unsigned char>;

// The library asks for a whole table of operations; nothing is ever read back or sought in a
// file being written, and closing it leaves its target to its owner.
int closeNothing(void*) {
    return 0;
}
int noGetc(void*) {
    return EOF;
}
int noUngetc(int, void*) {
    return EOF;
}
long noRead(void*, long, void*) {
    return 0;
}
int noSeek(void*, int) {
    return -1;
}
int noEof(void*) {
    return 0;
}

int putcMemory(int c, void* target) {
    static_cast<Bytes*>(target)->push_back(static_cast<unsigned char>(c));
    return c & 0xFF;
}
long writeMemory(const void* bytes, long size, void* target) {
    const auto* from = static_cast<const unsigned char*>(bytes);
    static_cast<Bytes*>(target)->insert(static_cast<Bytes*>(target)->end(), from, from + size);
    return size;
}
int memoryError(void*) {
    return 0;
}
PACKFILE_VTABLE memoryTable = {closeNothing, noGetc, noUngetc, noRead,     putcMemory,
                               writeMemory,  noSeek, noEof,    memoryError};

// A failed staged write yields EOF instead of the byte, the way putc reports a failure.
int putcStaged(int c, void* target) {
    const auto byte = static_cast<unsigned char>(c);
    return static_cast<StagedFile*>(target)->write(&byte, 1) ? byte : EOF;
}
// A failed write reports 0 bytes written, so a writer that compares the count it gets back with
// the count it asked for sees the shortfall.
long writeStaged(const void* bytes, long size, void* target) {
    return static_cast<StagedFile*>(target)->write(bytes, static_cast<std::size_t>(size)) ? size : 0;
}
// Nonzero once the staged file has failed any write, so the library's error check on the packfile
// sees a failure that a writer ignored earlier.
int stagedError(void* target) {
    return static_cast<StagedFile*>(target)->ok() ? 0 : 1;
}
PACKFILE_VTABLE stagedTable = {closeNothing, noGetc, noUngetc, noRead,     putcStaged,
                               writeStaged,  noSeek, noEof,    stagedError};

} // namespace

PACKFILE* writeOnlyPackfile(StagedFile& file) {
    return pack_fopen_vtable(&stagedTable, &file);
}

PACKFILE* writeOnlyPackfile(std::vector<unsigned char>& bytes) {
    return pack_fopen_vtable(&memoryTable, &bytes);
}

} // namespace partsprite
