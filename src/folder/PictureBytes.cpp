/*
 * Every read of the picture's bytes first goes through need, which throws the cut-short refusal
 * naming the format when the bytes are not all present. range and the 8-, 16- and 32-bit readers
 * build on this check.
 */
#include "folder/PictureBytes.h"

#include "folder/PictureRefusal.h"

#include <utility>

namespace partsprite {

PictureBytes::PictureBytes(std::span<const std::uint8_t> content, std::string format)
    : bytes(content), kind(std::move(format)) {}

void PictureBytes::cutShort() const {
    throw PictureRefusal("the " + kind + " file ends before its pixels do (cut short?)");
}

void PictureBytes::need(std::size_t at, std::size_t count) const {
    if (!has(at, count)) {
        cutShort();
    }
}

std::span<const std::uint8_t> PictureBytes::range(std::size_t at, std::size_t count) const {
    need(at, count);
    // subspan is reached only after need has checked that the range lies in the span.
    return bytes.subspan(at, count);
}

std::uint8_t PictureBytes::u8(std::size_t at) const {
    need(at, 1);
    return bytes[at];
}

std::uint16_t PictureBytes::le16(std::size_t at) const {
    need(at, 2);
    // Little-endian: the bytes 0x34 0x12 give 0x1234, while be16 on the same bytes gives 0x3412.
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t PictureBytes::le32(std::size_t at) const {
    need(at, 4);
    // Each byte is widened to 32 bits before shifting, so a top byte of 0x80 or more shifted by 24
    // does not go through a signed int.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t PictureBytes::be16(std::size_t at) const {
    need(at, 2);
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

std::uint32_t PictureBytes::be32(std::size_t at) const {
    need(at, 4);
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
}

} // namespace partsprite
