#include "platform/ScreenText.h"

namespace partsprite {

void drawWhiteText(BITMAP* target, const char* text, int x, int y) {
    if (target == nullptr) {
        return;
    }
    // textout is the library's deprecated form of exactly this call; _textmode is its background.
    textout_ex(target, font, text, x, y, makecol(255, 255, 255), _textmode);
}

} // namespace partsprite
