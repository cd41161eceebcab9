#pragma once
// The fonts of the UI: one CJK font file (WenQuanYi Micro Hei found through fontconfig, or the
// file named by TAPMARCH_FONT), opened once per size and style.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace platform::ui {

class FontCache {
public:
    static FontCache& GetInstance();
    ~FontCache();

    // nullptr (logged once) when no font can be opened.
    TTF_Font* Get(int size, bool bold, bool italic);
    const std::string& FontPath();
    // Whether the font has a real glyph for the character (no missing-glyph box).
    bool HasGlyph(uint32_t codepoint);

    // Closes every font; the frame loop calls it before SDL_ttf shuts down.
    void CloseAll();

private:
    FontCache() = default;

    std::string mPath;
    bool mResolved = false;
    bool mReportedFailure = false;
    std::map<std::tuple<int, bool, bool>, TTF_Font*> mFonts;
};

}  // namespace platform::ui
