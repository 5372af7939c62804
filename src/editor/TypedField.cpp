#include "editor/TypedField.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

namespace partsprite {

namespace {

// Room for typing beyond what a field shows when it is filled; a field grows to hold any value.
constexpr std::size_t fieldRoom = 64;
constexpr int fieldHeight = 12;

} // namespace

TypedField::TypedField(Action enter, bool leaveApplies)
    : onEnter(std::move(enter)), applyOnLeave(leaveApplies) {
    resize(fieldRoom);
}

std::size_t TypedField::build(std::vector<DIALOG>& into, int x, int y, int w) {
    DIALOG d = PlacedObject::make(proc, x, y, w, fieldHeight, buffer.get());
    d.d1 = static_cast<int>(capacity);
    d.dp3 = this;
    return object.place(into, d);
}

void TypedField::resize(std::size_t characters) {
    // The library's edit object keeps up to d1 characters of up to four bytes each and a zero.
    auto larger = std::make_unique<char[]>((characters + 1) * 4);
    if (buffer) {
        std::strcpy(larger.get(), buffer.get());
    }
    buffer = std::move(larger);
    capacity = characters;
}

bool TypedField::put(const std::string& value) {
    DIALOG& d = object.get();
    const std::string typed = buffer.get();
    const bool kept = typed == shown || typed == value;
    if (value.size() + fieldRoom / 2 > capacity) {
        resize(value.size() + fieldRoom);
        d.dp = buffer.get();
        d.d1 = static_cast<int>(capacity);
    }
    std::memcpy(buffer.get(), value.c_str(), value.size() + 1);
    shown = value;
    d.d2 = static_cast<int>(value.size());
    d.flags |= D_DIRTY;
    return kept;
}

std::optional<std::int64_t> TypedField::wholeNumber(const char* text) {
    std::string_view view(text);
    while (!view.empty() && view.front() == ' ') {
        view.remove_prefix(1);
    }
    while (!view.empty() && view.back() == ' ') {
        view.remove_suffix(1);
    }
    if (!view.empty() && view.front() == '+') {
        view.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (view.empty() || error != std::errc() || end != view.data() + view.size()) {
        return std::nullopt;
    }
    return value;
}

int TypedField::proc(int msg, DIALOG* d, int c) {
    TypedField& field = *static_cast<TypedField*>(d->dp3);
    char* text = static_cast<char*>(d->dp);
    const int scancode = c >> 8;
    if (msg == MSG_CHAR && (scancode == KEY_ENTER || scancode == KEY_ENTER_PAD)) {
        field.onEnter();
        return D_USED_CHAR;
    }
    // The library's edit object has no selection of its own: a field's whole text is selected when
    // it gets the focus (and by Ctrl+A), so that typing replaces it and a cursor key keeps it.
    const auto select = [&](bool all) {
        if (field.allSelected != all) {
            field.allSelected = all;
            d->flags |= D_DIRTY;
        }
    };
    if (msg == MSG_GOTFOCUS) {
        select(true);
    } else if (msg == MSG_CHAR && (c & 0xff) == 1) {
        select(true);
        return D_USED_CHAR;
    } else if (msg == MSG_CHAR && field.allSelected && (scancode == KEY_BACKSPACE || scancode == KEY_DEL)) {
        text[0] = '\0';
        d->d2 = 0;
        select(false);
        return D_USED_CHAR;
    } else if (msg == MSG_CHAR && field.allSelected && (c & 0xff) < ' ') {
        // A key without a character (a cursor key) keeps the text; characters replace it below.
        select(false);
    } else if (msg == MSG_UCHAR && field.allSelected && c >= ' ') {
        text[0] = '\0';
        d->d2 = 0;
        select(false);
    }
    // Leaving a field by Tab or a click elsewhere applies what was typed, so that choosing another
    // slot or sprite never drops it.
    if (msg == MSG_LOSTFOCUS) {
        select(false);
        if (field.applyOnLeave && field.shown != text) {
            field.onEnter();
        }
    }
    if (msg == MSG_DRAW && field.allSelected && (d->flags & D_GOTFOCUS) != 0 && text[0] != '\0') {
        // Drawn as selected: the colours swapped.
        std::swap(d->fg, d->bg);
        const int result = d_edit_proc(msg, d, c);
        std::swap(d->fg, d->bg);
        rect(gui_get_screen(), d->x - 2, d->y - 2, d->x + d->w + 1, d->y + d->h - 1, gui_mg_color);
        return result;
    }
    const int result = d_edit_proc(msg, d, c);
    if (msg == MSG_DRAW) {
        rect(gui_get_screen(), d->x - 2, d->y - 2, d->x + d->w + 1, d->y + d->h - 1, gui_mg_color);
    }
    return result;
}

} // namespace partsprite
