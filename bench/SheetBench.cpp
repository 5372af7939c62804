// The editor's sheet view redrawing a large, crowded sheet, against the library calls that put the
// same sheet, grid, outlines and labels on the same bitmap. The scene lives in memory only, so the
// figure is the drawing and nothing read from disk.
#include "bench/PairBench.h"
#include "editor/SheetView.h"
#include "sprite/SpritePart.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace partsprite::bench {

namespace {

constexpr int sheetSize = 2048;
constexpr int cellSize = 16;
constexpr int cellsPerSide = sheetSize / cellSize;
constexpr int sheetParts = 10000;
constexpr int sheetEntry = 1;
constexpr int depth = 24;
// Odd, so that stepping by it over the 128 x 128 cells visits each cell once: the parts land
// scattered over the whole sheet and in no order of position, as parts added over time do.
constexpr std::uint32_t cellStride = 7919;

int colour(int r, int g, int b) {
    return makecol_depth(depth, r, g, b);
}

// A small mixing step, so that the sheet's content varies from cell to cell without a pattern the
// blit could take advantage of.
std::uint32_t mix(std::uint32_t value) {
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    value ^= value >> 16;
    return value;
}

// Colours of the drawn content keep their red channel at 30 or more, so that none of them is the
// outline colour (0, 200, 255) or the labels' black, which the check of the picture looks for.
int contentColour(std::uint32_t seed) {
    return colour(30 + static_cast<int>(seed % 200U), static_cast<int>((seed >> 8) % 256U),
                  static_cast<int>((seed >> 16) % 256U));
}

void drawSheetContent(BITMAP* sheet) {
    const int mask = bitmap_mask_color(sheet);
    clear_to_color(sheet, mask);
    for (int row = 0; row < cellsPerSide; ++row) {
        for (int column = 0; column < cellsPerSide; ++column) {
            const std::uint32_t seed = mix(static_cast<std::uint32_t>(row * cellsPerSide + column));
            const int x = column * cellSize;
            const int y = row * cellSize;
            const int half = cellSize / 2;
            switch (seed % 4U) {
            case 0: // left in the mask colour, as unused cells are
                break;
            case 1: // a filled cell with a masked hole
                rectfill(sheet, x, y, x + cellSize - 1, y + cellSize - 1, contentColour(seed >> 2));
                circlefill(sheet, x + half, y + half, 3, mask);
                break;
            case 2: // a round shape on the mask
                circlefill(sheet, x + half, y + half, half - 1, contentColour(seed >> 2));
                break;
            default: // strokes on the mask
                for (int i = 0; i < cellSize; i += 3) {
                    line(sheet, x, y + i, x + cellSize - 1 - i, y + cellSize - 1,
                         contentColour(seed >> (i % 8)));
                }
                break;
            }
        }
    }
}

// The sheet pixels a view at `zoom` from `origin` shows, clipped to the sheet.
struct Region {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

Region regionInView(EditorDocument::Point origin, int zoom) {
    return Region{std::max(0, origin.x), std::max(0, origin.y),
                  std::min(sheetSize, origin.x + (SheetView::width + zoom - 1) / zoom),
                  std::min(sheetSize, origin.y + (SheetView::height + zoom - 1) / zoom)};
}

// The scene, built once: a background and the sheet as datafile entries 0 and 1, and the parts.
class SheetScene {
public:
    SheetScene() {
        background = create_bitmap_ex(depth, SheetView::width, SheetView::height);
        sheet = create_bitmap_ex(depth, sheetSize, sheetSize);
        target = create_bitmap_ex(depth, SheetView::width, SheetView::height);
        if (background == nullptr || sheet == nullptr || target == nullptr) {
            throw std::runtime_error("cannot create the bitmaps of the sheet scene");
        }
        clear_to_color(background, colour(20, 60, 90));
        drawSheetContent(sheet);
        const auto bytes = [](const BITMAP* bitmap) { return static_cast<long>(bitmap->w) * bitmap->h * 3; };
        data[0] = DATAFILE{background, DAT_BITMAP, bytes(background), nullptr};
        data[1] = DATAFILE{sheet, DAT_BITMAP, bytes(sheet), nullptr};
        data[2] = DATAFILE{nullptr, DAT_END, 0, nullptr};

        parts.resize(sheetParts);
        std::uint32_t cell = 0;
        for (int i = 0; i < sheetParts; ++i) {
            SpritePart& part = parts[static_cast<std::size_t>(i)];
            part.setId(i + 1);
            part.setName("part " + std::to_string(i + 1));
            part.setSheetIndex(sheetEntry);
            part.setWidth(cellSize);
            part.setHeight(cellSize);
            part.setColumn(static_cast<std::uint16_t>(cell % cellsPerSide));
            part.setRow(static_cast<std::uint16_t>(cell / cellsPerSide));
            cell = (cell + cellStride) % (cellsPerSide * cellsPerSide);
        }
    }

    SheetScene(const SheetScene&) = delete;
    SheetScene& operator=(const SheetScene&) = delete;

    ~SheetScene() {
        destroy_bitmap(target);
        destroy_bitmap(sheet);
        destroy_bitmap(background);
    }

    /// A view of the sheet at `zoom`, centred on the middle of the sheet.
    static SheetView viewAt(int zoom) {
        SheetView view;
        view.sheet = sheetEntry;
        view.zoom = zoom;
        view.cellWidth = cellSize;
        view.cellHeight = cellSize;
        view.origin = EditorDocument::Point{sheetSize / 2 - SheetView::width / 2 / zoom,
                                            sheetSize / 2 - SheetView::height / 2 / zoom};
        return view;
    }

    void viewFrame(SheetView& view) { view.draw(target, 0, 0, data.data(), parts, std::nullopt); }

    /// The same sheet, grid, outlines and labels from the library's calls alone: the visible region
    /// in one stretch, the grid lines in view, and for every part whose cell reaches into the view
    /// (found by walking the parts) its outline and its id.
    int bareFrame(EditorDocument::Point origin, int zoom) {
        const Region region = regionInView(origin, zoom);
        const int width = region.right - region.left;
        const int height = region.bottom - region.top;
        const int viewLeft = (region.left - origin.x) * zoom;
        const int viewTop = (region.top - origin.y) * zoom;
        masked_stretch_blit(sheet, target, region.left, region.top, width, height, viewLeft, viewTop,
                            width * zoom, height * zoom);
        const int viewRight = viewLeft + width * zoom - 1;
        const int viewBottom = viewTop + height * zoom - 1;
        for (int gx = (region.left + cellSize - 1) / cellSize * cellSize; gx <= region.right;
             gx += cellSize) {
            vline(target, (gx - origin.x) * zoom, viewTop, viewBottom, gridColour);
        }
        for (int gy = (region.top + cellSize - 1) / cellSize * cellSize; gy <= region.bottom;
             gy += cellSize) {
            hline(target, viewLeft, (gy - origin.y) * zoom, viewRight, gridColour);
        }
        const int shownRight = origin.x + (SheetView::width + zoom - 1) / zoom;
        const int shownBottom = origin.y + (SheetView::height + zoom - 1) / zoom;
        int shown = 0;
        std::array<char, 16> label{};
        for (const SpritePart& part : parts) {
            const int cellX = part.getColumn() * part.getWidth();
            const int cellY = part.getRow() * part.getHeight();
            if (part.getSheetIndex() != sheetEntry || cellX >= shownRight || cellY >= shownBottom ||
                cellX + part.getWidth() <= origin.x || cellY + part.getHeight() <= origin.y) {
                continue;
            }
            const int ax = (cellX - origin.x) * zoom;
            const int ay = (cellY - origin.y) * zoom;
            rect(target, ax, ay, ax + part.getWidth() * zoom - 1, ay + part.getHeight() * zoom - 1,
                 outlineColour);
            *std::to_chars(label.data(), label.data() + label.size() - 1, part.getId()).ptr = '\0';
            textout_ex(target, font, label.data(), ax + 2, ay + 2, outlineColour, labelBackground);
            ++shown;
        }
        return shown;
    }

    /// Whether the view and the bare calls put the same outlines and labels in the same places,
    /// pixel for pixel, with at least one label among them. Only pixels in the outline colour or
    /// the labels' black are compared: the view also shades masked pixels, which the bare calls
    /// leave to whatever was below, and the sheet's own content holds neither colour.
    bool sameOutlinesAndLabels(SheetView& view, int& outlinePixels) {
        const int clear = colour(40, 40, 48);
        clear_to_color(target, clear);
        viewFrame(view);
        std::vector<int> fromView(static_cast<std::size_t>(SheetView::width * SheetView::height));
        for (int y = 0; y < SheetView::height; ++y) {
            for (int x = 0; x < SheetView::width; ++x) {
                fromView[static_cast<std::size_t>(y * SheetView::width + x)] = getpixel(target, x, y);
            }
        }
        clear_to_color(target, clear);
        bareFrame(view.origin, view.zoom);
        outlinePixels = 0;
        for (int y = 0; y < SheetView::height; ++y) {
            for (int x = 0; x < SheetView::width; ++x) {
                const int a = fromView[static_cast<std::size_t>(y * SheetView::width + x)];
                const int b = getpixel(target, x, y);
                const bool labelled = b == outlineColour || b == labelBackground;
                if ((a == outlineColour || a == labelBackground) != labelled || (labelled && a != b)) {
                    return false;
                }
                outlinePixels += b == outlineColour ? 1 : 0;
            }
        }
        return outlinePixels > 0;
    }

private:
    BITMAP* background = nullptr;
    BITMAP* sheet = nullptr;
    BITMAP* target = nullptr;
    std::array<DATAFILE, 3> data{};
    std::vector<SpritePart> parts;
    int gridColour = colour(90, 90, 110);
    int outlineColour = colour(0, 200, 255);
    int labelBackground = colour(0, 0, 0);
};

SheetScene& sheetScene() {
    static SheetScene shared;
    return shared;
}

void loadSheetScene(const benchmark::State&) {
    sheetScene();
}

// The label tells scripts/bench how many parts were in view and whether the picture was checked;
// a view that drew no labels still gets timed, so that the table shows it, but is marked.
std::string checkLabel(int shown, bool same) {
    return std::to_string(shown) + " parts in view" + (same && shown > 0 ? "" : " NOT-SAME");
}

void drawSheetView(benchmark::State& state) {
    SheetScene& scene = sheetScene();
    SheetView view = SheetScene::viewAt(static_cast<int>(state.range(0)));
    int outlinePixels = 0;
    const bool same = scene.sameOutlinesAndLabels(view, outlinePixels);
    const int shown = scene.bareFrame(view.origin, view.zoom);
    state.SetLabel(checkLabel(shown, same));
    for (auto _ : state) {
        scene.viewFrame(view);
        benchmark::ClobberMemory();
    }
}

void drawSheetBare(benchmark::State& state) {
    SheetScene& scene = sheetScene();
    const SheetView view = SheetScene::viewAt(static_cast<int>(state.range(0)));
    int shown = 0;
    for (auto _ : state) {
        shown = scene.bareFrame(view.origin, view.zoom);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(shown) + " parts in view");
}

double viewTimed(int zoom, std::int64_t frames) {
    SheetScene& scene = sheetScene();
    SheetView view = SheetScene::viewAt(zoom);
    return timeRuns(frames, [&] {
        scene.viewFrame(view);
        benchmark::ClobberMemory();
    });
}

double bareTimed(int zoom, std::int64_t frames) {
    SheetScene& scene = sheetScene();
    const SheetView view = SheetScene::viewAt(zoom);
    return timeRuns(frames, [&] {
        benchmark::DoNotOptimize(scene.bareFrame(view.origin, view.zoom));
        benchmark::ClobberMemory();
    });
}

PairFigure sheetPair(int zoom) {
    return PairFigure{"sheet." + std::to_string(zoom),
                      [zoom](std::int64_t n) { return viewTimed(zoom, n); },
                      [zoom](std::int64_t n) { return bareTimed(zoom, n); },
                      21,
                      0.05,
                      [zoom] {
                          SheetScene& scene = sheetScene();
                          SheetView view = SheetScene::viewAt(zoom);
                          int outlinePixels = 0;
                          const bool same = scene.sameOutlinesAndLabels(view, outlinePixels);
                          return checkLabel(scene.bareFrame(view.origin, view.zoom), same);
                      }};
}

const PairRegistration sheetZoom1(sheetPair(1));
const PairRegistration sheetZoom2(sheetPair(2));

BENCHMARK(drawSheetView)
    ->Name("sheet/view")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Setup(loadSheetScene);
BENCHMARK(drawSheetBare)
    ->Name("sheet/bare")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Setup(loadSheetScene);

} // namespace

} // namespace partsprite::bench
