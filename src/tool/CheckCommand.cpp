#include "tool/Tool.h"

#include "tool/DataCheck.h"
#include "tool/FindingWriter.h"
#include "tool/ToolUsage.h"

namespace partsprite {

int Tool::check(const ToolRequest& request) {
    // Each finding is written as soon as the check is sure of its place, so that a large folder's
    // report costs no memory of its own.
    FindingWriter writer(out, request.json ? FindingWriter::Format::json : FindingWriter::Format::lines);
    DataCheck dataCheck(request.files);
    if (!dataCheck.run(writer)) {
        for (const std::string& error : dataCheck.getReadErrors()) {
            err << programName << " check: " << error << '\n';
        }
        return 2;
    }
    writer.finish();
    return writer.errors() > 0 ? 1 : 0;
}

} // namespace partsprite
