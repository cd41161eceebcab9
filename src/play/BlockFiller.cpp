/*
 * Turns an occupancy grid into rectangles over its free cells and tells which sides of a rectangle
 * face open space. The caller marks used cells with SetFillStatus, then AutoFillBlock sweeps the
 * columns from left to right, remembering only the previous column's runs. OpenSidesOf works on a
 * separate grid of solid cells.
 */
#include "play/BlockFiller.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int32_t kWidth = MapConstant::MAP_WIDTH_COUNT;
constexpr int32_t kHeight = MapConstant::MAP_HEIGHT_COUNT;

// One vertical run of free cells and the rectangle it belongs to.
struct Run {
    int32_t y;
    int32_t height;
    size_t rect;
};
constexpr size_t kMaxRuns = (kHeight + 1) / 2;

}  // namespace

void SetFillStatus(FillGrid& grid, const MapRect& rect) {
    int32_t x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    // Summed in 64 bits so a huge width cannot overflow. With x = -2 and width 5, columns 0 to 2
    // are marked.
    int64_t x1 = std::min<int64_t>(static_cast<int64_t>(rect.x) + rect.width, kWidth);
    int64_t y1 = std::min<int64_t>(static_cast<int64_t>(rect.y) + rect.height, kHeight);
    for (int32_t i = x0; i < x1; ++i)
        for (int32_t j = y0; j < y1; ++j) grid[i][j] = 1;
}

void AutoFillBlock(const FillGrid& grid, FillBlocks& out) {
    out.count = 0;
    std::array<Run, kMaxRuns> previous{}, current{};
    size_t previousCount = 0;
    for (int32_t x = 0; x < kWidth; ++x) {
        // One bit per row, so kHeight must stay below 32 for the shifts to be defined.
        uint32_t free = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            if (grid[x][y] == 0) free |= 1u << y;

        size_t currentCount = 0, p = 0;
        while (free != 0) {
            // Free rows 2 to 4 give the mask 11100: y is 2, the shifted mask 111 gives height 3,
            // and those bits are then cleared.
            int32_t y = std::countr_zero(free);
            int32_t height = std::countr_one(free >> y);
            free &= ~(((1u << height) - 1u) << y);
            // The previous column's runs are sorted by row: advance to the first not above this one.
            while (p < previousCount && previous[p].y < y) ++p;
            size_t rect;
            // A run of different height starts a new rectangle even if it overlaps the previous
            // one.
            if (p < previousCount && previous[p].y == y && previous[p].height == height) {
                rect = previous[p].rect;
                ++out.rects[rect].width;
            } else {
                rect = out.count++;
                out.rects[rect] = MapRect{x, y, 1, height};
            }
            current[currentCount++] = Run{y, height, rect};
        }
        previous = current;
        previousCount = currentCount;
    }
}

OpenSides OpenSidesOf(const FillGrid& mass, const MapRect& rect) {
    int32_t x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    int32_t x1 = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(rect.x) + rect.width, kWidth));
    int32_t y1 = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(rect.y) + rect.height, kHeight));
    if (x0 >= x1 || y0 >= y1) return {};
    auto column = [&](int32_t x) {
        if (x < 0 || x >= kWidth) return false;
        for (int32_t y = y0; y < y1; ++y)
            if (mass[x][y]) return false;
        return true;
    };
    auto row = [&](int32_t y) {
        if (y < 0 || y >= kHeight) return false;
        for (int32_t x = x0; x < x1; ++x)
            if (mass[x][y]) return false;
        return true;
    };
    // x1 and y1 are exclusive ends, so they are already the neighbouring column and row.
    return {column(x0 - 1), row(y0 - 1), column(x1), row(y1)};
}
