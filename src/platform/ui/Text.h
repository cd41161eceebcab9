#pragma once
// A text label: UTF-8 text with optional colour markup (RichText.h), drawn inside the node's
// rectangle with the CJK font (FontCache). The rendered picture is cached per label and made
// again only when what it shows changes (text, size, colour, width, alignment, wrap, reveal).
#include <memory>
#include <string>

#include "platform/Renderer.h"
#include "platform/ui/CachedTexture.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class Text {
public:
    void SetText(std::string text) { mText = std::move(text); }
    const std::string& GetText() const { return mText; }
    // The shown text without markup, cut to the revealed part.
    std::string VisibleText() const;
    // Length of the text without markup, in UTF-16 units (the unit of the reveal).
    int PlainLength() const;
    // True when the whole text is revealed.
    bool IsFullyVisible() const { return maxVisibleUnits < 0 || maxVisibleUnits >= PlainLength(); }

    int fontSize = 24;
    Color color{255, 255, 255, 255};
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = true;
    bool richText = true;
    // An unwrapped line wider than its node is drawn smaller, to the node's width, instead of
    // running past it.
    bool fit = false;
    int maxVisibleUnits = -1;  // the reveal: how many UTF-16 units show; -1 all

    std::unique_ptr<Text> CopyForClone() const;

    // Render cache, used by the UI renderer.
    struct CacheKey {
        std::string text;
        int fontSize = 0;
        uint8_t r = 0, g = 0, b = 0;
        int width = -1;
        HAlign align = HAlign::Center;
        bool wrap = false, richText = false;
        int maxVisibleUnits = -1;
    };
    bool CacheMatches(int width) const;
    void StoreCacheKey(int width);
    CachedTexture texture;
    int textureWidth = 0, textureHeight = 0;
    uint64_t renderCount = 0;  // how many times the picture was made (a measure for tests)

private:
    std::string mText;
    CacheKey mKey;
    bool mHasKey = false;
};

}  // namespace platform::ui
