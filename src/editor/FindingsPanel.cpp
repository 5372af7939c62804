#include "editor/FindingsPanel.h"

#include "tool/FindingReport.h"

#include <filesystem>

namespace partsprite {

namespace {

// The library's list callback carries no context of its own.
FindingsPanel* listed = nullptr;

} // namespace

FindingsPanel::FindingsPanel(EditorDocument& edited) : document(edited) {
    listed = this;
}

FindingsPanel::~FindingsPanel() {
    listed = nullptr;
}

void FindingsPanel::build(std::vector<DIALOG>& into, int x, int y, int w, int h) {
    dialog = &into;
    static const char title[] = "Findings of the check (choose one to go to it)";
    DIALOG label{};
    label.proc = d_text_proc;
    label.x = x;
    label.y = y - 10;
    label.w = static_cast<int>(sizeof title - 1) * 8;
    label.h = 8;
    label.dp = const_cast<char*>(title);
    into.push_back(label);
    list = into.size();
    DIALOG d{};
    d.proc = d_list_proc;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    d.dp = reinterpret_cast<void*>(row);
    // Nothing chosen until the user chooses.
    d.d1 = -1;
    into.push_back(d);
}

char* FindingsPanel::row(int index, int* listSize) {
    const std::vector<std::string>& rows = listed->rows;
    if (index < 0) {
        *listSize = static_cast<int>(rows.size());
        return nullptr;
    }
    return const_cast<char*>(rows[static_cast<std::size_t>(index)].c_str());
}

void FindingsPanel::refresh(ChangeMask changed) {
    if (!changed.has(ChangeMask::findings)) {
        return;
    }
    rows.clear();
    if (document.getFindings().empty()) {
        rows.push_back("none: the program reads both files as they are written");
    }
    for (Finding finding : document.getFindings()) {
        // The folder is in the title: the file's own name is enough.
        finding.file = std::filesystem::path(finding.file).filename().string();
        rows.push_back(findingLine(finding));
    }
    DIALOG& d = (*dialog)[list];
    if (d.d1 >= static_cast<int>(rows.size())) {
        d.d1 = -1;
        seen = -1;
    }
    d.flags |= D_DIRTY;
}

std::optional<std::string> FindingsPanel::takeChoice() {
    const int chosen = (*dialog)[list].d1;
    if (chosen == seen) {
        return std::nullopt;
    }
    seen = chosen;
    const std::vector<Finding>& findings = document.getFindings();
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= findings.size()) {
        return std::nullopt;
    }
    if (const std::optional<Selection> place = document.placeOf(findings[static_cast<std::size_t>(chosen)])) {
        if (place->sprite) {
            document.selectSprite(*place->sprite);
            document.selectSlot(place->slot);
        }
        document.selectPart(place->part);
    }
    return rows[static_cast<std::size_t>(chosen)];
}

} // namespace partsprite
