#pragma once

#include "editor/PlacedObject.h"

#include <allegro.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// A list of the window's dialog under a title, its rows given by the panel that owns it, where a
/// click or the arrow keys choose a row. The library's list asks its rows of a function without
/// context; each list tells that function which list asks, so several can be shown at once.
class ChoiceList {
public:
    /// How many rows there are.
    using Count = std::function<std::size_t()>;
    /// The text of row `index`, below the count.
    using Row = std::function<std::string(std::size_t index)>;

    ChoiceList(Count count, Row row);
    ChoiceList(const ChoiceList&) = delete;
    ChoiceList& operator=(const ChoiceList&) = delete;

    /// Adds `title` (kept, not copied) above and the list, `w` x `h` at (`x`, `y`), to `dialog`
    /// (kept, not owned); nothing chosen.
    void build(std::vector<DIALOG>& dialog, int x, int y, int w, int h, const char* title);
    /// The row chosen, by the user or by `show`.
    std::optional<std::size_t> chosen() const;
    /// The row the user chose when it differs from the one of the last call (or of `show`).
    std::optional<std::size_t> takeNewChoice();
    /// Shows `row` as chosen (none: nothing), scrolled into view; it is not the user's choice.
    void show(std::optional<std::size_t> row);
    /// Nothing chosen, scrolled to the top.
    void clear();
    /// The rows are drawn anew with the dialog's next redraw.
    void markDirty() const { list.markDirty(); }

private:
    static int proc(int msg, DIALOG* d, int c);
    static char* rowOf(int index, int* listSize);

    Count count;
    Row row;
    PlacedObject list;
    // The list draws each row before it asks for the next.
    std::string rowText;
    int seen = -1;
};

} // namespace partsprite
