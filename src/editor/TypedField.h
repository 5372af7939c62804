#pragma once

#include "editor/PlacedObject.h"

#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// A typed field of the editor's window: the library's edit object, which shows any value whole
/// (it grows to hold it), selects its text when it gets the focus (and by Ctrl+A) so that typing
/// replaces it, and runs its action on Enter and, optionally, on leaving it with typed text.
/// Its object points at it: keep it where it stands (behind a pointer) while the dialog runs.
class TypedField {
public:
    using Action = std::function<void()>;

    /// Enter runs `onEnter`, and so does leaving the field with text that differs from what was
    /// put there, when `applyOnLeave`.
    explicit TypedField(Action onEnter, bool applyOnLeave = true);
    TypedField(const TypedField&) = delete;
    TypedField& operator=(const TypedField&) = delete;

    /// Adds its object to `dialog` (kept, not owned), `w` wide at (`x`, `y`); returns its index.
    std::size_t build(std::vector<DIALOG>& dialog, int x, int y, int w);
    /// Shows `value`. False when it replaced a typed text that was never applied.
    bool put(const std::string& value);
    const char* text() const { return buffer.get(); }
    /// The text as a whole number (spaces around and a leading '+' allowed), if it is one.
    std::optional<std::int64_t> number() const { return wholeNumber(text()); }
    static std::optional<std::int64_t> wholeNumber(const char* text);

private:
    static int proc(int msg, DIALOG* d, int c);
    /// Room for `characters`, the text kept.
    void resize(std::size_t characters);

    Action onEnter;
    bool applyOnLeave = true;
    PlacedObject object;
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    /// What was last put there; anything else was typed.
    std::string shown;
    /// The whole text is selected: typing replaces it.
    bool allSelected = false;
};

} // namespace partsprite
