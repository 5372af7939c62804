#pragma once

#include <allegro.h>

#include <ostream>
#include <string>
#include <vector>

namespace partsprite::test {

/// While alive, the library's `font` records every text drawn with it (and still draws it), so a
/// test can count texts that land on top of each other, which pixels alone cannot tell apart.
/// One recorder at a time.
class TextRecorder {
public:
    struct Text {
        std::string text;
        int x = 0;
        int y = 0;
        BITMAP* target = nullptr;
        bool operator==(const Text&) const = default;
    };

    TextRecorder();
    ~TextRecorder();
    TextRecorder(const TextRecorder&) = delete;
    TextRecorder& operator=(const TextRecorder&) = delete;

    const std::vector<Text>& texts() const;
    /// How many of the recorded texts begin with `prefix`.
    int count(const std::string& prefix) const;
    void clear();
};

void PrintTo(const TextRecorder::Text& text, std::ostream* out);

} // namespace partsprite::test
