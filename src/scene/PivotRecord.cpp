#include "scene/PivotRecord.h"

#include <ostream>

namespace partsprite {

PivotRecord PivotRecord::ofSprite(std::int32_t id, const Pivot& pivot) {
    PivotRecord record;
    record.kind = spriteKind;
    record.spriteId = id;
    record.mode = pivot.mode == Pivot::Mode::point ? pointMode : pivot.text();
    record.x = pivot.mode == Pivot::Mode::point ? pivot.x : 0;
    record.y = pivot.mode == Pivot::Mode::point ? pivot.y : 0;
    return record;
}

PivotRecord PivotRecord::ofAnimation(const std::string& name, const Pivot& pivot) {
    PivotRecord record = ofSprite(0, pivot);
    record.kind = animationKind;
    record.animation = name;
    return record;
}

std::optional<Pivot> PivotRecord::pivot() const {
    if (mode == pointMode) {
        // The range --pivot takes, so that a pivot means the same from the file and from the
        // command line.
        if (x < -32768 || x > 32767 || y < -32768 || y > 32767) {
            return std::nullopt;
        }
        return Pivot{Pivot::Mode::point, x, y};
    }
    const std::optional<Pivot> named = Pivot::parse(mode);
    if (named && named->mode == Pivot::Mode::point) {
        return std::nullopt; // "3,4" is not a mode: a point is spelt "point 3,4,"
    }
    return named;
}

void PrintTo(const PivotRecord& record, std::ostream* os) {
    *os << record.kind << ' ';
    if (record.isSprite()) {
        *os << record.spriteId;
    } else {
        *os << "'" << record.animation << "'";
    }
    *os << ' ' << record.mode;
    if (record.mode == PivotRecord::pointMode) {
        *os << ' ' << record.x << ',' << record.y;
    }
}

} // namespace partsprite
