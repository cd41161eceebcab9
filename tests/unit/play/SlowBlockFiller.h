#pragma once
// The filler algorithm written out step by step as it is described, with lists of float
// rectangles and equality searches: the reference the fast filler is checked and measured against.
#include <algorithm>
#include <vector>

#include "play/BlockFiller.h"

namespace slowfill {

struct Rect {
    float x, y, width, height;
    bool operator==(const Rect&) const = default;
};

inline std::vector<Rect> AutoFillBlock(const FillGrid& status) {
    // Vertical strips, column by column, top to bottom.
    std::vector<Rect> strips;
    for (int x = 0; x < MapConstant::MAP_WIDTH_COUNT; ++x) {
        int counter = 0;
        for (int y = 0; y < MapConstant::MAP_HEIGHT_COUNT; ++y) {
            if (status[x][y] == 0) {
                ++counter;
                if (y == MapConstant::MAP_HEIGHT_COUNT - 1) {
                    strips.push_back({float(x), float(y - counter + 1), 1, float(counter)});
                    counter = 0;
                }
            } else if (counter > 0) {
                strips.push_back({float(x), float(y - counter), 1, float(counter)});
                counter = 0;
            }
        }
    }
    // Greedy horizontal merging over a copy of the strips.
    std::vector<Rect> copy = strips;
    auto contains = [&strips](const Rect& r) { return std::find(strips.begin(), strips.end(), r) != strips.end(); };
    for (size_t m = 0; m < copy.size(); ++m) {
        Rect cur = copy[m];
        if (!contains(cur)) continue;
        bool absorbed = false;
        for (size_t k = m + 1; k < copy.size(); ++k) {
            if (contains(copy[k]) && copy[k].y == cur.y && copy[k].height == cur.height && copy[k].x == cur.x + cur.width) {
                cur.width += copy[k].width;
                strips.erase(std::find(strips.begin(), strips.end(), copy[k]));
                absorbed = true;
            }
        }
        if (absorbed) {
            for (Rect& r : strips)
                if (r.x == cur.x && r.y == cur.y) {
                    r.width = cur.width;
                    break;
                }
        }
    }
    return strips;
}

inline std::vector<MapRect> AsMapRects(const std::vector<Rect>& rects) {
    std::vector<MapRect> out;
    for (const Rect& r : rects) out.push_back({int32_t(r.x), int32_t(r.y), int32_t(r.width), int32_t(r.height)});
    return out;
}

// The worst grid for both: a checkerboard of single blocked cells. Every strip is one cell and no
// two neighbouring columns share a row, so nothing merges: the most rectangles, and the longest
// searches of the step-by-step form.
inline FillGrid Checkerboard() {
    FillGrid grid{};
    for (int x = 0; x < MapConstant::MAP_WIDTH_COUNT; ++x)
        for (int y = 0; y < MapConstant::MAP_HEIGHT_COUNT; ++y) grid[x][y] = (x + y) % 2;
    return grid;
}

}  // namespace slowfill
