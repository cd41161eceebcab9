#pragma once
// The filler blocks of a child map: every free cell of the 21 x 27 grid covered by rectangles.
// Free cells are cut into vertical runs per column (top to bottom, columns left to right); then
// each run, in that order, absorbs the run of the same top row and height in the next column,
// and so on along the chain. The result lists the merged rectangles in the order of the run
// that starts each, so it is disjoint and covers every free cell exactly once.
#include <array>
#include <cstddef>
#include <cstdint>

#include "map/Condition.h"
#include "shell/MapConstant.h"

// Occupancy indexed [x][y]: non-zero for a used cell.
using FillGrid = std::array<std::array<int32_t, MapConstant::MAP_HEIGHT_COUNT>, MapConstant::MAP_WIDTH_COUNT>;

// Marks the cells of rect in grid. Cells beyond the grid's edges are ignored; a rectangle that
// starts left of or above the grid is clipped at 0 (the child map warns of it once, when built).
void SetFillStatus(FillGrid& grid, const MapRect& rect);

struct FillBlocks {
    // At most every other cell of a column starts a run: 14 runs in each of 21 columns.
    static constexpr size_t kCapacity = MapConstant::MAP_WIDTH_COUNT * ((MapConstant::MAP_HEIGHT_COUNT + 1) / 2);
    std::array<MapRect, kCapacity> rects;
    size_t count = 0;

    const MapRect* begin() const { return rects.data(); }
    const MapRect* end() const { return rects.data() + count; }
    size_t size() const { return count; }
    const MapRect& operator[](size_t i) const { return rects[i]; }
};

// The filler rectangles of the grid; allocates nothing.
void AutoFillBlock(const FillGrid& grid, FillBlocks& out);

// The sides of rect (inside the grid) along which no cell of mass lies: where a block drawn over
// rect ends, rather than running on into its neighbours. A side on the grid's edge is not open.
struct OpenSides {
    bool left = false, top = false, right = false, bottom = false;
    bool operator==(const OpenSides&) const = default;
};
OpenSides OpenSidesOf(const FillGrid& mass, const MapRect& rect);
