#include "editor/AnimationsPanel.h"

#include "editor/PlacedObject.h"
#include "editor/SelectedRow.h"

#include <charconv>
#include <cstring>

namespace partsprite {

namespace {

// The document of the panel being shown; the library's list callbacks carry no context of their own.
const EditorDocument* shownDocument = nullptr;

DIALOG object(int (*proc)(int, DIALOG*, int), int x, int y, int w, int h, int flags = 0, void* dp = nullptr) {
    DIALOG d = PlacedObject::make(proc, x, y, w, h, dp);
    d.flags = flags;
    return d;
}

// A list whose click closes the box at once, so that the choice takes effect (and the frames of
// the animation clicked show) without the double click that the library's lists ask for.
int choosingList(int msg, DIALOG* d, int c) {
    const int result = d_list_proc(msg, d, c);
    if (msg == MSG_DRAW) {
        SelectedRow::draw(d);
    }
    return msg == MSG_CLICK ? result | D_CLOSE : result;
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
                                             void (*tell)(void* context, const EditorDocument::Outcome&),
                                             void* context) {
    shownDocument = &document;
    const int x = 120;
    const int y = 120;
    std::vector<DIALOG> dialog(slots + 1);
    dialog[box] = object(d_shadow_box_proc, x, y, 560, 330);
    dialog[title] = object(d_ctext_proc, x + 280, y + 6, 0, 8, 0, const_cast<char*>("Animations"));
    dialog[animationList] =
        object(choosingList, x + 8, y + 20, 200, 220, 0, reinterpret_cast<void*>(animationRow));
    dialog[frameList] = object(choosingList, x + 216, y + 20, 200, 220, 0, reinterpret_cast<void*>(frameRow));
    dialog[nameLabel] = object(d_text_proc, x + 8, y + 250, 40, 8, 0, const_cast<char*>("name"));
    dialog[nameField] = object(d_edit_proc, x + 48, y + 248, 160, 12, 0, name.data());
    dialog[nameField].d1 = static_cast<int>(name.size()) - 1;
    dialog[newButton] = object(d_button_proc, x + 8, y + 266, 64, 16, D_EXIT, const_cast<char*>("New"));
    dialog[renameButton] =
        object(d_button_proc, x + 76, y + 266, 64, 16, D_EXIT, const_cast<char*>("Rename"));
    dialog[deleteButton] =
        object(d_button_proc, x + 144, y + 266, 64, 16, D_EXIT, const_cast<char*>("Delete"));
    dialog[addButton] =
        object(d_button_proc, x + 424, y + 20, 128, 16, D_EXIT, const_cast<char*>("Add sprite"));
    dialog[removeButton] =
        object(d_button_proc, x + 424, y + 40, 128, 16, D_EXIT, const_cast<char*>("Remove"));
    dialog[upButton] = object(d_button_proc, x + 424, y + 60, 62, 16, D_EXIT, const_cast<char*>("Up"));
    dialog[downButton] = object(d_button_proc, x + 490, y + 60, 62, 16, D_EXIT, const_cast<char*>("Down"));
    dialog[ticksLabel] = object(d_text_proc, x + 424, y + 86, 48, 8, 0, const_cast<char*>("ticks"));
    dialog[ticksField] = object(d_edit_proc, x + 472, y + 84, 80, 12, 0, ticks.data());
    dialog[ticksField].d1 = static_cast<int>(ticks.size()) - 1;
    dialog[setButton] =
        object(d_button_proc, x + 424, y + 100, 128, 16, D_EXIT, const_cast<char*>("Set ticks"));
    dialog[onionBox] = object(d_check_proc, x + 424, y + 130, 128, 12, 0, const_cast<char*>("Onion skin"));
    dialog[playButton] = object(d_button_proc, x + 424, y + 266, 62, 16, D_EXIT, const_cast<char*>("Play"));
    dialog[closeButton] = object(d_button_proc, x + 490, y + 266, 62, 16, D_EXIT, const_cast<char*>("Close"));
    dialog[slots] = DIALOG{};
    if (std::strcmp(ticks.data(), "") == 0) {
        std::strcpy(ticks.data(), "10");
    }
    Result result = Result::closed;
    int focus = animationList;
    for (bool open = true; open;) {
        // The lists and the box show the document as it stands.
        const std::optional<std::size_t> chosen = document.getChosenAnimation();
        dialog[animationList].d1 = chosen ? static_cast<int>(*chosen) : 0;
        dialog[frameList].d1 = std::max(document.getChosenFrame(), 0);
        dialog[onionBox].flags =
            onionSkin ? (dialog[onionBox].flags | D_SELECTED) : (dialog[onionBox].flags & ~D_SELECTED);
        const int animationShown = dialog[animationList].d1;
        const int frameShown = dialog[frameList].d1;
        const int pressed = popup_dialog(dialog.data(), focus);
        // A row reached with the keys is chosen as a clicked one is.
        if (!document.getAnimations().empty() && dialog[animationList].d1 != animationShown) {
            document.chooseAnimation(static_cast<std::size_t>(dialog[animationList].d1));
        } else if (dialog[frameList].d1 != frameShown) {
            document.chooseFrame(dialog[frameList].d1);
        }
        focus = pressed >= 0 ? pressed : focus;
        onionSkin = (dialog[onionBox].flags & D_SELECTED) != 0;
        std::int64_t typedTicks = 0;
        const char* typed = ticks.data();
        const auto [stop, error] = std::from_chars(typed, typed + std::strlen(typed), typedTicks);
        const bool ticksRead = error == std::errc() && stop == typed + std::strlen(typed) && *typed != '\0';
        const auto edit = [&](const EditorDocument::Outcome& outcome) { tell(context, outcome); };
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
            edit(document.commit(document.animationEdits().add(name.data())));
            break;
        case renameButton:
            edit(document.commit(document.animationEdits().rename(name.data())));
            break;
        case deleteButton:
            edit(document.commit(document.animationEdits().remove()));
            break;
        case addButton:
            edit(ticksRead ? document.commit(document.animationEdits().addFrame(typedTicks))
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
            edit(ticksRead ? document.commit(document.animationEdits().setFrameDuration(typedTicks))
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
