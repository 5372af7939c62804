/*
 * Keeps one text row per finding of the document's check and turns a chosen row into a selection
 * in the document. `refresh` rebuilds the rows only when the change mask names the findings.
 * `takeChoice` reads the list's new choice against the document's current findings, so rows and
 * findings share indices.
 */
#include "editor/FindingsPanel.h"

#include "folder/FindingReport.h"

#include <filesystem>

namespace partsprite {

FindingsPanel::FindingsPanel(EditorDocument& edited) : document(edited) {}

void FindingsPanel::build(PanelBuild& into, const PanelArea& area) {
    list.build(into.dialog, area.x, area.y + 10, area.w, area.h - 10,
               "Findings of the check (choose one to go to it)");
}

void FindingsPanel::refresh(ChangeMask changed) {
    if (!changed.has(ChangeMask::findings)) {
        return;
    }
    rows.clear();
    if (document.getFindings().empty()) {
        // With no findings a single placeholder row stands in. Its index 0 lies past the empty
        // findings, so `takeChoice` gives nothing for it.
        rows.push_back("none: the program reads both files as they are written");
    }
    for (Finding finding : document.getFindings()) {
        // The folder is in the title: the file's own name is enough.
        finding.file = std::filesystem::path(finding.file).filename().string();
        rows.push_back(findingLine(finding));
    }
    if (!list.chosen()) {
        // A choice beyond the new rows is no choice.
        list.show(std::nullopt);
    }
    list.markDirty();
}

std::optional<std::string> FindingsPanel::takeChoice() {
    const std::optional<std::size_t> chosen = list.takeNewChoice();
    const std::vector<Finding>& findings = document.getFindings();
    // Checking against the findings rather than the rows also turns away the placeholder row.
    if (!chosen || *chosen >= findings.size()) {
        return std::nullopt;
    }
    if (const std::optional<Selection> place = document.placeOf(findings[*chosen])) {
        if (place->sprite) {
            document.selectSprite(*place->sprite);
            document.selectSlot(place->slot);
        }
        document.selectPart(place->part);
    }
    return rows[*chosen];
}

} // namespace partsprite
