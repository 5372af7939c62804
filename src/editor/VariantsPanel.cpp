/*
 * Runs the Variants box as a modal Allegro dialog over the document. It shows the variants, the
 * chosen variant's substitutions and colour pairs, and fields and buttons for editing them. run
 * builds the DIALOG array once, in Slot order. It then loops: it syncs the list rows, the mirror
 * box and the parts field with the document, redraws the window behind, and pops the dialog up.
 * The object that closed the dialog becomes a choice, or a proposed edit from variantEdits that is
 * committed and reported through tell. The list callbacks read the document through a file-level
 * pointer that run sets and clears.
 */
#include "editor/VariantsPanel.h"

#include "editor/PlacedObject.h"
#include "editor/SelectedRow.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace partsprite {

namespace {

// The document of the box being shown; the library's list callbacks carry no context of their own.
const EditorDocument* shownDocument = nullptr;

// The flags are set after PlacedObject::make, which takes no flags.
DIALOG object(int (*proc)(int, DIALOG*, int), int x, int y, int w, int h, int flags = 0, void* dp = nullptr) {
    DIALOG d = PlacedObject::make(proc, x, y, w, h, dp);
    d.flags = flags;
    return d;
}

// A list whose click, or key that moves its choice, closes the box at once, so that the choice
// takes effect (the chosen variant's rows show, the window behind draws it) without the double
// click or Enter that the library's lists ask for.
int choosingList(int msg, DIALOG* d, int c) {
    // d1 is the Allegro list's chosen row. It is remembered to tell whether a key moved it.
    const int chosenBefore = d->d1;
    const int result = d_list_proc(msg, d, c);
    if (msg == MSG_DRAW) {
        // After the library draws the list, SelectedRow::draw draws over it.
        SelectedRow::draw(d);
    }
    // A key that leaves d1 as it was does not close the box.
    const bool movedByKey = msg == MSG_CHAR && d->d1 != chosenBefore;
    // D_CLOSE makes popup_dialog return this list's index, which run handles as a choice.
    return msg == MSG_CLICK || movedByKey ? result | D_CLOSE : result;
}

const Variant* chosenVariant() {
    // Valid only while run has set shownDocument.
    const std::optional<std::size_t> chosen = shownDocument->getVariantChoice().variant;
    return chosen ? &shownDocument->getVariants()[*chosen] : nullptr;
}

// The indices of the dialog vector's objects. They match the order in which run adds them, one
// object for each field included. slots is their count.
enum Slot : std::size_t {
    box,
    title,
    variantList,
    substitutionsLabel,
    substitutionList,
    coloursLabel,
    colourList,
    nameLabel,
    nameField,
    newButton,
    renameButton,
    deleteButton,
    mirrorBox,
    addSubstitutionButton,
    removeSubstitutionButton,
    fromLabel,
    fromField,
    toLabel,
    toField,
    pickButton,
    addColourButton,
    changeColourButton,
    removeColourButton,
    partsLabel,
    partsField,
    partsButton,
    closeButton,
    slots
};

} // namespace

// Allegro's list callback: a negative index asks for the row count through listSize; any other
// index asks for that row's text.
char* VariantsPanel::variantRow(int index, int* listSize) {
    const std::vector<Variant>& variants = shownDocument->getVariants();
    if (index < 0) {
        *listSize = static_cast<int>(variants.size());
        return nullptr;
    }
    // Static, so the returned text outlives the call. Each call overwrites the previous row.
    static std::string row;
    const Variant& variant = variants[static_cast<std::size_t>(index)];
    row = variant.name + (variant.mirrors() ? "  (mirrored)" : "");
    return row.data();
}

char* VariantsPanel::substitutionRow(int index, int* listSize) {
    // With no chosen variant, the count is 0, so the library asks for no row and variant is never
    // dereferenced.
    const Variant* variant = chosenVariant();
    if (index < 0) {
        *listSize = variant != nullptr ? static_cast<int>(variant->substitutions.size()) : 0;
        return nullptr;
    }
    static std::string row;
    const Variant::Substitution& substitution = variant->substitutions[static_cast<std::size_t>(index)];
    row = "part " + std::to_string(substitution.from) + " -> part " + std::to_string(substitution.to);
    return row.data();
}

char* VariantsPanel::colourRow(int index, int* listSize) {
    const Variant* variant = chosenVariant();
    if (index < 0) {
        *listSize = variant != nullptr ? static_cast<int>(variant->colours.size()) : 0;
        return nullptr;
    }
    static std::string row;
    const Variant::ColourPair& pair = variant->colours[static_cast<std::size_t>(index)];
    row = pair.from + " -> " + pair.to;
    return row.data();
}

std::optional<std::vector<std::int32_t>> VariantsPanel::partIds(const std::string& text) {
    std::string spaced = text;
    // Commas act as blanks: "3, 7,9" reads as 3 7 9.
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::istringstream words(spaced);
    std::vector<std::int32_t> ids;
    for (std::string word; words >> word;) {
        // Any word that is not a whole number in int32 range rejects the whole text. A blank text
        // gives an empty list, which means every part.
        const std::optional<std::int64_t> id = TypedField::wholeNumber(word.c_str());
        if (!id || *id < std::numeric_limits<std::int32_t>::min() ||
            *id > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        ids.push_back(static_cast<std::int32_t>(*id));
    }
    return ids;
}

std::optional<std::int32_t> VariantsPanel::selectedSlotPart() const {
    const Selection& selection = document.getSelection();
    // Gives no part when no sprite is selected or the slot is negative.
    if (!selection.sprite || selection.slot < 0) {
        return std::nullopt;
    }
    // Reads the part id that the selected sprite's record names at the selected slot.
    return document.getSprites()[*selection.sprite].getPartIds()[static_cast<std::size_t>(selection.slot)];
}

void VariantsPanel::showParts() {
    const Variant* variant = chosenVariant();
    std::string text;
    if (variant != nullptr) {
        // The ids are written apart by blanks, the form that partIds reads back.
        for (const std::int32_t id : variant->parts) {
            text += (text.empty() ? "" : " ") + std::to_string(id);
        }
    }
    parts.put(text);
}

VariantsPanel::Result VariantsPanel::run(std::optional<RgbColour> picked,
                                         const std::function<std::optional<std::int32_t>()>& replacement,
                                         const std::function<void(const EditorDocument::Outcome&)>& tell,
                                         const std::function<void()>& redrawBehind) {
    // Set before the dialog runs, so the list callbacks can read the document.
    shownDocument = &document;
    const int x = 100;
    const int y = 110;
    // Built in the order of the slots, which is also the order that Tab goes through them; a field
    // adds its own object, which points at the field.
    std::vector<DIALOG> dialog;
    // slots objects plus the zeroed DIALOG that ends the array.
    dialog.reserve(slots + 1);
    const auto add = [&dialog](const DIALOG& d) { dialog.push_back(d); };
    add(object(d_shadow_box_proc, x, y, 620, 330));
    add(object(d_ctext_proc, x + 310, y + 6, 0, 8, 0, const_cast<char*>("Variants")));
    // Allegro's list procs take their row callback in dp.
    add(object(choosingList, x + 8, y + 20, 170, 220, 0, reinterpret_cast<void*>(variantRow)));
    add(object(d_text_proc, x + 186, y + 20, 190, 8, 0, const_cast<char*>("parts drawn instead")));
    add(object(choosingList, x + 186, y + 30, 190, 96, 0, reinterpret_cast<void*>(substitutionRow)));
    add(object(d_text_proc, x + 186, y + 134, 190, 8, 0, const_cast<char*>("colours drawn instead")));
    add(object(choosingList, x + 186, y + 144, 190, 96, 0, reinterpret_cast<void*>(colourRow)));
    add(object(d_text_proc, x + 8, y + 250, 40, 8, 0, const_cast<char*>("name")));
    name.build(dialog, x + 48, y + 248, 130);
    add(object(d_button_proc, x + 8, y + 266, 54, 16, D_EXIT, const_cast<char*>("New")));
    add(object(d_button_proc, x + 66, y + 266, 54, 16, D_EXIT, const_cast<char*>("Rename")));
    add(object(d_button_proc, x + 124, y + 266, 54, 16, D_EXIT, const_cast<char*>("Delete")));
    add(object(d_check_proc, x + 384, y + 20, 120, 12, D_EXIT, const_cast<char*>("Mirror")));
    add(object(d_button_proc, x + 384, y + 40, 228, 16, D_EXIT,
               const_cast<char*>("Slot's part -> palette's")));
    add(object(d_button_proc, x + 384, y + 60, 228, 16, D_EXIT, const_cast<char*>("Remove substitution")));
    add(object(d_text_proc, x + 384, y + 92, 64, 8, 0, const_cast<char*>("colour")));
    colourFrom.build(dialog, x + 452, y + 90, 72);
    add(object(d_text_proc, x + 384, y + 110, 64, 8, 0, const_cast<char*>("drawn as")));
    colourTo.build(dialog, x + 452, y + 108, 72);
    add(object(d_button_proc, x + 532, y + 90, 80, 16, D_EXIT, const_cast<char*>("Pick")));
    add(object(d_button_proc, x + 384, y + 128, 228, 16, D_EXIT, const_cast<char*>("Add colour")));
    add(object(d_button_proc, x + 384, y + 148, 228, 16, D_EXIT, const_cast<char*>("Change colour")));
    add(object(d_button_proc, x + 384, y + 168, 228, 16, D_EXIT, const_cast<char*>("Remove colour")));
    add(object(d_text_proc, x + 384, y + 200, 228, 8, 0, const_cast<char*>("recoloured parts (none: all)")));
    parts.build(dialog, x + 384, y + 210, 228);
    add(object(d_button_proc, x + 384, y + 228, 228, 16, D_EXIT, const_cast<char*>("Set parts")));
    add(object(d_button_proc, x + 550, y + 306, 62, 16, D_EXIT, const_cast<char*>("Close")));
    // The zeroed DIALOG ends the array, as popup_dialog requires.
    add(DIALOG{});
    // A colour picked in the window becomes the from colour, and focus goes to the "drawn as"
    // field.
    if (picked) {
        colourFrom.put(picked->word());
    }
    Result result = Result::closed;
    int focus = picked ? static_cast<int>(toField) : static_cast<int>(variantList);
    // The sentinel differs from every choice and from none, so the first pass always fills the
    // parts field.
    std::optional<std::size_t> partsShownFor = std::numeric_limits<std::size_t>::max();
    for (bool open = true; open;) {
        // The list of variants always marks a row: with none chosen, its first is, so that its rows
        // show and the window behind draws it.
        if (!document.getVariantChoice().variant && !document.getVariants().empty()) {
            document.chooseVariant(0);
        }
        const std::optional<std::size_t> chosen = document.getVariantChoice().variant;
        // The field is rewritten only when the choice changes, so text typed there survives other
        // edits.
        if (chosen != partsShownFor) {
            showParts();
            partsShownFor = chosen;
        }
        const Variant* variant = chosenVariant();
        const int substitutions = variant != nullptr ? static_cast<int>(variant->substitutions.size()) : 0;
        const int colours = variant != nullptr ? static_cast<int>(variant->colours.size()) : 0;
        // Keeps the list rows in range after a removal. With 3 pairs and row 2 chosen, removing
        // one leaves 2 pairs and row 1; an empty list gives row 0.
        chosenSubstitution = std::clamp(chosenSubstitution, 0, std::max(substitutions - 1, 0));
        chosenColour = std::clamp(chosenColour, 0, std::max(colours - 1, 0));
        // With no variant chosen, the list shows row 0.
        dialog[variantList].d1 = chosen ? static_cast<int>(*chosen) : 0;
        dialog[substitutionList].d1 = chosenSubstitution;
        dialog[colourList].d1 = chosenColour;
        const bool mirrors = variant != nullptr && variant->mirrors();
        // The check box shows the chosen variant's flag. With no variant chosen, it is cleared.
        dialog[mirrorBox].flags =
            mirrors ? (dialog[mirrorBox].flags | D_SELECTED) : (dialog[mirrorBox].flags & ~D_SELECTED);
        // Compared with d1 after the popup to catch a row reached with the keys.
        const int variantShown = dialog[variantList].d1;
        // The window behind is redrawn before each popup, so it shows the current choice.
        redrawBehind();
        const int pressed = popup_dialog(dialog.data(), focus);
        // A row reached with the keys is chosen as a clicked one is.
        if (!document.getVariants().empty() && dialog[variantList].d1 != variantShown) {
            document.chooseVariant(static_cast<std::size_t>(dialog[variantList].d1));
        }
        chosenSubstitution = dialog[substitutionList].d1;
        chosenColour = dialog[colourList].d1;
        // A negative result keeps the last focus.
        focus = pressed >= 0 ? pressed : focus;
        // Commits the proposal and reports the outcome, refusals included.
        const auto edit = [&](ProposedEdit proposed) { tell(document.commit(std::move(proposed))); };
        switch (pressed) {
        case variantList:
            if (!document.getVariants().empty()) {
                document.chooseVariant(static_cast<std::size_t>(dialog[variantList].d1));
            }
            break;
        case substitutionList:
            break;
        case colourList:
            // The pair chosen is put in the fields, to be changed there.
            if (variant != nullptr && chosenColour < colours) {
                colourFrom.put(variant->colours[static_cast<std::size_t>(chosenColour)].from);
                colourTo.put(variant->colours[static_cast<std::size_t>(chosenColour)].to);
            }
            break;
        case newButton:
            edit(document.variantEdits().add(name.text()));
            break;
        case renameButton:
            edit(document.variantEdits().rename(name.text()));
            break;
        case deleteButton:
            edit(document.variantEdits().remove());
            break;
        case mirrorBox:
            // The check box has already toggled D_SELECTED when it closes the box, so the flag
            // read is the new state.
            edit(document.variantEdits().setMirror((dialog[mirrorBox].flags & D_SELECTED) != 0));
            break;
        case addSubstitutionButton: {
            // Both parts are gathered first. A missing slot is reported before a missing palette
            // part.
            const std::optional<std::int32_t> from = selectedSlotPart();
            const std::optional<std::int32_t> to = replacement();
            if (!from) {
                tell(EditorDocument::Outcome{false, "select the slot whose part is replaced first"});
            } else if (!to) {
                tell(EditorDocument::Outcome{false, "choose the part drawn instead in the palette first"});
            } else {
                edit(document.variantEdits().addSubstitution(*from, *to));
            }
            break;
        }
        case removeSubstitutionButton:
            // On an empty list, the clamped row 0 is passed, and removeSubstitution refuses it.
            edit(document.variantEdits().removeSubstitution(static_cast<std::size_t>(chosenSubstitution)));
            break;
        case pickButton:
            // Pick leaves the loop and returns pick, so the caller can take a colour from the
            // window.
            result = Result::pick;
            open = false;
            break;
        case addColourButton:
            edit(document.variantEdits().addColour(colourFrom.text(), colourTo.text()));
            break;
        case changeColourButton:
            edit(document.variantEdits().changeColour(static_cast<std::size_t>(chosenColour),
                                                      colourFrom.text(), colourTo.text()));
            break;
        case removeColourButton:
            edit(document.variantEdits().removeColour(static_cast<std::size_t>(chosenColour)));
            break;
        case partsButton:
            if (const std::optional<std::vector<std::int32_t>> ids = partIds(parts.text())) {
                edit(document.variantEdits().setParts(*ids));
                // Forces the field to be rewritten on the next pass, showing what the variant now
                // holds, with repeats dropped or unchanged when refused.
                partsShownFor = std::numeric_limits<std::size_t>::max();
            } else {
                tell(EditorDocument::Outcome{false, "the recoloured parts are part ids apart by blanks"});
            }
            break;
        // Close, a negative result and any other object end the box.
        default:
            open = false;
            break;
        }
    }
    // Cleared so that no list callback reads the document after run returns.
    shownDocument = nullptr;
    return result;
}

} // namespace partsprite
