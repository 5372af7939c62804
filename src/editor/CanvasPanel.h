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
#include "scene/Animation.h"
#include "scene/AnimationPlayer.h"
#include "scene/RgbColour.h"

#include <allegro.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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
    /// Whether the canvas shows an animation, running or paused, in place of the selected sprite.
    bool isPlaying() const { return playedAnimation.has_value(); }
    /// Whether the animation shown runs.
    bool isRunning() const {
        return animationPlayer && !animationPlayer->isPaused() && !animationPlayer->hasEnded();
    }
    /// Turns a view option (checkerboard, pixel grid, outlines) on or off.
    void flip(bool CanvasView::*option);

    void toggleSheets();
    /// Shows sheet `sheet`, or says which sheets there are.
    void showSheet(int sheet);
    void zoom(int steps);
    /// The sprite in the middle at 1x, or the sheet from its corner at 2x.
    void resetView();
    void togglePreview();
    /// Plays the chosen animation on the canvas at its durations from its chosen frame, or pauses
    /// or goes on with the one shown.
    void togglePlay();
    /// The canvas shows the selected sprite again.
    void stopPlaying();
    /// Shows the frame `by` places on in the animation's turn (negative: back), paused; starts
    /// showing the chosen animation, paused on its chosen frame, when none is shown. The frame
    /// shown after it, or -1 when there is none.
    int stepPlaying(int by);
    /// Shows frame `frame` of the animation shown, when one is, from its start.
    void seekPlaying(int frame);
    /// The frame of the chosen animation that the canvas shows, or -1 when it shows none.
    int playingFrame() const;
    /// Whether the onion skin is on: the frame before drawn faintly under a playing one.
    bool& onionSkinOption() { return onionSkin; }
    /// Whether an animation plays round and round, or once, stopping on the last frame of its turn.
    bool isLooping() const { return looping; }
    void setLooping(bool value);
    /// Draws the canvas anew with the dialog's next redraw, as after a box covered it.
    void markDirty();
    /// The next click on the canvas takes the colour that a part draws under the pointer (none
    /// where no part does) and hands it to `then`, in place of a drag; a press of Esc does not end
    /// it, the click does.
    void pickColour(std::function<void(std::optional<RgbColour>)> then) { picking = std::move(then); }

private:
    static int proc(int msg, DIALOG* d, int c);
    int message(int msg, DIALOG* d, int c);
    void dragOnCanvas(DIALOG* d);
    /// The canvas of a playing animation: the frame shown, over it the frame before, faintly, with
    /// the onion skin.
    void drawPlaying(DIALOG* d);
    /// Starts showing the chosen animation, paused on its chosen frame; false when none is chosen.
    bool startPlaying();
    /// Plays the animation shown anew as the document holds it, bound to a copy of the sprites
    /// taken now (so that edits meanwhile cannot pull a node away from it), paused or not, on frame
    /// `frame` where its turn shows it (otherwise on the turn's first).
    void loadPlayed(int frame, bool paused);
    /// Shows frame `frame` from its start, at its first place in the turn; false when the turn
    /// does not show it.
    bool showFrame(int frame);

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
    // The animation shown (its place in the file order) and its player, over copies of it and of
    // the sprites, made anew when either changes.
    std::optional<std::size_t> playedAnimation;
    std::unique_ptr<SpriteList> playedSprites;
    std::unique_ptr<Animation> played;
    std::optional<AnimationPlayer> animationPlayer;
    int playedFrame = -1;
    bool looping = true;
    bool onionSkin = false;
    Sprite shown;
    std::uint64_t shownRevision = ~std::uint64_t{0};
    bool ticking = false;
    std::size_t canvasAt = 0;
    std::function<void(std::optional<RgbColour>)> picking;
};

} // namespace partsprite
