#pragma once

#include "editor/ChosenPartStatus.h"
#include "editor/EditorDocument.h"
#include "editor/EditorMenus.h"
#include "editor/EditorPanels.h"
#include "editor/ReloadOffer.h"
#include "editor/VariantsPanel.h"

#include <allegro.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The editor's window: the library's dialog manager running the panels of EditorLayout (the
/// sprite list, the canvas, the slot and part fields, the palette, the findings, the status line)
/// over one document, with the menus, keys and buttons of EditorMenus. A thin view: it shows the
/// document and turns input into the document's edits. One per process, on the screen the caller
/// has set up.
class EditorWindow {
public:
    static constexpr int width = 1024;
    static constexpr int height = 768;

    /// Neither is owned; both must outlive the window. `data` is loaded at the screen's depth.
    EditorWindow(EditorDocument& document, DATAFILE* data);
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;
    ~EditorWindow();

    /// Runs the dialog until the user quits (asked first when there are unsaved edits).
    void run();

    /// Draws everything once onto the screen, as a full redraw does; for measuring.
    void redrawAll();
    /// Takes in the document's changes and draws only the panels they touched, as the running
    /// dialog does; for measuring.
    void redrawChanged();

private:
    // The table of menu entries and keys runs the window's actions.
    friend class EditorMenus;

    void build();
    void addObject(DIALOG object);
    bool hasSpriteAndPart() const;
    void copySelection();
    void pasteClip();

    /// Takes in what the user chose in the lists, then brings the widgets in line with the document.
    void sync();
    /// Refreshes the panels that show what `changed` names.
    void refresh(ChangeMask changed);
    /// Shows `text` in the status line, and in a box when the line cannot hold it.
    void showWhole(const std::string& text);
    void reload();
    /// Asks whether to reload files that another program changed; asked once per change.
    void offerReload();
    void show(const EditorDocument::Outcome& outcome);
    void setStatus(std::string text);
    void updateTitle();

    void addChosenPart();
    void useChosenPart();
    void save();
    /// The picture file the user chooses in the library's file selector for `what`; none when
    /// cancelled.
    std::optional<std::string> choosePicture(const char* what);
    /// Runs one of the document's sheet edits under a status line that says it is under way, and
    /// shows the sheet it concerns.
    void editSheets(const std::string& underWay, const std::function<EditorDocument::Outcome()>& edit,
                    int showAfter);
    /// Makes a new data folder where the user names one in the library's file selector.
    void newDataFolder();
    void undo();
    void redo();
    void requestQuit();
    /// Shows the Animations panel; its Play button plays the chosen animation.
    void openAnimations();
    /// Shows the Variants box, `picked` in its colour field; its Pick button has the next click on
    /// the canvas take a colour and open it again.
    void openVariants(std::optional<RgbColour> picked = std::nullopt);
    /// Shows the chosen variant on the canvas, the palette and the timeline, or the plain figure.
    void toggleVariantShown();
    /// Shows `lines` in a box with a scroll bar; returns the index of the button chosen.
    int showLines(const std::string& title, const std::vector<std::string>& lines,
                  const std::vector<std::string>& buttons);

    EditorDocument& document;
    DATAFILE* data;

    std::vector<DIALOG> dialog;
    std::optional<EditorDocument::Clip> clip;
    EditorMenus menus{*this};

    std::size_t canvasObject = 0;
    std::string baseName;

    // What the editing panels tell the window.
    PanelEvents told{[this](const EditorDocument::Outcome& outcome) { show(outcome); },
                     [this](const std::string& text) { setStatus(text); },
                     [this] { panels.status.drawNow(); }};
    EditorPanels panels{document, data, told,
                        PalettePanel::Events{[this](std::size_t part) {
                                                 setStatus(ChosenPartStatus::describe(document, part));
                                                 chosenStatus.show(document, part);
                                             },
                                             [this] { addChosenPart(); },
                                             [this](const std::string& text) { setStatus(text); }}};
    ChosenPartStatus chosenStatus;
    VariantsPanel variantsBox{document};
    ReloadOffer reloadOffer;
    // Since when the findings have been older than the edits.
    std::optional<std::chrono::steady_clock::time_point> findingsWait;
    bool quitting = false;
    bool titleModified = false;
    bool titleSet = false;
};

} // namespace partsprite
