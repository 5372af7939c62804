#pragma once

#include "platform/BitmapDeleter.h"

#include <allegro.h>

#include <cstdint>
#include <memory>
#include <span>

namespace partsprite {

// Decoders of the picture formats that can be brought into a datafile, each over a whole file in
// memory, giving a 24-bit bitmap (alpha below 128 as the mask colour) or throwing PictureRefusal
// with the reason. Every one checks the size its header claims against PictureCanvas's limits
// before a pixel is read, and refuses a file that ends before its pixels do.
//
// PNG goes through libpng, which is kept for hostile input and has limits of its own. The other
// four are decoded here rather than by the library's loaders: those trust their input (they write
// past their buffers on bad run-length data or colour tables, read any size a header claims, and
// fill what a cut-short file lacks with white or black without a word) and give palettes at 6 bits
// a channel. Running them in a child process, as the datafile's trial load does, would stop the
// crashes but not the silent guesses nor the lost colour precision; formats this small are decoded
// in a few dozen lines each, every read checked by PictureBytes.

/// A PNG of any colour type, bit depth and interlacing; 16-bit channels are scaled to 8 bits.
std::unique_ptr<BITMAP, BitmapDeleter> decodePng(std::span<const std::uint8_t> bytes);
/// A Windows or OS/2 BMP: 1, 4, 8, 16, 24 or 32 bits, uncompressed, RLE4, RLE8 or bit fields;
/// its fourth byte is not taken as alpha, since most writers leave it zero.
std::unique_ptr<BITMAP, BitmapDeleter> decodeBmp(std::span<const std::uint8_t> bytes);
/// A run-length encoded PCX of 8 bits in one plane (with the 256-colour table at its end) or three.
std::unique_ptr<BITMAP, BitmapDeleter> decodePcx(std::span<const std::uint8_t> bytes);
/// A TGA, colour-mapped, true colour or grey, plain or run-length encoded; 32-bit pixels keep alpha
/// when the header says they have it.
std::unique_ptr<BITMAP, BitmapDeleter> decodeTga(std::span<const std::uint8_t> bytes);
/// An IFF ILBM of 1 to 8 planes (extra half-bright included) or PBM, plain or ByteRun1 packed.
std::unique_ptr<BITMAP, BitmapDeleter> decodeLbm(std::span<const std::uint8_t> bytes);

} // namespace partsprite
