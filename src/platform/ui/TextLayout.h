#pragma once
// Lays a label's runs out in lines (wrapping at the width: between words of Latin text, between
// any two characters of Chinese text, never before closing punctuation; "\n" always breaks) and
// draws them into one surface.
#include <cstdint>
#include <vector>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

struct SDL_Surface;

namespace platform::ui {

struct TextLine {
    struct Segment {
        size_t run;
        std::string text;
        int width;
    };
    std::vector<Segment> segments;
    int width = 0;
    int height = 0;
    int ascent = 0;
};

// Lines of the label at the given width (wrapping only when the label wraps and width > 0).
std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, int baseSize, bool wrap, int width);
// The height of the label's lines laid out at the width (0 for an empty text).
int TextHeight(const Text& text, int width);
// The size of the label's picture at the node's width, as RenderTextSurface makes it (0 x 0 for
// an empty text), without drawing it.
Vec2 TextPictureSize(const Text& text, int width);
// Where a picture of that size is drawn in the node's screen rectangle at the world scale: a
// fitting label is drawn smaller to the node's width, then placed by its alignment.
RectF PlaceTextPicture(const Text& text, RectF rect, Vec2 pictureSize, Vec2 scale);
// The label's picture: width is the node's width (the surface is at least that wide when the
// text wraps, so alignment is inside the node), in the 32-bit pixel format given (the renderer's).
// nullptr for an empty text or without a font.
SDL_Surface* RenderTextSurface(const Text& text, int width, uint32_t format);

}  // namespace platform::ui
