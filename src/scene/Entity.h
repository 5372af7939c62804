#pragma once

#include <allegro.h>

#include <cstdint>
#include <iosfwd>
#include <string>

namespace partsprite {

/// A named object in a world larger than the screen: a world position in pixels, a box, a
/// picture cut from a cell of a sheet in the datafile, and a view origin that turns world
/// coordinates into screen coordinates. Also carries eight values that it only stores.
class Entity {
public:
    /// Cell (32, 32) of sheet entry 4.
    Entity() = default;
    /// Cell (0, 0) of sheet entry `sheet`.
    explicit Entity(std::int32_t sheet) : cellColumn(0), cellRow(0), sheetIndex(sheet) {}

    std::int32_t getValueA() const { return valueA; }
    void setValueA(std::int32_t value) { valueA = value; }
    std::int32_t getValueB() const { return valueB; }
    void setValueB(std::int32_t value) { valueB = value; }
    /// World position in pixels: the box's top-left corner and the drawn picture's centre.
    std::int32_t getX() const { return x; }
    void setX(std::int32_t value) { x = value; }
    std::int32_t getY() const { return y; }
    void setY(std::int32_t value) { y = value; }
    /// Size in pixels of the cell and of the box.
    std::int32_t getWidth() const { return width; }
    void setWidth(std::int32_t value) { width = value; }
    std::int32_t getHeight() const { return height; }
    void setHeight(std::int32_t value) { height = value; }
    std::int32_t getValueC() const { return valueC; }
    void setValueC(std::int32_t value) { valueC = value; }
    /// 0-based cell of the picture; it starts at (column * width, row * height) of the sheet.
    std::int32_t getCellColumn() const { return cellColumn; }
    void setCellColumn(std::int32_t value) { cellColumn = value; }
    std::int32_t getCellRow() const { return cellRow; }
    void setCellRow(std::int32_t value) { cellRow = value; }
    std::int32_t getValueD() const { return valueD; }
    void setValueD(std::int32_t value) { valueD = value; }
    std::int32_t getValueE() const { return valueE; }
    void setValueE(std::int32_t value) { valueE = value; }
    std::int32_t getValueF() const { return valueF; }
    void setValueF(std::int32_t value) { valueF = value; }
    /// Datafile entry that holds the sheet bitmap.
    std::int32_t getSheetIndex() const { return sheetIndex; }
    void setSheetIndex(std::int32_t value) { sheetIndex = value; }
    std::int32_t getValueG() const { return valueG; }
    void setValueG(std::int32_t value) { valueG = value; }
    std::string getName() const { return name; }
    void setName(const std::string& value) { name = value; }
    std::int32_t getValueH() const { return valueH; }
    void setValueH(std::int32_t value) { valueH = value; }

    /// The datafile whose entries are the sheets (not owned; must outlive every draw). With
    /// none, `draw` draws nothing.
    void setSheets(DATAFILE* value) { sheets = value; }

    /// Sets the view origin from a point in world pixels, split into whole tiles of 32 pixels
    /// and the rest, rounding down so that negative origins keep a rest of 0 to 31.
    void setViewOrigin(std::int32_t worldX, std::int32_t worldY);

    /// Whether the two boxes share a pixel (box: x to x + width - 1, y to y + height - 1).
    bool overlaps(Entity other) const;

    /// Draws the picture at double size, centred on the position relative to the view origin.
    /// Draws nothing when the sheet entry is missing, not a bitmap, or the cell leaves the sheet.
    void draw(BITMAP* target) const;

    /// Draws the name in white at the picture's top-left corner.
    void drawName(BITMAP* target) const;

    friend void PrintTo(const Entity& entity, std::ostream* out);

private:
    // Screen corner of the picture and the name: position less view origin less one size.
    std::int64_t left() const;
    std::int64_t top() const;

    std::int32_t valueA = 1;
    std::int32_t valueB = -1;
    std::int32_t x = 2060;
    std::int32_t y = 1594;
    std::int32_t width = 32;
    std::int32_t height = 32;
    std::int32_t valueC = 3;
    std::int32_t cellColumn = 32;
    std::int32_t cellRow = 32;
    std::int32_t valueD = 0;
    std::int32_t valueE = 1;
    std::int32_t valueF = 0;
    std::int32_t sheetIndex = 4;
    std::int32_t valueG = 0;
    std::string name = "none";
    std::int32_t valueH = 0;
    DATAFILE* sheets = nullptr;
    std::int32_t viewPixelX = 0;
    std::int32_t viewTileY = 0;
    std::int32_t viewPixelY = 0;
    std::int32_t viewTileX = 0;
};

void PrintTo(const Entity& entity, std::ostream* out);

} // namespace partsprite
