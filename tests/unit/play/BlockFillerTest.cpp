// The filler against its worked examples and against the step-by-step form on random grids.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "SlowBlockFiller.h"
#include "play/BlockFiller.h"

namespace {

std::vector<MapRect> Fill(const FillGrid& grid) {
    FillBlocks blocks;
    AutoFillBlock(grid, blocks);
    return {blocks.begin(), blocks.end()};
}

FillGrid GridWith(const std::vector<MapRect>& used) {
    FillGrid grid{};
    for (const MapRect& rect : used) SetFillStatus(grid, rect);
    return grid;
}

}  // namespace

TEST(BlockFiller, WorkedExamples) {
    // An empty child map: 21 full-height strips merged into one rectangle.
    EXPECT_EQ(Fill(FillGrid{}), (std::vector<MapRect>{{0, 0, 21, 27}}));
    // One 1 x 1 element at (10, 13): column 10's two strips cannot join either neighbour.
    EXPECT_EQ(Fill(GridWith({{10, 13, 1, 1}})),
              (std::vector<MapRect>{{0, 0, 10, 27}, {10, 0, 1, 13}, {10, 14, 1, 13}, {11, 0, 10, 27}}));
    // A free run reaching the bottom row keeps it; strips merge only at equal top and height.
    EXPECT_EQ(Fill(GridWith({{0, 0, 1, 25}, {1, 0, 1, 24}, {2, 0, 19, 27}})),
              (std::vector<MapRect>{{0, 25, 1, 2}, {1, 24, 1, 3}}));
    // A fully used grid needs no filler.
    EXPECT_TRUE(Fill(GridWith({{0, 0, 21, 27}})).empty());
}

TEST(BlockFiller, EqualsTheStepByStepFormOnSeededRandomGrids) {
    std::mt19937 random(20261224);
    for (int round = 0; round < 400; ++round) {
        FillGrid grid{};
        // A mix of densities and of scattered cells and rectangles, as child maps have.
        int rects = static_cast<int>(random() % 40);
        for (int i = 0; i < rects; ++i) {
            int x = static_cast<int>(random() % 21), y = static_cast<int>(random() % 27);
            int w = 1 + static_cast<int>(random() % 5), h = 1 + static_cast<int>(random() % 5);
            SetFillStatus(grid, {x, y, w, h});
        }
        int density = static_cast<int>(random() % 60);
        for (auto& column : grid)
            for (auto& cell : column)
                if (static_cast<int>(random() % 100) < density) cell = 1;
        ASSERT_EQ(Fill(grid), slowfill::AsMapRects(slowfill::AutoFillBlock(grid))) << "round " << round;
    }
    EXPECT_EQ(Fill(slowfill::Checkerboard()), slowfill::AsMapRects(slowfill::AutoFillBlock(slowfill::Checkerboard())));
}

TEST(BlockFiller, TheRectanglesCoverEveryFreeCellOnce) {
    FillGrid grid = slowfill::Checkerboard();
    SetFillStatus(grid, {3, 3, 6, 9});
    FillGrid covered = grid;
    for (const MapRect& rect : Fill(grid))
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            for (int y = rect.y; y < rect.y + rect.height; ++y) {
                ASSERT_EQ(covered[x][y], 0) << x << "," << y;
                covered[x][y] = 1;
            }
    for (const auto& column : covered)
        for (int cell : column) EXPECT_EQ(cell, 1);
}

TEST(BlockFiller, SetFillStatusStaysInsideTheGrid) {
    // Beyond the right and bottom edges: ignored.
    FillGrid grid = GridWith({{19, 25, 5, 5}});
    EXPECT_EQ(grid[20][26], 1);
    EXPECT_EQ(grid[18][26], 0);
    // Left of or above the grid: clipped at 0, nothing written outside.
    FillGrid clipped{};
    SetFillStatus(clipped, {-2, -3, 4, 5});
    for (int x = 0; x < 21; ++x)
        for (int y = 0; y < 27; ++y) EXPECT_EQ(clipped[x][y], x < 2 && y < 2 ? 1 : 0) << x << "," << y;
    // A rectangle far out of range, and one whose end overflows 32 bits, write nothing wrong.
    FillGrid far{};
    SetFillStatus(far, {-100, 5, 3, 1});
    SetFillStatus(far, {20, 26, INT32_MAX, INT32_MAX});
    EXPECT_EQ(far[20][26], 1);
    EXPECT_EQ(far[0][5], 0);
}
