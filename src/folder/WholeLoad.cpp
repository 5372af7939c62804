#include "folder/WholeLoad.h"

namespace partsprite {

namespace {

// The pause's handler is a plain function, so what it watches is kept here.
const RecordReader* watched = nullptr;
std::int64_t begun = 0;

void recordBegins(std::uint32_t) {
    if (watched != nullptr && watched->failed()) {
        throw WholeLoad::Stopped{};
    }
    ++begun;
}

} // namespace

WholeLoad::WholeLoad(const RecordReader& reader)
    : outerReader(watched), outerBegun(begun), pause(recordBegins) {
    watched = &reader;
    begun = 0;
}

WholeLoad::~WholeLoad() {
    watched = outerReader;
    begun = outerBegun;
}

std::int64_t WholeLoad::recordsBegun() const {
    return begun;
}

} // namespace partsprite
