#include "editor/AnimationsPanel.h"

#include "editor/PlacedObject.h"
#include "editor/SelectedRow.h"

#include <optional>

namespace partsprite {

namespace {

// The document of the panel being shown; the library's list callbacks carry no context of their own.
const EditorDocument* shownDocument = nullptr;

DIALOG object(int (*proc)(int, DIALOG*, int), int x, int y, int w, int h, int flags = 0, void* dp = nullptr) {
    DIALOG d = PlacedObject::make(proc, x, y, w, h, dp);
    d.flags = flags;
    return d;
}

// A list whose click, or key that moves its choice, closes the box at once, so that the choice
// takes effect (the frames of the animation chosen show, the frame's sprite is selected) without
// the double click or Enter that the library's lists ask for.
int choosingList(int msg, DIALOG* d, int c) {
    const int chosenBefore = d->d1;
    const int result = d_list_proc(msg, d, c);
    if (msg == MSG_DRAW) {
        SelectedRow::draw(d);
    }
    const bool movedByKey = msg == MSG_CHAR && d->d1 != chosenBefore;
    return msg == MSG_CLICK || movedByKey ? result | D_CLOSE : result;
}

enum Slot : std::size_t {
    box,
    title,
    animationList,
    frameList,
    nameLabel,
    nameField,
    newButton,
    renameButton,
    deleteButton,
    addButton,
    removeButton,
    upButton,
    downButton,
    ticksLabel,
    ticksField,
    setButton,
    onionBox,
    playButton,
    closeButton,
    slots
};

} // namespace

char* AnimationsPanel::animationRow(int index, int* listSize) {
    const std::vector<Animation>& animations = shownDocument->getAnimations();
    if (index < 0) {
        *listSize = static_cast<int>(animations.size());
        return nullptr;
    }
    static std::string row;
    const Animation& animation = animations[static_cast<std::size_t>(index)];
    row = animation.name + "  (" + std::to_string(animation.frames.size()) +
          (animation.frames.size() == 1 ? " frame)" : " frames)");
    return row.data();
}

char* AnimationsPanel::frameRow(int index, int* listSize) {
    const std::optional<std::size_t> chosen = shownDocument->getChosenAnimation();
    if (index < 0) {
        *listSize = chosen ? static_cast<int>(shownDocument->getAnimations()[*chosen].frames.size()) : 0;
        return nullptr;
    }
    static std::string row;
    const auto frame = static_cast<std::size_t>(index);
    row = std::to_string(index + 1) + ": sprite " +
          std::to_string(shownDocument->getAnimations()[*chosen].frames[frame].spriteId) + ", " +
          std::to_string(shownDocument->frameDuration(*chosen, frame)) + " ticks";
    return row.data();
}

AnimationsPanel::Result AnimationsPanel::run(bool& onionSkin,
                                             const std::function<void(const EditorDocument::Outcome&)>& tell,
                                             const std::function<void()>& redrawBehind) {
    shownDocument = &document;
    const int x = 120;
    const int y = 120;
    // Built in the order of the slots, which is also the order that Tab goes through them; a field
    // adds its own object, which points at the field.
    std::vector<DIALOG> dialog;
    dialog.reserve(slots + 1);
    const auto add = [&dialog](const DIALOG& d) { dialog.push_back(d); };
    add(object(d_shadow_box_proc, x, y, 560, 330));
    add(object(d_ctext_proc, x + 280, y + 6, 0, 8, 0, const_cast<char*>("Animations")));
    add(object(choosingList, x + 8, y + 20, 200, 220, 0, reinterpret_cast<void*>(animationRow)));
    add(object(choosingList, x + 216, y + 20, 200, 220, 0, reinterpret_cast<void*>(frameRow)));
    add(object(d_text_proc, x + 8, y + 250, 40, 8, 0, const_cast<char*>("name")));
    name.build(dialog, x + 48, y + 248, 160);
    add(object(d_button_proc, x + 8, y + 266, 64, 16, D_EXIT, const_cast<char*>("New")));
    add(object(d_button_proc, x + 76, y + 266, 64, 16, D_EXIT, const_cast<char*>("Rename")));
    add(object(d_button_proc, x + 144, y + 266, 64, 16, D_EXIT, const_cast<char*>("Delete")));
    add(object(d_button_proc, x + 424, y + 20, 128, 16, D_EXIT, const_cast<char*>("Add sprite")));
    add(object(d_button_proc, x + 424, y + 40, 128, 16, D_EXIT, const_cast<char*>("Remove")));
    add(object(d_button_proc, x + 424, y + 60, 62, 16, D_EXIT, const_cast<char*>("Up")));
    add(object(d_button_proc, x + 490, y + 60, 62, 16, D_EXIT, const_cast<char*>("Down")));
    add(object(d_text_proc, x + 424, y + 86, 48, 8, 0, const_cast<char*>("ticks")));
    ticks.build(dialog, x + 472, y + 84, 80);
    add(object(d_button_proc, x + 424, y + 100, 128, 16, D_EXIT, const_cast<char*>("Set ticks")));
    add(object(d_check_proc, x + 424, y + 130, 128, 12, 0, const_cast<char*>("Onion skin")));
    add(object(d_button_proc, x + 424, y + 266, 62, 16, D_EXIT, const_cast<char*>("Play")));
    add(object(d_button_proc, x + 490, y + 266, 62, 16, D_EXIT, const_cast<char*>("Close")));
    add(DIALOG{});
    if (*ticks.text() == '\0') {
        ticks.put("10");
    }
    Result result = Result::closed;
    int focus = animationList;
    for (bool open = true; open;) {
        // The lists and the box show the document as it stands. The list of animations always marks
        // a row: with none chosen, its first is, so that its frames show and the keys start from it.
        if (!document.getChosenAnimation() && !document.getAnimations().empty()) {
            document.chooseAnimation(0);
        }
        const std::optional<std::size_t> chosen = document.getChosenAnimation();
        dialog[animationList].d1 = chosen ? static_cast<int>(*chosen) : 0;
        dialog[frameList].d1 = std::max(document.getChosenFrame(), 0);
        dialog[onionBox].flags =
            onionSkin ? (dialog[onionBox].flags | D_SELECTED) : (dialog[onionBox].flags & ~D_SELECTED);
        const int animationShown = dialog[animationList].d1;
        const int frameShown = dialog[frameList].d1;
        // Told before drawn: the window behind shows the last edit's message and the choice as it
        // stands, and the box is drawn over it anew.
        redrawBehind();
        const int pressed = popup_dialog(dialog.data(), focus);
        // A row reached with the keys is chosen as a clicked one is.
        if (!document.getAnimations().empty() && dialog[animationList].d1 != animationShown) {
            document.chooseAnimation(static_cast<std::size_t>(dialog[animationList].d1));
        } else if (dialog[frameList].d1 != frameShown) {
            document.chooseFrame(dialog[frameList].d1);
        }
        focus = pressed >= 0 ? pressed : focus;
        onionSkin = (dialog[onionBox].flags & D_SELECTED) != 0;
        const std::optional<std::int64_t> typedTicks = ticks.number();
        const auto edit = [&](const EditorDocument::Outcome& outcome) { tell(outcome); };
        switch (pressed) {
        case animationList:
            if (!document.getAnimations().empty()) {
                document.chooseAnimation(static_cast<std::size_t>(dialog[animationList].d1));
            }
            break;
        case frameList:
            document.chooseFrame(dialog[frameList].d1);
            break;
        case newButton:
            edit(document.commit(document.animationEdits().add(name.text())));
            break;
        case renameButton:
            edit(document.commit(document.animationEdits().rename(name.text())));
            break;
        case deleteButton:
            edit(document.commit(document.animationEdits().remove()));
            break;
        case addButton:
            edit(typedTicks ? document.commit(document.animationEdits().addFrame(*typedTicks))
                            : EditorDocument::Outcome{false, "the ticks are a number from 1 to 65535"});
            break;
        case removeButton:
            edit(document.commit(document.animationEdits().removeFrame()));
            break;
        case upButton:
            edit(document.commit(document.animationEdits().moveFrame(true)));
            break;
        case downButton:
            edit(document.commit(document.animationEdits().moveFrame(false)));
            break;
        case setButton:
            edit(typedTicks ? document.commit(document.animationEdits().setFrameDuration(*typedTicks))
                            : EditorDocument::Outcome{false, "the ticks are a number from 1 to 65535"});
            break;
        case playButton:
            result = Result::play;
            open = false;
            break;
        default:
            open = false;
            break;
        }
    }
    shownDocument = nullptr;
    return result;
}

} // namespace partsprite
