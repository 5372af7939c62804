#include "folder/FolderCheck.h"

#include "data/StagedFile.h"
#include "folder/DataCheck.h"

#include <algorithm>

namespace partsprite {

namespace {

// `text` in a new file beside `name`, of a name no one can guess, for the check to read; gone with
// the result.
StagedFile stagedBeside(const std::string& name, const std::string& text) {
    StagedFile staged(name);
    staged.write(text);
    staged.finish();
    return staged;
}

Finding noFileYet(const std::string& name) {
    return Finding{name, 0, 0, Finding::Severity::warning,
                   "there is no such file yet: the list starts empty and the first save creates it"};
}

} // namespace

bool FolderCheck::checkOpened(const std::vector<Text>& texts) {
    // The check refuses a missing file; the editor starts such a list empty, so the check reads an
    // empty stand-in in its place.
    std::vector<StagedFile> standIns;
    std::vector<std::string> missing;
    std::vector<std::string> standInNames;
    DataFiles checked = files;
    for (const Text& text : texts) {
        if (!text.missing) {
            continue;
        }
        missing.push_back(files.*text.file);
        standIns.push_back(stagedBeside(files.*text.file, ""));
        if (standIns.back().ok()) {
            checked.*text.file = standIns.back().temporaryPath().string();
            standInNames.push_back(checked.*text.file);
        }
    }
    return run(checked, missing, standInNames);
}

bool FolderCheck::checkEdited(const std::vector<Text>& texts) {
    std::vector<StagedFile> staged;
    DataFiles checked = files;
    for (const Text& text : texts) {
        staged.push_back(stagedBeside(files.*text.file, text.text));
        if (!staged.back().ok()) {
            findings.assign(1, Finding{files.*text.file, 0, 0, Finding::Severity::error,
                                       "the edits cannot be checked: no file can be made beside it (" +
                                           staged.back().error() + ")"});
            return false;
        }
        checked.*text.file = staged.back().temporaryPath().string();
    }
    const bool ran = run(checked, {}, {});
    for (Finding& finding : findings) {
        for (const Text& text : texts) {
            if (finding.file == checked.*text.file) {
                finding.file = files.*text.file;
            }
        }
    }
    for (const Text& text : texts) {
        if (text.missing) {
            findings.insert(findings.begin(), noFileYet(files.*text.file));
        }
    }
    return ran;
}

bool FolderCheck::run(const DataFiles& checked, const std::vector<std::string>& missing,
                      const std::vector<std::string>& standIns) {
    // The check draws at the program's depth, and the datafile it loads is converted to the depth
    // in effect, which in the editor is the window's.
    struct ProgramDepth {
        int previous = get_color_depth();
        ProgramDepth() { set_color_depth(24); }
        ~ProgramDepth() { set_color_depth(previous); }
    } programDepth;
    findings.clear();
    DataCheck check(checked, data);
    const bool ran = check.run();
    for (const std::string& path : missing) {
        findings.push_back(noFileYet(path));
    }
    if (!ran) {
        for (const std::string& error : check.getReadErrors()) {
            findings.push_back(Finding{files.data, 0, 0, Finding::Severity::error, error});
        }
        return false;
    }
    for (const Finding& finding : check.getFindings()) {
        // Findings about an empty stand-in of a missing file are not about the user's files.
        if (std::find(standIns.begin(), standIns.end(), finding.file) == standIns.end()) {
            findings.push_back(finding);
        }
    }
    return true;
}

} // namespace partsprite
