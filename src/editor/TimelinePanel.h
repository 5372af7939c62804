#pragma once

#include "editor/CanvasPanel.h"
#include "editor/ChangeMask.h"
#include "editor/ChangingLabel.h"
#include "editor/ChoiceList.h"
#include "editor/EditorDocument.h"
#include "editor/FrameChoice.h"
#include "editor/PanelEvents.h"
#include "editor/PlacedObject.h"
#include "editor/SpriteThumbnails.h"
#include "editor/TimelineStrip.h"
#include "editor/TypedField.h"
#include "editor/WindowPanel.h"
#include "scene/AnimationDirection.h"

#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The timeline beside the canvas: the chosen animation (another is picked from its button's
/// menu) and its frames as a strip of thumbnails with their ticks, which scrolls. A click chooses
/// a frame (and selects its sprite), Shift/Ctrl+click chooses several for their ticks, a drag puts
/// a frame at another place. Frames are added from the canvas's selected sprite or from the list
/// of sprites beside the strip, copied, removed and timed; the canvas plays, pauses and steps
/// through the animation, once or in a loop, with or without the onion skin. Every change is an
/// edit of the document.
class TimelinePanel : public WindowPanel {
public:
    /// Neither `document` nor `canvas`, which shows the animation played, is owned; both must
    /// outlive the panel.
    TimelinePanel(EditorDocument& document, CanvasPanel& canvas, PanelEvents events);
    TimelinePanel(const TimelinePanel&) = delete;
    TimelinePanel& operator=(const TimelinePanel&) = delete;

    /// The animation's button, the playing buttons, the strip with its scroll buttons, the frame
    /// buttons with the ticks field and the sprites to pick, all within the area.
    void build(PanelBuild& into, const PanelArea& area) override;
    /// Follows the animations, the records and the choice.
    void refresh(ChangeMask changed) override;
    /// Follows the frame the canvas plays; once per pass of the window's loop.
    void advance();

    /// The selected sprite added as a frame after the chosen one, for the ticks typed.
    void addSelected();
    /// The sprite chosen in the panel's list added as `addSelected` adds the selected one.
    void addPicked();
    void duplicateFrame();
    void removeFrame();
    /// The ticks typed given to every chosen frame, as one step.
    void setTicks();
    /// The chosen animation played in `direction`, one step.
    void setDirection(AnimationDirection direction);
    /// The canvas shows the frame `by` places on, paused, and the timeline chooses it.
    void step(int by);
    /// A click on frame `frame` with Shift (`range`) or Ctrl (`toggle`) held.
    void clickFrame(int frame, bool range, bool toggle);
    /// Shows the line of the choice and the playing anew, as after an option changed.
    void showState();
    /// The frames chosen for an edit of their ticks.
    const FrameChoice& chosenFrames() const { return choice; }

private:
    static int stripProc(int msg, DIALOG* d, int c);
    /// A button that shows a menu under it: of the animations (`d2` 0) or of the directions (1).
    static int chooserProc(int msg, DIALOG* d, int c);
    static int scrollProc(int msg, DIALOG* d, int c);
    void drawStrip(DIALOG* d);
    /// Follows the pointer from a press on the strip until the button is let go.
    void pressOnStrip(DIALOG* d);
    /// Shows the animations as a menu under the button and chooses the one picked.
    void pickAnimation(const DIALOG* d);
    /// Shows the three directions as a menu under the button and plays the animation in the one
    /// picked.
    void pickDirection(const DIALOG* d);
    /// The ticks typed, or none (told) when they are no number.
    std::optional<std::int64_t> typedTicks();
    /// The frames of the chosen animation; the one place where the panel reads an animation.
    std::size_t frameCount() const;
    std::int32_t frameSprite(std::size_t frame) const;
    std::uint16_t frameTicks(std::size_t frame) const;

    EditorDocument& document;
    CanvasPanel& canvas;
    PanelEvents events;
    TimelineStrip strip;
    FrameChoice choice;
    SpriteThumbnails thumbnails;
    PlacedObject stripObject;
    PlacedObject animationButton;
    std::string animationText;
    PlacedObject directionButton;
    std::string directionText;
    ChangingLabel state;
    std::unique_ptr<TypedField> ticks;
    ChoiceList picker{[this] { return document.getSprites().size(); },
                      [this](std::size_t index) {
                          return "sprite " + std::to_string(document.getSprites()[index].getId());
                      }};
    // Where a dragged frame would go, drawn while the drag lasts.
    std::optional<std::size_t> dropAt;
    std::size_t dragFrom = 0;
    // The choice last shown, so that the strip scrolls to a frame only when it is newly chosen.
    std::optional<std::size_t> shownAnimation;
    int shownFrame = -1;
    int shownPlaying = -1;
    bool shownRunning = false;
};

} // namespace partsprite
