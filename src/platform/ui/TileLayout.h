#pragma once
// Where the pieces of a tiled image go. The sprite is cut into a centre and, with a border, four
// edges and four corners (border sprite pixels wide). Corners are drawn once, edges repeat along
// their length, the centre repeats both ways; the last repeat of a row or column is cut short, so
// the pieces cover the destination exactly and nothing is stretched beyond the drawn scale.
// Piece edges fall on whole screen pixels, so neighbouring pieces neither overlap nor leave seams.
// Computed piece by piece, allocating nothing.
#include <algorithm>
#include <cmath>

namespace platform::ui {

struct TileRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TileRect&) const = default;
};

// A repeat is drawn at least this many screen pixels long, so a tiny tile size in a template
// cannot turn one image into tens of thousands of copies a frame.
constexpr int kMinTileScreenLength = 16;

// One axis: the sprite's span [spriteStart, spriteStart + spriteLength), the border at each end
// in sprite pixels, the scale (screen pixels per sprite pixel) and the destination span.
class TileAxis {
public:
    TileAxis(int spriteStart, int spriteLength, int border, float scale, int destStart, int destLength)
        : mSpriteStart(spriteStart), mSpriteLength(std::max(spriteLength, 1)), mDestStart(destStart),
          mDestLength(std::max(destLength, 0)) {
        mBorder = std::clamp(border, 0, (mSpriteLength - 1) / 2);
        int centre = mSpriteLength - 2 * mBorder;
        mScale = std::max({scale, static_cast<float>(kMinTileScreenLength) / static_cast<float>(centre), 1e-6f});
        if (mBorder > 0) {
            int drawn = static_cast<int>(std::lround(static_cast<float>(mBorder) * mScale));
            mHead = std::min(drawn, mDestLength / 2);
            mTail = std::min(drawn, mDestLength - mHead);
        }
        mCentreDrawn = static_cast<float>(centre) * mScale;
        int middle = mDestLength - mHead - mTail;
        mRepeats = middle > 0 ? static_cast<int>(std::ceil(static_cast<float>(middle) / mCentreDrawn - 1e-4f)) : 0;
    }

    int Count() const { return mRepeats + (mBorder > 0 ? 2 : 0); }

    // Piece i along this axis (0 <= i < Count()): its source and destination spans; a length may
    // be 0 where a border is too thin to show.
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
        int t = mBorder > 0 ? i - 1 : i;
        int middleStart = mDestStart + mHead, middleEnd = mDestStart + mDestLength - mTail;
        destStart = middleStart + static_cast<int>(std::lround(static_cast<float>(t) * mCentreDrawn));
        int end = std::min(middleStart + static_cast<int>(std::lround(static_cast<float>(t + 1) * mCentreDrawn)), middleEnd);
        destLength = std::max(end - destStart, 0);
        sourceStart = mSpriteStart + mBorder;
        sourceLength = centre;
        if (end == middleEnd && t == mRepeats - 1)  // the cut repeat shows the start of the centre
            sourceLength = std::clamp(static_cast<int>(std::lround(static_cast<float>(destLength) / mScale)), 1, centre);
    }

private:
    int mSpriteStart, mSpriteLength, mBorder = 0;
    int mDestStart, mDestLength;
    float mScale = 1, mCentreDrawn = 1;
    int mHead = 0, mTail = 0, mRepeats = 0;
};

// Calls draw(source, dest) for every piece of sprite tiled over dest, row by row; scaleX and
// scaleY are screen pixels per sprite pixel.
template <typename Draw>
void ForEachTile(const TileRect& sprite, int border, float scaleX, float scaleY, const TileRect& dest, Draw&& draw) {
    TileAxis columns(sprite.x, sprite.w, border, scaleX, dest.x, dest.w);
    TileAxis rows(sprite.y, sprite.h, border, scaleY, dest.y, dest.h);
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
