/*
 * Builds proposed edits to the sprite records and returns them as ProposedEdit values (an edit, or
 * a refusal, with a message) for a caller to commit. A sprite's slots form a chain: each slot's
 * offsets are relative to the slot before, and the root slot stands at a place of its own.
 * Structural edits take each slot's assembled screen position from positionsOf, change the lists
 * of ids and positions, and rebuild the offsets with placeSlots, so slots that are not meant to
 * move keep their place. Most methods index the sprites with the selected sprite and expect one to
 * be selected.
 */
#include "editor/SpriteEdits.h"

#include "editor/NextFreeId.h"
#include "editor/SlotOffsets.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace partsprite {

// Assembles a copy, leaving the record as it is; the positions are where each part stands once the
// chain is applied.
std::vector<ScreenPoint> SpriteEdits::positionsOf(const Sprite& record) const {
    Sprite assembled = record;
    assembled.assembleQuietly(catalogue);
    std::vector<ScreenPoint> places;
    for (std::size_t i = 0; i < assembled.getPartCount(); ++i) {
        SpritePart& part = *assembled.getPart(i);
        places.push_back(ScreenPoint{part.getX(), part.getY()});
    }
    return places;
}

ProposedEdit SpriteEdits::replaceSelected(const Sprite& changed, int slotAfter, std::string message,
                                          DocumentEdit::MergeKey merge) const {
    const Sprite& current = sprites[*selection.sprite];
    // An unchanged sprite gives no edit but still carries the message.
    if (changed == current) {
        return ProposedEdit{{}, std::move(message), {}};
    }
    DocumentEdit edit;
    edit.changes.push_back(
        DocumentEdit::Change<Sprite>{DocumentEdit::Kind::replace, *selection.sprite, current, changed});
    edit.selectionAfter = selection;
    edit.selectionAfter.slot = slotAfter;
    // Edits with an equal merge key can share one history step; nudge passes one so repeated
    // nudges of a slot can join.
    edit.merge = merge;
    return ProposedEdit{std::move(edit), std::move(message), {}};
}

ProposedEdit SpriteEdits::nudge(int dx, int dy) const {
    const Sprite* record = &sprites[*selection.sprite];
    // Only the root is refused; offsets of later slots can move.
    if (selection.slot == 0) {
        return ProposedEdit::refused(
            "the root part stands where the catalogue puts it; its offsets move nothing");
    }
    Sprite moved = *record;
    const auto k = static_cast<std::size_t>(selection.slot);
    // The stored offset is first cut to its low 16 bits, then the move is clamped: an offset of
    // 32760 nudged by 10 becomes 32767.
    moved.setPartXOffset(
        k, SlotOffsets::effective(moved.getPartXOffsets()[k]) +
               SlotOffsets::keepInRange(SlotOffsets::effective(moved.getPartXOffsets()[k]), dx));
    moved.setPartYOffset(
        k, SlotOffsets::effective(moved.getPartYOffsets()[k]) +
               SlotOffsets::keepInRange(SlotOffsets::effective(moved.getPartYOffsets()[k]), dy));
    // The last key field is 0, so every nudge of this slot of this sprite carries the same key.
    return replaceSelected(
        moved, selection.slot, {},
        DocumentEdit::MergeKey{DocumentEdit::MergeKey::Gesture::nudge, *selection.sprite, selection.slot, 0});
}

ProposedEdit SpriteEdits::setOffsets(std::int64_t x, std::int64_t y) const {
    const Sprite* record = &sprites[*selection.sprite];
    for (const std::int64_t value : {x, y}) {
        // Checked in 64 bits before the narrowing cast, so no out-of-range value is truncated into
        // range.
        if (value < SlotOffsets::minOffset || value > SlotOffsets::maxOffset) {
            return ProposedEdit::refused(
                "an offset must lie between -32768 and 32767, the range a slot keeps");
        }
    }
    Sprite moved = *record;
    const auto k = static_cast<std::size_t>(selection.slot);
    moved.setPartXOffset(k, static_cast<std::int32_t>(x));
    moved.setPartYOffset(k, static_cast<std::int32_t>(y));
    // The root is not refused here: its offsets are stored, only with a warning.
    return replaceSelected(moved, selection.slot,
                           selection.slot == 0 ? "the root part's offsets are kept but move nothing" : "");
}

ProposedEdit SpriteEdits::setPartId(std::int64_t partId) const {
    const Sprite* record = &sprites[*selection.sprite];
    // Either reading of 32 bits is accepted: 4294967295 and -1 both store as -1.
    if (partId < std::numeric_limits<std::int32_t>::min() ||
        partId > std::numeric_limits<std::uint32_t>::max()) {
        return ProposedEdit::refused("a part id must lie between -2147483648 and 4294967295");
    }
    Sprite changed = *record;
    // The file keeps part ids as unsigned 32-bit numbers and the sprite as signed: the same bits.
    changed.setPartId(static_cast<std::size_t>(selection.slot),
                      static_cast<std::int32_t>(static_cast<std::uint32_t>(partId)));
    // Looked up by the stored value, so both readings find the same part; the message repeats the
    // number as typed.
    const bool known = catalogue.find(changed.getPartIds()[selection.slot]) != nullptr;
    return replaceSelected(changed, selection.slot,
                           known ? ""
                                 : "the catalogue has no part " + std::to_string(partId) +
                                       ": the program shows the default part there");
}

void SpriteEdits::placeSlots(Sprite& record, const std::vector<std::int32_t>& ids,
                             const std::vector<ScreenPoint>& places) {
    // `places` must hold one position per id. Slot 0's offsets are not written, so it keeps
    // whatever offsets the record held there; each later offset is the wrapped difference from the
    // position before.
    record.setPartCount(static_cast<std::uint16_t>(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        record.setPartId(i, ids[i]);
        if (i > 0) {
            record.setPartXOffset(i, SlotOffsets::between(places[i - 1].x, places[i].x));
            record.setPartYOffset(i, SlotOffsets::between(places[i - 1].y, places[i].y));
        }
    }
}

ProposedEdit SpriteEdits::addSlot(std::int32_t partId) const {
    const Sprite* record = &sprites[*selection.sprite];
    const int inUse = record->getPartCount();
    if (inUse >= Sprite::maxParts) {
        return ProposedEdit::refused("a sprite holds at most 10 parts: remove one before adding another");
    }
    std::vector<std::int32_t> ids(record->getPartIds(), record->getPartIds() + inUse);
    std::vector<ScreenPoint> places = positionsOf(*record);
    // With no slot selected the new slot goes after the last; on an empty sprite `after` is -1, so
    // `at` is 0 and it becomes the root.
    const int after = selection.slot >= 0 ? selection.slot : inUse - 1;
    const auto at = static_cast<std::size_t>(after + 1);
    // Where the slot before it stands, so no later slot moves; the root place for a first slot.
    const ScreenPoint place = after >= 0 ? places[static_cast<std::size_t>(after)] : rootPlace();
    ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), partId);
    places.insert(places.begin() + static_cast<std::ptrdiff_t>(at), place);
    Sprite changed = *record;
    placeSlots(changed, ids, places);
    // placeSlots leaves slot 0's offsets untouched, so a new root would otherwise inherit the old
    // root's values.
    if (at == 0) {
        changed.setPartXOffset(0, 0);
        changed.setPartYOffset(0, 0);
    }
    // The inserted slot becomes the selected one.
    return replaceSelected(changed, static_cast<int>(at),
                           catalogue.find(partId) != nullptr
                               ? ""
                               : "the catalogue has no part " + std::to_string(partId) +
                                     ": the program shows the default part there");
}

ScreenPoint SpriteEdits::rootPlace() {
    // Every catalogue part, and the default part, stands at the default position of a part.
    SpritePart part;
    return ScreenPoint{part.getX(), part.getY()};
}

ProposedEdit SpriteEdits::removeSlot() const {
    const Sprite* record = &sprites[*selection.sprite];
    const int inUse = record->getPartCount();
    std::vector<std::int32_t> ids(record->getPartIds(), record->getPartIds() + inUse);
    std::vector<ScreenPoint> places = positionsOf(*record);
    // Needs a selected slot; it indexes the lists directly.
    const auto at = static_cast<std::size_t>(selection.slot);
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(at));
    places.erase(places.begin() + static_cast<std::ptrdiff_t>(at));
    std::string message;
    // Removing the root moves the next slot to the root place; later slots keep their screen
    // positions because their offsets are recomputed against it.
    if (at == 0 && !places.empty()) {
        places[0] = rootPlace();
        message = "the next part became the root and stands at the root's place";
    }
    Sprite changed = *record;
    placeSlots(changed, ids, places);
    const int remaining = inUse - 1;
    // Selects the same index, or the new last slot, or none once the sprite is empty: removing
    // slot 3 of 4 leaves 3 slots and selects slot 2.
    return replaceSelected(changed, remaining == 0 ? -1 : std::min(selection.slot, remaining - 1),
                           std::move(message));
}

ProposedEdit SpriteEdits::moveSlot(bool towardsRoot) const {
    const Sprite* record = &sprites[*selection.sprite];
    const int inUse = record->getPartCount();
    const int from = selection.slot;
    // Moving swaps the slot with its neighbour in the chain order.
    const int to = towardsRoot ? from - 1 : from + 1;
    if (to < 0 || to >= inUse) {
        return ProposedEdit::refused(towardsRoot ? "the root part is first already"
                                                 : "this part is last already");
    }
    std::vector<std::int32_t> ids(record->getPartIds(), record->getPartIds() + inUse);
    std::vector<ScreenPoint> places = positionsOf(*record);
    std::swap(ids[static_cast<std::size_t>(from)], ids[static_cast<std::size_t>(to)]);
    // Positions swap along with ids, so both parts keep their screen spots and only the order
    // changes.
    std::swap(places[static_cast<std::size_t>(from)], places[static_cast<std::size_t>(to)]);
    std::string message;
    // Whenever slot 0 is involved, the part that now is root goes to the root place; the other
    // keeps its position.
    if (std::min(from, to) == 0) {
        places[0] = rootPlace();
        message = "the new root part stands at the root's place, which comes from the catalogue";
    }
    Sprite changed = *record;
    placeSlots(changed, ids, places);
    return replaceSelected(changed, to, std::move(message));
}

ProposedEdit SpriteEdits::setHeaderValues(std::int64_t first, std::int64_t second, std::int64_t third) const {
    const Sprite* record = &sprites[*selection.sprite];
    for (const std::int64_t value : {first, second, third}) {
        // Each header value must fit 16 bits unsigned; any one out of range refuses the whole
        // edit.
        if (value < 0 || value > std::numeric_limits<std::uint16_t>::max()) {
            return ProposedEdit::refused("a header value must lie between 0 and 65535");
        }
    }
    Sprite changed = *record;
    changed.setHeaderValue1(static_cast<std::uint16_t>(first));
    changed.setHeaderValue2(static_cast<std::uint16_t>(second));
    changed.setHeaderValue3(static_cast<std::uint16_t>(third));
    return replaceSelected(changed, selection.slot);
}

std::int32_t SpriteEdits::nextFreeId() const {
    return partsprite::nextFreeId(sprites);
}

ProposedEdit SpriteEdits::insert(std::size_t at, const Sprite& sprite) const {
    DocumentEdit edit;
    edit.changes.push_back(DocumentEdit::Change<Sprite>{DocumentEdit::Kind::insert, at, Sprite(), sprite});
    // The new sprite becomes selected with no slot; the selected part is carried over.
    edit.selectionAfter = Selection{at, -1, selection.part};
    return ProposedEdit{std::move(edit), "sprite " + std::to_string(sprite.getId()) + " added", {}};
}

ProposedEdit SpriteEdits::newSprite() const {
    Sprite sprite;
    sprite.setId(nextFreeId());
    // A new sprite starts with no slots.
    sprite.setPartCount(0);
    return insert(sprites.size(), sprite);
}

ProposedEdit SpriteEdits::duplicate() const {
    Sprite copied = sprites[*selection.sprite];
    copied.setId(nextFreeId());
    // The copy goes right after the original, under the next free id.
    return insert(*selection.sprite + 1, copied);
}

ProposedEdit SpriteEdits::remove(const AnimationEdits& animations, bool removeFrames) const {
    const std::size_t at = *selection.sprite;
    DocumentEdit edit;
    const std::int32_t id = sprites[at].getId();
    // Frames only depend on this record when it is the sole sprite with its id; another record
    // with the same id still serves them.
    const bool lastOfId = std::count_if(sprites.begin(), sprites.end(),
                                        [id](const Sprite& sprite) { return sprite.getId() == id; }) == 1;
    if (const std::vector<std::string> users = animations.animationsUsing(id); lastOfId && !users.empty()) {
        if (!removeFrames) {
            std::string names;
            for (std::size_t i = 0; i < users.size(); ++i) {
                // Names are joined as "a", "a and b" or "a, b and c".
                names += (i == 0 ? "" : i + 1 == users.size() ? " and " : ", ") + users[i];
            }
            return ProposedEdit::refused("sprite " + std::to_string(id) + " is a frame of " + names +
                                         ": delete it with those frames, or remove them first");
        }
        // With removeFrames, the frames leave in the same edit as the sprite.
        edit.animationChanges = animations.framesRemoved(id);
    }
    edit.changes.push_back(
        DocumentEdit::Change<Sprite>{DocumentEdit::Kind::erase, at, sprites[at], Sprite()});
    edit.selectionAfter = selection;
    // Selects the sprite now at the same position, or the new last one: deleting index 4 of 5
    // selects 3; deleting the only sprite selects none.
    edit.selectionAfter.sprite =
        sprites.size() > 1 ? std::optional<std::size_t>(std::min(at, sprites.size() - 2)) : std::nullopt;
    edit.selectionAfter.slot = -1;
    return ProposedEdit{std::move(edit), "sprite " + std::to_string(id) + " deleted", {}};
}

std::optional<SpriteClip> SpriteEdits::copy() const {
    if (!selection.sprite) {
        return std::nullopt;
    }
    const Sprite& record = sprites[*selection.sprite];
    SpriteClip clip;
    // With no slot selected the whole sprite is copied; otherwise the selected slot and every slot
    // after it, with offsets cut to 16 bits.
    if (selection.slot < 0) {
        clip.sprite = record;
        return clip;
    }
    for (int i = selection.slot; i < record.getPartCount(); ++i) {
        clip.slots.push_back(SpriteClip::Slot{record.getPartIds()[i],
                                              SlotOffsets::effective(record.getPartXOffsets()[i]),
                                              SlotOffsets::effective(record.getPartYOffsets()[i])});
    }
    return clip;
}

ProposedEdit SpriteEdits::paste(const SpriteClip& clip) const {
    // A whole-sprite clip, or no sprite selected, makes a new sprite, inserted after the selected
    // one or at the end.
    if (clip.sprite || !selection.sprite) {
        Sprite sprite;
        if (clip.sprite) {
            sprite = *clip.sprite;
        } else {
            sprite.setPartCount(0);
            std::vector<std::int32_t> ids;
            std::vector<ScreenPoint> places;
            ScreenPoint place = rootPlace();
            // Slots past the sprite limit are dropped; the first stands at the root place and each
            // next one at its clip offset from the one before.
            for (std::size_t i = 0; i < clip.slots.size() && i < Sprite::maxParts; ++i) {
                if (i > 0) {
                    place = ScreenPoint{place.x + clip.slots[i].x, place.y + clip.slots[i].y};
                }
                ids.push_back(clip.slots[i].partId);
                places.push_back(place);
            }
            placeSlots(sprite, ids, places);
        }
        sprite.setId(nextFreeId());
        return insert(selection.sprite ? *selection.sprite + 1 : sprites.size(), sprite);
    }
    const Sprite& record = sprites[*selection.sprite];
    const int inUse = record.getPartCount();
    const auto total = static_cast<std::size_t>(inUse) + clip.slots.size();
    if (total > Sprite::maxParts) {
        return ProposedEdit::refused("a sprite holds at most 10 parts: pasting " +
                                     std::to_string(clip.slots.size()) + " slots here would make " +
                                     std::to_string(total));
    }
    std::vector<std::int32_t> ids(record.getPartIds(), record.getPartIds() + inUse);
    std::vector<ScreenPoint> places = positionsOf(record);
    // Pasted slots go after the selected slot, or after the last; the first keeps its copied
    // offset from its new predecessor.
    const int after = selection.slot >= 0 ? selection.slot : inUse - 1;
    auto at = static_cast<std::size_t>(after + 1);
    const std::size_t first = at;
    ScreenPoint place = after >= 0 ? places[static_cast<std::size_t>(after)] : rootPlace();
    for (std::size_t i = 0; i < clip.slots.size(); ++i) {
        // A pasted root stands at the root's place, which comes from the catalogue.
        if (at > 0) {
            place = ScreenPoint{place.x + clip.slots[i].x, place.y + clip.slots[i].y};
        }
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), clip.slots[i].partId);
        // Original slots after the insertion keep their screen positions, so their offsets are
        // rebuilt against the last pasted slot.
        places.insert(places.begin() + static_cast<std::ptrdiff_t>(at), place);
        ++at;
    }
    Sprite changed = record;
    placeSlots(changed, ids, places);
    // A pasted root gets zero offsets, as in addSlot.
    if (first == 0) {
        changed.setPartXOffset(0, 0);
        changed.setPartYOffset(0, 0);
    }
    // The first pasted slot becomes selected.
    return replaceSelected(changed, static_cast<int>(first),
                           std::to_string(clip.slots.size()) +
                               (clip.slots.size() == 1 ? " slot pasted" : " slots pasted"));
}

} // namespace partsprite
