#pragma once

#include "app/SwapPreview.h"
#include "data/SpriteList.h"
#include "editor/CanvasPointer.h"
#include "editor/CanvasView.h"
#include "editor/ChangeMask.h"
#include "editor/EditorDocument.h"
#include "editor/PanelEvents.h"
#include "editor/SheetView.h"
#include "editor/TypedField.h"
#include "scene/AnimationPlayer.h"

#include <allegro.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The middle of the window: the selected sprite as the program draws it (dragged, nudged and
/// zoomed there), or one sheet of the datafile with its grid, where a click re-points the chosen
/// part and a drag over cells makes parts of them; with the swap preview, a playing animation and
/// the fields of the grid and of the new parts' base name. One per window.
class CanvasPanel {
public:
    /// Neither `document` nor `data` (the sheets, at the screen's depth) is owned; both must
    /// outlive the panel.
    CanvasPanel(EditorDocument& document, DATAFILE* data, PanelEvents events);
    ~CanvasPanel();
    CanvasPanel(const CanvasPanel&) = delete;
    CanvasPanel& operator=(const CanvasPanel&) = delete;

    /// Adds the canvas to `dialog` (kept, not owned) at (`x`, `y`); returns its index, which takes
    /// the focus first. Starts the ticks of the preview and of animations.
    std::size_t buildCanvas(std::vector<DIALOG>& dialog, int x, int y);
    /// Adds the base name of new parts and the grid's cell size, labelled, from (`x`, `y`).
    void buildSheetFields(std::vector<DIALOG>& dialog, int x, int y);
    /// Follows the records, the selection, the catalogue and the sheets.
    void refresh(ChangeMask changed);
    /// Draws from `sheets` from now on (not owned), as after the datafile was made anew; shows
    /// sheet `sheet`.
    void setData(DATAFILE* sheets, int sheet);
    /// Steps the preview and a playing animation by the ticks counted since the last call.
    void advance();

    bool showsSheet() const { return sheetMode; }
    int shownSheet() const { return sheetView.sheet; }
    bool isPlaying() const { return animationPlayer.has_value(); }
    /// Turns a view option (checkerboard, pixel grid, outlines) on or off.
    void flip(bool CanvasView::*option);

    void toggleSheets();
    /// Shows sheet `sheet`, or says which sheets there are.
    void showSheet(int sheet);
    void zoom(int steps);
    /// The sprite in the middle at 1x, or the sheet from its corner at 2x.
    void resetView();
    void togglePreview();
    /// Plays the chosen animation on the canvas at its durations, or stops it.
    void togglePlay();
    /// Whether the onion skin is on: the frame before drawn faintly under a playing one.
    bool& onionSkinOption() { return onionSkin; }
    /// Draws the canvas anew with the dialog's next redraw, as after a box covered it.
    void markDirty();

private:
    static int proc(int msg, DIALOG* d, int c);
    int message(int msg, DIALOG* d, int c);
    void dragOnCanvas(DIALOG* d);
    /// A click on a cell re-points the chosen part; a drag over several makes parts of them.
    void dragOnSheet(DIALOG* d);
    /// The canvas of a playing animation: the frame shown, over it the frame before, faintly, with
    /// the onion skin.
    void drawPlaying(DIALOG* d);
    void applyGrid();
    /// The grid and the sheet follow a newly chosen part, its cell brought into view.
    void followChosenPart();

    EditorDocument& document;
    DATAFILE* data;
    PanelEvents events;
    CanvasView canvas;
    CanvasPointer pointer{document, canvas};
    SheetView sheetView;
    bool sheetMode = false;
    std::optional<SheetView::CellRange> sheetRange;
    SwapPreview preview;
    bool previewing = false;
    // The animation being played: a copy of the chosen one, bound to a copy of the sprites taken
    // when it started, so that edits meanwhile cannot pull a node away from it.
    std::unique_ptr<SpriteList> playedSprites;
    std::unique_ptr<SpriteAnimation> played;
    std::optional<AnimationPlayer> animationPlayer;
    int playedFrame = -1;
    bool onionSkin = false;
    Sprite shown;
    std::uint64_t shownRevision = ~std::uint64_t{0};
    std::optional<std::size_t> seenPart;

    std::vector<DIALOG>* dialog = nullptr;
    std::size_t object = 0;
    bool ticking = false;
    // An input of an action rather than a value shown: leaving it does nothing.
    TypedField baseName{[] {}, false};
    std::array<std::unique_ptr<TypedField>, 2> grid;
};

} // namespace partsprite
