/*
 * Checks a Sprite on its own, with no catalogue involved: its defaults, clamping of the part
 * count, copy assignment, and the rule that the id and offset arrays, the sprite position and the
 * slot objects change independently.
 */
#include "sprite/Sprite.h"

#include <gtest/gtest.h>

namespace partsprite {
namespace {

// All ten slots start as unlinked default parts, and every array entry starts at zero.
TEST(Sprite, DefaultHasOneSlotInUseTenDefaultPartsAndZeroedArrays) {
    Sprite sprite;
    EXPECT_EQ(sprite.getId(), 1);
    EXPECT_EQ(sprite.getHeaderValue1(), 0);
    EXPECT_EQ(sprite.getHeaderValue2(), 32);
    EXPECT_EQ(sprite.getHeaderValue3(), 32);
    EXPECT_EQ(sprite.getX(), 100);
    EXPECT_EQ(sprite.getY(), 100);
    EXPECT_EQ(sprite.getPartCount(), 1);
    for (std::size_t i = 0; i < Sprite::maxParts; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(*sprite.getPart(i), SpritePart());
        EXPECT_EQ(sprite.getPart(i)->getParent(), nullptr);
        EXPECT_EQ(sprite.getPartIds()[i], 0);
        EXPECT_EQ(sprite.getPartXOffsets()[i], 0);
        EXPECT_EQ(sprite.getPartYOffsets()[i], 0);
    }
}

TEST(Sprite, PartCountAboveTenIsClampedToTen) {
    struct Case {
        std::uint16_t given;
        std::uint16_t kept;
    };
    // Counts up to ten are kept as given; anything above is stored as ten.
    for (const Case& c : {Case{0, 0}, Case{9, 9}, Case{10, 10}, Case{11, 10}, Case{65535, 10}}) {
        SCOPED_TRACE(c.given);
        Sprite sprite;
        sprite.setPartCount(c.given);
        EXPECT_EQ(sprite.getPartCount(), c.kept);
    }
}

// Assignment copies all ten slots and array entries, including those past the count. The slot
// parent pointers are copied as they are, so they still point into the source.
TEST(Sprite, AssignmentCopiesEverySlotAndEntryAndKeepsTheSlotLinksOfTheSource) {
    Sprite source;
    source.setId(42);
    source.setPartCount(2);
    for (std::size_t i = 0; i < Sprite::maxParts; ++i) {
        const auto value = static_cast<std::int32_t>(i) + 1;
        source.setPartId(i, value);
        source.setPartXOffset(i, -value);
        source.setPartYOffset(i, 100 * value);
        source.getPart(i)->setName("slot " + std::to_string(i));
    }
    source.getPart(1)->setParent(source.getPart(0));
    source.getPart(1)->setXOffset(4);

    Sprite target;
    target = source;
    EXPECT_EQ(target, source);
    // Entries past the count are copied too.
    EXPECT_EQ(target.getPartIds()[9], 10);
    EXPECT_EQ(target.getPartYOffsets()[9], 1000);
    EXPECT_EQ(target.getPart(9)->getName(), "slot 9");

    // The copied slot 1 still hangs on the source's root until the target is rebuilt.
    EXPECT_EQ(target.getPart(1)->getParent(), source.getPart(0));
    source.getPart(0)->setX(300);
    target.getPart(0)->setX(7);
    // The target's slot 1 follows the source's root: 300 + 4 = 304. The target's own root, moved
    // to 7, plays no part.
    EXPECT_EQ(target.getPart(1)->getX(), 304);
}

// Array setters leave the slot objects alone, and the sprite's x and y are separate from the root
// slot's position.
TEST(Sprite, ArrayChangesDoNotReachTheSlotsAndTheSpritePositionIsNotTheRoots) {
    Sprite sprite;
    sprite.getPart(1)->setXOffset(3);
    sprite.setPartXOffset(1, 25);
    sprite.setPartYOffset(1, -25);
    sprite.setPartId(1, 9);
    EXPECT_EQ(sprite.getPartXOffsets()[1], 25);
    EXPECT_EQ(sprite.getPartYOffsets()[1], -25);
    EXPECT_EQ(sprite.getPartIds()[1], 9);
    EXPECT_EQ(sprite.getPart(1)->getXOffset(), 3);
    EXPECT_EQ(sprite.getPart(1)->getYOffset(), 0);

    sprite.setX(400);
    sprite.setY(300);
    EXPECT_EQ(sprite.getPart(0)->getX(), 100);
    EXPECT_EQ(sprite.getPart(0)->getY(), 100);

    // Slots are changed in place through the address handed out.
    sprite.getPart(0)->setX(12);
    EXPECT_EQ(sprite.getPart(0)->getX(), 12);
    // Sprite equality covers the slots, so a change made only to a slot makes the sprite differ
    // from a default one.
    EXPECT_NE(sprite, Sprite());
}

} // namespace
} // namespace partsprite
