#pragma once
// Where the pieces of a tiled image go. The sprite is cut into a centre and, with a border, four
// edges and four corners (border sprite pixels wide). Corners are drawn once, edges repeat along
// their length, the centre repeats both ways; the repeats at the ends of a row or column are cut
// short, so the pieces cover the destination exactly and nothing is stretched beyond the drawn
// scale. A side may go without its border (the centre then reaches that edge), and the centre's
// repeats may start at an offset, so that neighbouring images continue one tiling. Piece edges
// fall on whole screen pixels: neighbouring pieces neither overlap nor leave seams. Computed
// piece by piece, allocating nothing.
#include <algorithm>
#include <cmath>

namespace platform::ui {

struct TileRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TileRect&) const = default;
};

// The sides of a tiled image that draw their border.
enum TileEdge : unsigned { kTileLeft = 1, kTileTop = 2, kTileRight = 4, kTileBottom = 8, kTileAllEdges = 15 };

// A repeat is drawn at least this many screen pixels long, so a tiny tile size in a template
// cannot turn one image into tens of thousands of copies a frame.
constexpr int kMinTileScreenLength = 16;

// One axis: the sprite's span [spriteStart, spriteStart + spriteLength), the border at each end
// in sprite pixels (drawn at the start and the end as asked), the scale (screen pixels per
// sprite pixel), the destination span, and how far before the destination's start the centre's
// tiling starts (screen pixels). The tiling is anchored there whether or not a border covers the
// start, so that images side by side continue one tiling.
class TileAxis {
public:
    TileAxis(int spriteStart, int spriteLength, int border, float scale, int destStart, int destLength, bool head = true,
             bool tail = true, float offset = 0)
        : mSpriteStart(spriteStart), mSpriteLength(std::max(spriteLength, 1)), mDestStart(destStart),
          mDestLength(std::max(destLength, 0)) {
        mBorder = std::clamp(border, 0, (mSpriteLength - 1) / 2);
        int centre = mSpriteLength - 2 * mBorder;
        mScale = std::max({scale, static_cast<float>(kMinTileScreenLength) / static_cast<float>(centre), 1e-6f});
        mCentreDrawn = static_cast<float>(centre) * mScale;
        if (mBorder > 0) {
            int drawn = static_cast<int>(std::lround(static_cast<float>(mBorder) * mScale));
            mHead = head ? std::min(drawn, tail ? mDestLength / 2 : mDestLength) : 0;
            mTail = tail ? std::min(drawn, mDestLength - mHead) : 0;
        }
        mOffset = std::fmod(offset, mCentreDrawn);
        if (mOffset < 0) mOffset += mCentreDrawn;
        int middle = mDestLength - mHead - mTail;
        if (middle > 0) {
            // The repeats that reach into the middle, between the borders.
            mFirst = static_cast<int>(std::floor((static_cast<float>(mHead) + mOffset) / mCentreDrawn));
            int last = static_cast<int>(std::ceil((static_cast<float>(mDestLength - mTail) + mOffset) / mCentreDrawn - 1e-4f));
            mRepeats = std::max(last - mFirst, 0);
        }
    }

    int Count() const { return mRepeats + (mBorder > 0 ? 2 : 0); }

    // Piece i along this axis (0 <= i < Count()): its source and destination spans; a length may
    // be 0 where a border is not drawn or too thin to show.
    void Piece(int i, int& sourceStart, int& sourceLength, int& destStart, int& destLength) const {
        int centre = mSpriteLength - 2 * mBorder;
        if (mBorder > 0 && i == 0) {
            sourceStart = mSpriteStart;
            sourceLength = mBorder;
            destStart = mDestStart;
            destLength = mHead;
            return;
        }
        if (mBorder > 0 && i == Count() - 1) {
            sourceStart = mSpriteStart + mSpriteLength - mBorder;
            sourceLength = mBorder;
            destStart = mDestStart + mDestLength - mTail;
            destLength = mTail;
            return;
        }
        int t = mFirst + (mBorder > 0 ? i - 1 : i);
        int middleStart = mDestStart + mHead, middleEnd = mDestStart + mDestLength - mTail;
        auto at = [&](int repeat) {
            return mDestStart + static_cast<int>(std::lround(static_cast<float>(repeat) * mCentreDrawn - mOffset));
        };
        int repeatStart = at(t);
        destStart = std::max(repeatStart, middleStart);
        int end = std::min(at(t + 1), middleEnd);
        destLength = std::max(end - destStart, 0);
        // A repeat cut at either end shows the part of the centre that falls inside.
        auto inSprite = [&](int screen) {
            return std::clamp(static_cast<int>(std::lround(static_cast<float>(screen - repeatStart) / mScale)), 0, centre);
        };
        int from = std::min(inSprite(destStart), centre - 1);
        int to = end == at(t + 1) ? centre : std::max(inSprite(end), from + 1);
        sourceStart = mSpriteStart + mBorder + from;
        sourceLength = to - from;
    }

private:
    int mSpriteStart, mSpriteLength, mBorder = 0;
    int mDestStart, mDestLength;
    float mScale = 1, mCentreDrawn = 1, mOffset = 0;
    int mHead = 0, mTail = 0, mFirst = 0, mRepeats = 0;
};

// Calls draw(source, dest) for every piece of sprite tiled over dest, row by row; scaleX and
// scaleY are screen pixels per sprite pixel, edges the TileEdge bits of the borders drawn and
// offsetX, offsetY the centre's offsets (screen pixels).
template <typename Draw>
void ForEachTile(const TileRect& sprite, int border, float scaleX, float scaleY, const TileRect& dest, Draw&& draw,
                 unsigned edges = kTileAllEdges, float offsetX = 0, float offsetY = 0) {
    TileAxis columns(sprite.x, sprite.w, border, scaleX, dest.x, dest.w, edges & kTileLeft, edges & kTileRight, offsetX);
    TileAxis rows(sprite.y, sprite.h, border, scaleY, dest.y, dest.h, edges & kTileTop, edges & kTileBottom, offsetY);
    TileRect source, target;
    for (int j = 0; j < rows.Count(); ++j) {
        rows.Piece(j, source.y, source.h, target.y, target.h);
        if (target.h <= 0) continue;
        for (int i = 0; i < columns.Count(); ++i) {
            columns.Piece(i, source.x, source.w, target.x, target.w);
            if (target.w > 0) draw(source, target);
        }
    }
}

}  // namespace platform::ui
