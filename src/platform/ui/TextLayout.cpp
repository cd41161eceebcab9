/*
 * Turns a label's parsed runs into measured lines, then into a picture size, a place on screen or
 * a drawn surface. LayoutText flattens the runs into one list of glyphs, picks the breaks by
 * summing advances and hands each range to FinishLine, which measures the real segments.
 * TextHeight, TextPictureSize and RenderTextSurface parse and lay out the label in the same way,
 * so they agree as long as they get the same width. Fonts come from the shared FontCache at every
 * step.
 */
#include "platform/ui/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/FontCache.h"

namespace platform::ui {

namespace {

// Reads one code point at i and moves i past it by the length the lead byte announces. For the
// bytes E4 B8 AD, 0x4 grows to 0x138 and then to 0x4E2D. A sequence cut off by the end of the text
// is read as far as it goes, but i still moves the full length and may end beyond text.size(), so
// callers must loop on i < size.
uint32_t DecodeUtf8(const std::string& text, size_t& i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    uint32_t cp = c;
    size_t len = 1;
    if (c >= 0xF0) { cp = c & 0x07; len = 4; }
    else if (c >= 0xE0) { cp = c & 0x0F; len = 3; }
    else if (c >= 0xC0) { cp = c & 0x1F; len = 2; }
    for (size_t k = 1; k < len && i + k < text.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += len;
    return cp;
}

// Characters between which a line may break without a space: CJK ideographs, kana, CJK
// punctuation and full-width forms.
bool IsBreakAnywhere(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x3000 && cp <= 0x303F) || cp >= 0x20000;
}

// Marks that close a phrase and may never begin a line (CJK and ASCII).
bool IsClosingPunctuation(uint32_t cp) {
    switch (cp) {
        case U'。': case U'，': case U'、': case U'；': case U'：': case U'！': case U'？': case U'）': case U'」':
        case U'』': case U'】': case U'》': case U'〉': case U'〕': case U'…': case U'”': case U'’': case U'．':
        case '.': case ',': case ';': case ':': case '!': case '?': case ')': case ']': case '}': case '%':
            return true;
        default: return false;
    }
}

// One code point of the flattened text. It points back into its run instead of holding a copy, so
// the runs must outlive the glyph list.
struct Glyph {
    size_t run;
    size_t start, length;  // bytes in the run's text
    int advance;
    uint32_t cp;
};

TTF_Font* FontOf(const TextRun& run) { return FontCache::GetInstance().Get(run.size, run.bold, run.italic); }

// A missing font or failed metrics give 0, so such a glyph adds nothing to the line's width.
int Advance(TTF_Font* font, uint32_t cp) {
    int minx, maxx, miny, maxy, advance = 0;
    if (font && TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
    return advance;
}

// Measures the string as a whole, so the result can differ from the sum of the advances that chose
// the breaks, for instance through kerning.
int TextWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (font && !text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

// Builds the line from glyphs [from, to), joining neighbours of the same run into one segment.
void FinishLine(std::vector<TextLine>& lines, const std::vector<TextRun>& runs, const std::vector<Glyph>& glyphs,
                size_t from, size_t to, int baseSize) {
    TextLine line;
    TTF_Font* baseFont = FontCache::GetInstance().Get(baseSize, false, false);
    // The base font's metrics give a line without glyphs its height, so blank lines still take up
    // space.
    line.height = baseFont ? TTF_FontLineSkip(baseFont) : baseSize;
    line.ascent = baseFont ? TTF_FontAscent(baseFont) : baseSize;
    bool first = true;
    for (size_t g = from; g < to; ++g) {
        const Glyph& glyph = glyphs[g];
        if (glyph.cp == '\n') continue;
        if (line.segments.empty() || line.segments.back().run != glyph.run)
            line.segments.push_back({glyph.run, std::string(), 0});
        line.segments.back().text.append(runs[glyph.run].text, glyph.start, glyph.length);
        if (TTF_Font* font = FontOf(runs[glyph.run])) {
            // The first glyph replaces the base metrics instead of being compared with them: a
            // line made up only of smaller runs becomes lower than a base line.
            if (first) {
                line.height = TTF_FontLineSkip(font);
                line.ascent = TTF_FontAscent(font);
                first = false;
            } else {
                line.height = std::max(line.height, TTF_FontLineSkip(font));
                line.ascent = std::max(line.ascent, TTF_FontAscent(font));
            }
        }
    }
    // Trailing spaces at a wrap do not count toward the line's width.
    if (!line.segments.empty()) {
        // A line ended by a newline is trimmed too, since its end index is below the glyph count.
        // Spaces at the very end of the text stay and count.
        std::string& last = line.segments.back().text;
        while (!last.empty() && last.back() == ' ' && to < glyphs.size()) last.pop_back();
    }
    // Measured only after the trimming, so that centred and right-aligned lines ignore the dropped
    // spaces.
    for (auto& segment : line.segments) {
        segment.width = TextWidth(FontOf(runs[segment.run]), segment.text);
        line.width += segment.width;
    }
    lines.push_back(std::move(line));
}

}  // namespace

// Works greedily over all runs at once, so a word that spans two runs is still kept together. With
// advances of 10 and a width of 40, "ab cd" overflows at "d" (40 + 10): the break noted after the
// space ends the first line as "ab", and "c" is carried down with a width of 10.
std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, int baseSize, bool wrap, int width) {
    std::vector<Glyph> glyphs;
    for (size_t r = 0; r < runs.size(); ++r) {
        TTF_Font* font = FontOf(runs[r]);
        const std::string& text = runs[r].text;
        for (size_t i = 0; i < text.size();) {
            size_t start = i;
            uint32_t cp = DecodeUtf8(text, i);
            glyphs.push_back({r, start, i - start, cp == '\n' ? 0 : Advance(font, cp), cp});
        }
    }
    std::vector<TextLine> lines;
    size_t lineStart = 0;
    int lineWidth = 0;
    size_t lastBreak = 0;  // a glyph index where the line may break (0: none yet)
    for (size_t g = 0; g < glyphs.size(); ++g) {
        const Glyph& glyph = glyphs[g];
        if (glyph.cp == '\n') {
            FinishLine(lines, runs, glyphs, lineStart, g, baseSize);
            lineStart = g + 1;
            lineWidth = 0;
            lastBreak = 0;
            continue;
        }
        // Chinese text may break before any of its characters.
        if (g > lineStart && IsBreakAnywhere(glyph.cp)) lastBreak = g;
        // A space never starts a wrap but may hang past the width. The first glyph of a line is
        // accepted however wide it is, so each line makes progress.
        if (wrap && width > 0 && g > lineStart && glyph.cp != ' ' && lineWidth + glyph.advance > width) {
            // Without a break opportunity in this line, an overlong word is split right before the
            // current glyph.
            size_t breakAt = lastBreak > lineStart ? lastBreak : g;
            // Closing punctuation takes the character before it down to the new line.
            while (breakAt > lineStart + 1 && IsClosingPunctuation(glyphs[breakAt].cp)) --breakAt;
            FinishLine(lines, runs, glyphs, lineStart, breakAt, baseSize);
            while (breakAt < glyphs.size() && glyphs[breakAt].cp == ' ') ++breakAt;  // no leading spaces
            // The glyphs between the break and g already belong to the new line, so their advances
            // are summed again. Skipping spaces cannot pass g, which is not a space here.
            lineStart = breakAt;
            lastBreak = 0;
            lineWidth = 0;
            for (size_t k = lineStart; k < g; ++k) lineWidth += glyphs[k].advance;
        }
        // The break lies after this glyph, so a space stays at the end of the old line, where
        // FinishLine trims it.
        if (glyph.cp == ' ' || IsBreakAnywhere(glyph.cp)) lastBreak = g + 1;
        lineWidth += glyph.advance;
    }
    // Text without any glyphs still yields one blank line, while a final newline adds no further
    // line after it.
    if (lineStart < glyphs.size() || lines.empty()) FinishLine(lines, runs, glyphs, lineStart, glyphs.size(), baseSize);
    return lines;
}

int TextHeight(const Text& label, int width) {
    std::vector<TextRun> runs = ParseRichText(label.GetText(), label.color, label.fontSize, label.richText, label.maxVisibleUnits);
    // Needed because LayoutText would return one blank line for no runs, giving an empty label a
    // height.
    if (runs.empty()) return 0;
    int height = 0;
    for (const TextLine& line : LayoutText(runs, label.fontSize, label.wrap, width)) height += line.height;
    return height;
}

namespace {

// The picture's size for laid-out lines.
void PictureSize(const Text& label, const std::vector<TextLine>& lines, int width, int& surfaceWidth, int& surfaceHeight) {
    surfaceWidth = label.wrap ? std::max(width, 1) : 1;
    surfaceHeight = 0;
    for (const TextLine& line : lines) {
        surfaceWidth = std::max(surfaceWidth, line.width);
        surfaceHeight += line.height;
    }
    // A label without wrapping is as wide as its longest line, but never narrower than the node,
    // so that alignment still places it inside the node.
    surfaceWidth = std::max(surfaceWidth, width);
}

}  // namespace

// Must go through the same steps as RenderTextSurface, or the reserved size and the drawn picture
// drift apart.
Vec2 TextPictureSize(const Text& label, int width) {
    std::vector<TextRun> runs = ParseRichText(label.GetText(), label.color, label.fontSize, label.richText, label.maxVisibleUnits);
    if (runs.empty()) return {};
    int w = 0, h = 0;
    PictureSize(label, LayoutText(runs, label.fontSize, label.wrap, width), width, w, h);
    if (w <= 0 || h <= 0) return {};
    return {static_cast<float>(w), static_cast<float>(h)};
}

RectF PlaceTextPicture(const Text& label, RectF rect, Vec2 pictureSize, Vec2 scale) {
    // A mirrored node has a negative scale; the size must stay positive.
    float w = pictureSize.x * std::fabs(scale.x), h = pictureSize.y * std::fabs(scale.y);
    if (label.fit && w > rect.w && w > 0) {
        // The height shrinks by the same ratio, before w is overwritten: 300 x 40 in a rectangle
        // 200 wide becomes 200 x 26.7.
        h *= rect.w / w;
        w = rect.w;
    }
    float x = rect.x, y = rect.y + (rect.h - h) / 2;
    if (label.valign == VAlign::Top) y = rect.y;
    if (label.valign == VAlign::Bottom) y = rect.y + rect.h - h;
    // Otherwise x stays at the left edge, as alignment is already drawn into the picture. A width
    // of 300 in 200 shifts x by -50 when centred and by -100 when right-aligned.
    if (w > rect.w) {  // an unwrapped line longer than the node overflows by its alignment
        if (label.align == HAlign::Center) x = rect.x + (rect.w - w) / 2;
        if (label.align == HAlign::Right) x = rect.x + rect.w - w;
    }
    return {x, y, w, h};
}

// The caller owns the returned surface and must free it.
SDL_Surface* RenderTextSurface(const Text& label, int width, uint32_t format) {
    std::vector<TextRun> runs = ParseRichText(label.GetText(), label.color, label.fontSize, label.richText, label.maxVisibleUnits);
    if (runs.empty()) return nullptr;
    std::vector<TextLine> lines = LayoutText(runs, label.fontSize, label.wrap, width);
    int surfaceWidth = 0, surfaceHeight = 0;
    PictureSize(label, lines, width, surfaceWidth, surfaceHeight);
    if (surfaceWidth <= 0 || surfaceHeight <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, surfaceWidth, surfaceHeight, 32, format);
    if (!surface) return nullptr;
    // Clears to zero, which is fully transparent in a format with alpha.
    SDL_FillRect(surface, nullptr, 0);
    int y = 0;
    for (const TextLine& line : lines) {
        int x = 0;
        if (label.align == HAlign::Center) x = (surfaceWidth - line.width) / 2;
        else if (label.align == HAlign::Right) x = surfaceWidth - line.width;
        for (const TextLine::Segment& segment : line.segments) {
            const TextRun& run = runs[segment.run];
            TTF_Font* font = FontOf(run);
            // Skipping without moving x is right, because TextWidth gave such a segment a width of
            // 0.
            if (!font || segment.text.empty()) continue;
            SDL_Color color{run.color.r, run.color.g, run.color.b, run.color.a};
            SDL_Surface* piece = TTF_RenderUTF8_Blended(font, segment.text.c_str(), color);
            if (piece) {
                // Runs of a smaller size sit on the line's baseline.
                SDL_Rect dest{x, y + line.ascent - TTF_FontAscent(font), piece->w, piece->h};
                // Copies colour and alpha unchanged; blending onto the transparent black
                // background would darken the glyphs' soft edges.
                SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(piece, nullptr, surface, &dest);
                SDL_FreeSurface(piece);
            }
            // Moves on by the width measured in layout, even when the piece could not be rendered,
            // so later segments keep their places.
            x += segment.width;
        }
        y += line.height;
    }
    return surface;
}

}  // namespace platform::ui
