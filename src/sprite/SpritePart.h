#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace partsprite {

/// One cell of a sheet bitmap with a name, an id and a screen position. A part may be placed
/// relative to a parent part; copies keep the parent link as it is.
class SpritePart {
public:
    /// Not owned; null makes `x`/`y` absolute. The parent must outlive every chained read.
    SpritePart* getParent() const { return parent; }
    void setParent(SpritePart* value) { parent = value; }

    /// A copy of the name.
    std::string getName() const { return name; }
    void setName(const std::string& value) { name = value; }

    std::int32_t getId() const { return id; }
    void setId(std::int32_t value) { id = value; }

    /// Cell column and row in the sheet, 0-based; the cell starts at (column * width, row * height).
    std::uint16_t getColumn() const { return column; }
    void setColumn(std::uint16_t value) { column = value; }
    std::uint16_t getRow() const { return row; }
    void setRow(std::uint16_t value) { row = value; }

    /// Cell size in pixels.
    std::uint16_t getHeight() const { return height; }
    void setHeight(std::uint16_t value) { height = value; }
    std::uint16_t getWidth() const { return width; }
    void setWidth(std::uint16_t value) { width = value; }

    /// Screen position of the top-left corner. With a parent, the parent's position (read the same
    /// way) plus this part's offset, kept to 16 bits; the result is also stored, so a value given
    /// to a linked part through the setter lasts only until the next read.
    std::uint16_t getX();
    std::uint16_t getY();
    void setX(std::uint16_t value) { x = value; }
    void setY(std::uint16_t value) { y = value; }

    /// Distance from the parent's position, in pixels.
    std::int16_t getXOffset() const { return xOffset; }
    void setXOffset(std::int16_t value) { xOffset = value; }
    std::int16_t getYOffset() const { return yOffset; }
    void setYOffset(std::int16_t value) { yOffset = value; }

    /// Carried with the part; nothing reads it and no file holds it.
    std::uint16_t getSpareValue() const { return spareValue; }
    void setSpareValue(std::uint16_t value) { spareValue = value; }

    /// Index of the datafile entry that holds the sheet bitmap.
    std::uint16_t getSheetIndex() const { return sheetIndex; }
    void setSheetIndex(std::uint16_t value) { sheetIndex = value; }

    /// Compares every value with the position as stored; the parent links are not compared.
    bool operator==(const SpritePart& other) const;

    /// Prints every value, the position as stored, and whether the part has a parent.
    friend void PrintTo(const SpritePart& part, std::ostream* out);

private:
    SpritePart* parent = nullptr;
    std::string name;
    std::int32_t id = 6;
    std::uint16_t column = 1;
    std::uint16_t row = 1;
    std::uint16_t height = 32;
    std::uint16_t width = 32;
    std::uint16_t x = 100;
    std::uint16_t y = 100;
    std::int16_t xOffset = 0;
    std::int16_t yOffset = 0;
    std::uint16_t spareValue = 1;
    std::uint16_t sheetIndex = 3;
};

/// Declared here as well so that it can be named outside the class.
void PrintTo(const SpritePart& part, std::ostream* out);

} // namespace partsprite
