/*
 * Reads a label's text without markup, clones a label and decides whether its cached picture still
 * fits. Whoever draws the label asks CacheMatches first and calls StoreCacheKey with the same
 * width after making a new picture.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RichText.h"

namespace platform::ui {

std::string Text::VisibleText() const {
    std::string plain;
    for (const TextRun& run : ParseRichText(mText, color, fontSize, richText, maxVisibleUnits)) plain += run.text;
    return plain;
}

int Text::PlainLength() const { return Utf16Length(richText ? StripRichText(mText) : mText); }

// The cache key, texture and render count are not copied, so the clone starts without a picture
// and makes its own.
std::unique_ptr<Text> Text::CopyForClone() const {
    auto copy = std::make_unique<Text>();
    copy->mText = mText;
    copy->fontSize = fontSize;
    copy->color = color;
    copy->align = align;
    copy->valign = valign;
    copy->wrap = wrap;
    copy->fit = fit;
    copy->richText = richText;
    copy->maxVisibleUnits = maxVisibleUnits;
    return copy;
}

// Vertical alignment and fit are absent because PlaceTextPicture applies them to the finished
// picture. The text is compared last, after the cheap fields.
bool Text::CacheMatches(int width) const {
    return mHasKey && mKey.width == width && mKey.fontSize == fontSize && mKey.r == color.r && mKey.g == color.g &&
           mKey.b == color.b && mKey.align == align && mKey.wrap == wrap && mKey.richText == richText &&
           mKey.maxVisibleUnits == maxVisibleUnits && mKey.text == mText;
}

void Text::StoreCacheKey(int width) {
    mKey.text = mText;
    mKey.fontSize = fontSize;
    mKey.r = color.r;
    mKey.g = color.g;
    mKey.b = color.b;
    mKey.width = width;
    mKey.align = align;
    mKey.wrap = wrap;
    mKey.richText = richText;
    mKey.maxVisibleUnits = maxVisibleUnits;
    mHasKey = true;
}

}  // namespace platform::ui
