#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace partsprite {

/// The bytes of a picture file, every read checked against their end: a read past it throws
/// PictureRefusal ("the FORMAT ends before its pixels do"), so a decoder never reads what the file
/// does not hold, whatever its header claims.
class PictureBytes {
public:
    /// `format` names the file's kind in the refusal ("BMP"); `bytes` stay the caller's.
    PictureBytes(std::span<const std::uint8_t> bytes, std::string format);

    std::size_t size() const { return bytes.size(); }
    const std::string& format() const { return kind; }
    /// Whether `count` bytes from `at` lie in the file; no overflow for any arguments.
    bool has(std::size_t at, std::size_t count) const {
        return at <= bytes.size() && count <= bytes.size() - at;
    }
    /// Throws the cut-short refusal unless `count` bytes from `at` lie in the file.
    void need(std::size_t at, std::size_t count) const;
    /// The `count` bytes from `at`, checked.
    std::span<const std::uint8_t> range(std::size_t at, std::size_t count) const;

    std::uint8_t u8(std::size_t at) const;
    std::uint16_t le16(std::size_t at) const;
    std::uint32_t le32(std::size_t at) const;
    std::uint16_t be16(std::size_t at) const;
    std::uint32_t be32(std::size_t at) const;
    /// Throws "the FORMAT ends before its pixels do".
    [[noreturn]] void cutShort() const;

private:
    std::span<const std::uint8_t> bytes;
    std::string kind;
};

} // namespace partsprite
