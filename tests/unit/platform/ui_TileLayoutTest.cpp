// The geometry of tiled images: pieces that cover the destination exactly, at the drawn scale,
// with borders drawn once at each end, and the template attributes that ask for it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/Node.h"
#include "platform/ui/TileLayout.h"
#include "platform/ui/UiTemplate.h"

using platform::ui::ForEachTile;
using platform::ui::TileAxis;
using platform::ui::TileRect;

namespace {

struct Span {
    int sourceStart, sourceLength, destStart, destLength;
    bool operator==(const Span&) const = default;
};

std::vector<Span> Pieces(const TileAxis& axis) {
    std::vector<Span> out;
    for (int i = 0; i < axis.Count(); ++i) {
        Span s{};
        axis.Piece(i, s.sourceStart, s.sourceLength, s.destStart, s.destLength);
        out.push_back(s);
    }
    return out;
}

struct AxisCase {
    const char* name;
    int spriteStart, spriteLength, border;
    float scale;
    int destStart, destLength;
    std::vector<Span> expected;
    bool head = true, tail = true;
    float offset = 0;
};

TEST(TileLayout, AxisPiecesForTypicalCases) {
    const AxisCase cases[] = {
        {"exact fit", 0, 10, 0, 2, 5, 40, {{0, 10, 5, 20}, {0, 10, 25, 20}}},
        {"the last repeat is cut, not squeezed", 0, 10, 0, 2, 0, 50, {{0, 10, 0, 20}, {0, 10, 20, 20}, {0, 5, 40, 10}}},
        {"a sheet frame starts at its own offset", 30, 10, 0, 2, 0, 30, {{30, 10, 0, 20}, {30, 5, 20, 10}}},
        // The centre's tiling starts at the destination's start, under the first corner.
        {"corners once, the centre repeated between",
         0, 160, 16, 1, 0, 300,
         {{0, 16, 0, 16}, {32, 112, 16, 112}, {16, 128, 128, 128}, {16, 28, 256, 28}, {144, 16, 284, 16}}},
        {"borders share a span too short for both", 0, 160, 16, 1, 100, 20, {{0, 16, 100, 10}, {144, 16, 110, 10}}},
        // The border is cut to 4 so that a centre of 2 is left; that centre is drawn at the least
        // repeat length (scale 8), and so are the borders, which then share the span.
        {"a border over half the sprite", 0, 10, 9, 1, 0, 20, {{0, 4, 0, 10}, {6, 4, 10, 10}}},
        {"nothing to draw", 0, 10, 0, 1, 0, 0, {}},
        // Repeats that start 5 pixels before the destination: the first shows the centre from
        // its third pixel on (5 screen pixels at scale 2, rounded).
        {"an offset tiling", 0, 10, 0, 2, 0, 50, {{3, 7, 0, 15}, {0, 10, 15, 20}, {0, 8, 35, 15}}, true, true, 5},
        {"no border at the start", 0, 160, 16, 1, 0, 200, {{0, 16, 0, 0}, {16, 128, 0, 128}, {16, 56, 128, 56}, {144, 16, 184, 16}},
         false, true},
        {"no border at either end", 0, 160, 16, 1, 0, 100, {{0, 16, 0, 0}, {16, 100, 0, 100}, {144, 16, 100, 0}}, false, false},
    };
    for (const AxisCase& c : cases) {
        TileAxis axis(c.spriteStart, c.spriteLength, c.border, c.scale, c.destStart, c.destLength, c.head, c.tail, c.offset);
        EXPECT_EQ(Pieces(axis), c.expected) << c.name;
    }
}

// Over many sizes, scales, offsets and ends with or without their border: the pieces follow each other without gap or overlap, end exactly
// at the destination's end, stay inside the sprite, and are drawn at the scale asked (within
// the rounding of the pieces' edges), never stretched to fit.
TEST(TileLayout, PiecesCoverTheDestinationExactlyAtTheirScale) {
    for (int border : {0, 16}) {
        for (float scale : {0.9f, 1.0f, 0.5f, 1.37f, 2.0f}) {
            for (int length = 0; length < 800; length += 7) {
                float offset = static_cast<float>((length * 37) % 300) - 20;
                bool head = length % 3 != 0, tail = length % 5 != 0;
                TileAxis axis(0, 160, border, scale, 13, length, head, tail, offset);
                int at = 13;
                for (const Span& s : Pieces(axis)) {
                    EXPECT_EQ(s.destStart, at) << border << " " << scale << " " << length;
                    at += s.destLength;
                    EXPECT_GE(s.sourceStart, 0);
                    EXPECT_LE(s.sourceStart + s.sourceLength, 160);
                    if (s.destLength > 1 && 2 * border * scale <= length) {
                        EXPECT_NEAR(s.destLength, s.sourceLength * scale, 1.0f + scale / 2) << border << " " << scale << " " << length;
                    }
                }
                EXPECT_EQ(at, 13 + length) << border << " " << scale << " " << length;
            }
        }
    }
}

TEST(TileLayout, ATinyTileIsDrawnAtTheLeastRepeatLength) {
    TileAxis axis(0, 64, 0, 0.001f, 0, 1280);
    EXPECT_EQ(axis.Count(), 1280 / platform::ui::kMinTileScreenLength);
}

TEST(TileLayout, TwoAxesGivePiecesRowByRow) {
    std::vector<std::pair<TileRect, TileRect>> pieces;
    ForEachTile({0, 0, 160, 160}, 16, 1, 1, {10, 20, 200, 24},
                [&](const TileRect& source, const TileRect& dest) { pieces.emplace_back(source, dest); });
    // Columns: corner, the centre cut by the corner, cut again at the end, corner; rows: the two
    // borders share a span of 24.
    ASSERT_EQ(pieces.size(), 8u);
    EXPECT_EQ(pieces[0], (std::pair<TileRect, TileRect>{{0, 0, 16, 16}, {10, 20, 16, 12}}));
    EXPECT_EQ(pieces[1], (std::pair<TileRect, TileRect>{{32, 0, 112, 16}, {26, 20, 112, 12}}));
    EXPECT_EQ(pieces[2], (std::pair<TileRect, TileRect>{{16, 0, 56, 16}, {138, 20, 56, 12}}));
    EXPECT_EQ(pieces[3], (std::pair<TileRect, TileRect>{{144, 0, 16, 16}, {194, 20, 16, 12}}));
    EXPECT_EQ(pieces[4].second, (TileRect{10, 32, 16, 12}));
    EXPECT_EQ(pieces[7].first, (TileRect{144, 144, 16, 16}));
}

TEST(TileLayout, TemplatesAskForTilingAndClonesKeepIt) {
    auto prefab = platform::ui::UiTemplate::Parse("t", R"(<prefab><node name="Ground" w="720" h="900">
        <image sprite="Assets/UI/Image/x.png" tiled="true" tileW="64" tileH="32" border="8"/></node></prefab>)");
    ASSERT_NE(prefab, nullptr);
    std::shared_ptr<platform::ui::Node> clone = prefab->Instantiate()->Clone();
    const platform::ui::Image* image = clone->GetImage();
    EXPECT_TRUE(image->tiled);
    EXPECT_EQ(image->tileSize, (platform::ui::Vec2{64, 32}));
    EXPECT_EQ(image->tileBorder, 8);
}

}  // namespace
