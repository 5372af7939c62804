#include "sprite/SpritePart.h"

#include <gtest/gtest.h>

#include <memory>

namespace partsprite {
namespace {

TEST(SpritePart, DefaultsAreTheSecondCellOfTheSecondRowOnSheet3) {
    SpritePart part;
    EXPECT_EQ(part.getName(), "");
    EXPECT_EQ(part.getId(), 6);
    EXPECT_EQ(part.getColumn(), 1);
    EXPECT_EQ(part.getRow(), 1);
    EXPECT_EQ(part.getWidth(), 32);
    EXPECT_EQ(part.getHeight(), 32);
    EXPECT_EQ(part.getX(), 100);
    EXPECT_EQ(part.getY(), 100);
    EXPECT_EQ(part.getXOffset(), 0);
    EXPECT_EQ(part.getYOffset(), 0);
    EXPECT_EQ(part.getSpareValue(), 1);
    EXPECT_EQ(part.getSheetIndex(), 3);
    EXPECT_EQ(part.getParent(), nullptr);
}

TEST(SpritePart, ChainedReadsAddOffsetsUpToTheRootAndRefreshTheStoredPositions) {
    SpritePart root;
    SpritePart a;
    SpritePart b;
    a.setParent(&root);
    a.setXOffset(8);
    a.setYOffset(-40);
    b.setParent(&a);
    b.setYOffset(16);

    EXPECT_EQ(b.getY(), 76);
    // The read through the chain stored A's position: detached, A shows what it was given.
    a.setParent(nullptr);
    EXPECT_EQ(a.getY(), 60);
    a.setParent(&root);

    // Positions follow the root lazily, with nothing called on the children in between.
    root.setX(200);
    EXPECT_EQ(b.getX(), 208);
    EXPECT_EQ(a.getX(), 208);

    // A value given to a linked part lasts only until its next read.
    b.setX(5);
    EXPECT_EQ(b.getX(), 208);

    // Without a parent the stored value comes back unchanged.
    root.setY(65535);
    EXPECT_EQ(root.getY(), 65535);
}

TEST(SpritePart, ChainedPositionsWrapAtSixteenBits) {
    struct Case {
        std::uint16_t parentPosition;
        std::int16_t offset;
        std::uint16_t expected;
    };
    const Case cases[] = {{5, -8, 65533}, {65530, 10, 4}, {0, -32768, 32768}, {65535, 32767, 32766}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.parentPosition << " + " << c.offset);
        SpritePart parent;
        parent.setX(c.parentPosition);
        parent.setY(c.parentPosition);
        SpritePart child;
        child.setParent(&parent);
        child.setXOffset(c.offset);
        child.setYOffset(c.offset);
        EXPECT_EQ(child.getX(), c.expected);
        EXPECT_EQ(child.getY(), c.expected);
    }
}

TEST(SpritePart, CopiesKeepTheParentLinkAndLeaveTheParentAlone) {
    SpritePart root;
    root.setName("root");
    SpritePart child;
    child.setName("arm");
    child.setParent(&root);
    child.setXOffset(-3);

    auto copy = std::make_unique<SpritePart>(child);
    EXPECT_EQ(copy->getParent(), &root);
    root.setX(50);
    EXPECT_EQ(copy->getX(), 47);

    SpritePart assigned;
    assigned = child;
    EXPECT_EQ(assigned.getParent(), &root);
    EXPECT_EQ(assigned, child);

    copy.reset();
    EXPECT_EQ(root.getName(), "root");
    EXPECT_EQ(root.getX(), 50);
    EXPECT_EQ(child.getX(), 47);
}

} // namespace
} // namespace partsprite
