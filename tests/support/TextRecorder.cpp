#include "support/TextRecorder.h"

// The font's function table is declared only in the library's internal header; a font that wraps
// the built-in one is the one place every text drawn passes through.
#include <allegro/internal/aintern.h>

namespace partsprite::test {

namespace {

std::vector<TextRecorder::Text> recorded;
FONT* original = nullptr;
FONT_VTABLE recordingTable;
FONT recordingFont;

void recordAndRender(const FONT* f, const char* text, int fg, int bg, BITMAP* bmp, int x, int y) {
    recorded.push_back({text, x, y, bmp});
    (void)f;
    original->vtable->render(original, text, fg, bg, bmp, x, y);
}

} // namespace

TextRecorder::TextRecorder() {
    recorded.clear();
    original = font;
    recordingTable = *original->vtable;
    recordingTable.render = recordAndRender;
    recordingFont = *original;
    recordingFont.vtable = &recordingTable;
    font = &recordingFont;
}

TextRecorder::~TextRecorder() {
    font = original;
}

const std::vector<TextRecorder::Text>& TextRecorder::texts() const {
    return recorded;
}

int TextRecorder::count(const std::string& prefix) const {
    int n = 0;
    for (const Text& t : recorded) {
        n += t.text.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return n;
}

void TextRecorder::clear() {
    recorded.clear();
}

void PrintTo(const TextRecorder::Text& text, std::ostream* out) {
    *out << "\"" << text.text << "\" at (" << text.x << ", " << text.y << ")";
}

} // namespace partsprite::test
