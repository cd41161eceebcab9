/*
 * Finds the font file once and opens it on demand for each size and style. Get asks FontPath for
 * the file, which runs FindFontFile on first use, and then keeps the opened font in a map. The
 * cache owns these fonts: callers must not close them, and pointers from Get are invalid after
 * CloseAll.
 */
#include "platform/ui/FontCache.h"

#include <SDL_ttf.h>
// Without fontconfig (the browser build, which ships its font) only TAPMARCH_FONT names the font.
#if __has_include(<fontconfig/fontconfig.h>)
#include <fontconfig/fontconfig.h>
#define TAPMARCH_HAS_FONTCONFIG 1
#endif

#include <cstdlib>

#include "platform/Log.h"

namespace platform::ui {

namespace {
constexpr const char* kFontFamily = "WenQuanYi Micro Hei";

// A non-empty TAPMARCH_FONT wins without a check that the file exists. An empty result means no
// font was found.
std::string FindFontFile() {
    if (const char* path = std::getenv("TAPMARCH_FONT"); path && *path) return path;
    std::string found;
#ifdef TAPMARCH_HAS_FONTCONFIG
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFontFamily));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    // Fontconfig needs both substitutions before a match. It returns the closest font, which may
    // be of another family.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        // The file name belongs to match, so it is copied before the pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            found = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
#endif
    return found;
}
}  // namespace

FontCache& FontCache::GetInstance() {
    static FontCache instance;
    return instance;
}

FontCache::~FontCache() { CloseAll(); }

void FontCache::CloseAll() {
    // After TTF_Quit the fonts are gone with the library; closing them then would free twice.
    if (TTF_WasInit())
        for (auto& [key, font] : mFonts) TTF_CloseFont(font);
    mFonts.clear();
}

const std::string& FontCache::FontPath() {
    // The search runs once even when it fails, so a later change of the variable has no effect.
    if (!mResolved) {
        mPath = FindFontFile();
        mResolved = true;
        if (mPath.empty()) LogError(std::string("no font found for ") + kFontFamily + " (set TAPMARCH_FONT)");
        else LogInfo("UI font " + mPath);
    }
    return mPath;
}

bool FontCache::HasGlyph(uint32_t codepoint) {
    // Every size and style comes from the same file, so one size answers for all. This may open
    // the font.
    TTF_Font* font = Get(24, false, false);
    return font && TTF_GlyphIsProvided32(font, codepoint);
}

TTF_Font* FontCache::Get(int size, bool bold, bool italic) {
    // Clamped before the key is made, so sizes 0 and 1 share one entry.
    if (size < 1) size = 1;
    auto key = std::make_tuple(size, bold, italic);
    auto it = mFonts.find(key);
    if (it != mFonts.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    const std::string& path = FontPath();
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
    if (!font) {
        // Failures are not stored: each later call tries to open the file again, but only the
        // first is logged.
        if (!mReportedFailure) LogError("cannot open font " + path + ": " + TTF_GetError());
        mReportedFailure = true;
        return nullptr;
    }
    // Set once at opening, as the font is shared by everyone who asks for this key.
    TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    mFonts.emplace(key, font);
    return font;
}

}  // namespace platform::ui
