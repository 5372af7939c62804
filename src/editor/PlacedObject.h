#pragma once

#include <allegro.h>

#include <cstddef>
#include <vector>

namespace partsprite {

/// One object of the window's dialog that a panel owns, and the pieces every panel builds its
/// objects from. The dialog is a vector that grows while the panels are built, so the object is
/// kept by its index, never by a pointer.
class PlacedObject {
public:
    /// An object of `proc`, `w` x `h` at (`x`, `y`), in the dialog's colours, pointing at `dp`.
    static DIALOG make(int (*proc)(int, DIALOG*, int), int x, int y, int w, int h, void* dp = nullptr);
    /// Appends `object` to `dialog`; returns its index.
    static std::size_t add(std::vector<DIALOG>& dialog, const DIALOG& object);
    /// Appends a fixed label of `words` (kept, not copied), as wide as they are; returns its index.
    static std::size_t addText(std::vector<DIALOG>& dialog, int x, int y, const char* words);

    /// Appends `object` to `dialog` (kept, not owned) as this one; returns its index.
    std::size_t place(std::vector<DIALOG>& dialog, const DIALOG& object);
    bool isPlaced() const { return dialog != nullptr; }
    /// The object; only once placed.
    DIALOG& get() const { return (*dialog)[at]; }
    /// Drawn anew with the dialog's next redraw; nothing happens before it is placed.
    void markDirty() const;
    /// Drawn at once, for use while the dialog waits (a drag); nothing happens before it is placed.
    void drawNow() const;

private:
    std::vector<DIALOG>* dialog = nullptr;
    std::size_t at = 0;
};

} // namespace partsprite
