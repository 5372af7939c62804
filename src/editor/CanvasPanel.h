#pragma once

#include "app/SwapPreview.h"
#include "data/SpriteList.h"
#include "editor/CanvasPointer.h"
#include "editor/CanvasView.h"
#include "editor/ChangeMask.h"
#include "editor/EditorDocument.h"
#include "editor/PanelEvents.h"
#include "editor/PlacedObject.h"
#include "editor/SheetPanel.h"
#include "editor/WindowPanel.h"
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
/// zoomed there), with the swap preview and a playing animation, or in its place the sheet view.
/// One per window.
class CanvasPanel : public WindowPanel {
public:
    /// Neither `document` nor `data` (the sheets, at the screen's depth) is owned; both must
    /// outlive the panel.
    CanvasPanel(EditorDocument& document, DATAFILE* data, PanelEvents events);
    ~CanvasPanel();
    CanvasPanel(const CanvasPanel&) = delete;
    CanvasPanel& operator=(const CanvasPanel&) = delete;

    /// The canvas, the program's screen at zoom 1, from the area's corner. Starts the ticks of the
    /// preview and of animations.
    void build(PanelBuild& into, const PanelArea& area) override;
    /// The canvas's index in the dialog, which takes the focus first; only once built.
    std::size_t canvasObject() const { return canvasAt; }
    /// Adds the base name of new parts and the grid's cell size, labelled, from (`x`, `y`).
    void buildSheetFields(std::vector<DIALOG>& dialog, int x, int y);
    /// Follows the records, the selection, the catalogue and the sheets.
    void refresh(ChangeMask changed) override;
    /// Draws from `loaded` from now on (not owned), as after the datafile was made anew; shows
    /// sheet `sheet` where it has one.
    void setData(DATAFILE* loaded, int sheet);
    /// Steps the preview and a playing animation by the ticks counted since the last call.
    void advance();

    bool showsSheet() const { return sheetMode; }
    int shownSheet() const { return sheets.shown(); }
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
    /// The canvas of a playing animation: the frame shown, over it the frame before, faintly, with
    /// the onion skin.
    void drawPlaying(DIALOG* d);

    EditorDocument& document;
    DATAFILE* data;
    PanelEvents events;
    CanvasView canvas;
    CanvasPointer pointer{document, canvas};
    PlacedObject object;
    SheetPanel sheets;
    bool sheetMode = false;
    SwapPreview preview;
    bool previewing = false;
    // The animation being played: a copy of the chosen one, bound to a copy of the sprites taken
    // when it started, so that edits meanwhile cannot pull a node away from it.
    std::unique_ptr<SpriteList> playedSprites;
    std::unique_ptr<Animation> played;
    std::optional<AnimationPlayer> animationPlayer;
    int playedFrame = -1;
    bool onionSkin = false;
    Sprite shown;
    std::uint64_t shownRevision = ~std::uint64_t{0};
    bool ticking = false;
    std::size_t canvasAt = 0;
};

} // namespace partsprite
