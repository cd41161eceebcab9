// Sprites keep their PNG compressed until the first draw, and an image drawn much smaller than its
// size is drawn from a copy scaled once to the drawn size.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/FileSystem.h"
#include "platform/ui/Sprite.h"
#include "ui_Headless.h"
#include "../content/ContentTestSupport.h"

using platform::ui::Sprite;

namespace {

std::string ElementFrame() {
    return platform::FileSystem::GetInstance().ReadFile(uitest::AssetsRoot() + "/Assets/UI/Image/elem_ad.png").value();
}

int TextureWidth(SDL_Texture* texture) {
    int width = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, nullptr);
    return width;
}

TEST(UiSprite, APngIsDecodedAtItsFirstDrawOnly) {
    auto& renderer = uitest::Headless().GetRenderer();
    auto sprite = Sprite::Defer("elem_ad.png", ElementFrame());
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->Decoded());
    EXPECT_EQ(sprite->Width(), 120);  // from the header
    EXPECT_EQ(sprite->Height(), 120);
    SDL_Texture* texture = sprite->Texture(renderer);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(TextureWidth(texture), 120);
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    EXPECT_EQ(format, renderer.TextureFormat());
    EXPECT_FALSE(sprite->Decoded()) << "the pixels go once the texture has them";
}

TEST(UiSprite, AnImageDrawnMuchSmallerComesFromAScaledCopyOfThatSize) {
    auto& renderer = uitest::Headless().GetRenderer();
    auto sprite = Sprite::Defer("elem_ad.png", ElementFrame());
    ASSERT_NE(sprite, nullptr);
    // Sizes above half the image, and the first draws of a size, use the whole image.
    EXPECT_EQ(TextureWidth(sprite->TextureForSize(renderer, 80, 80)), 120);
    EXPECT_EQ(TextureWidth(sprite->TextureForSize(renderer, 32, 32)), 120);
    EXPECT_EQ(TextureWidth(sprite->TextureForSize(renderer, 32, 32)), 120);
    SDL_Texture* copy = sprite->TextureForSize(renderer, 32, 32);
    EXPECT_EQ(TextureWidth(copy), 32);
    EXPECT_EQ(sprite->TextureForSize(renderer, 32, 32), copy) << "made once";
    // A size that changes every draw (a scale tween) makes no copies and keeps the one made.
    for (int size = 33; size < 53; ++size) EXPECT_EQ(TextureWidth(sprite->TextureForSize(renderer, size, size)), 120);
    EXPECT_EQ(sprite->TextureForSize(renderer, 32, 32), copy);
}

TEST(UiSprite, ADamagedBodyIsLoggedAtTheFirstDrawAndDrawsNothing) {
    auto& renderer = uitest::Headless().GetRenderer();
    std::string bytes = ElementFrame();
    // The header survives, the chunks after it do not.
    for (size_t i = 33; i < bytes.size(); ++i) bytes[i] = '\0';
    content_test::LogCapture log;
    auto sprite = Sprite::Defer("cut.png", bytes);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Width(), 120);
    EXPECT_EQ(sprite->Texture(renderer), nullptr);
    EXPECT_TRUE(log.HasContaining("cannot decode image cut.png"));
    // Cut short inside a chunk (libpng alone would spin on it for good), and cut before its end
    // chunk: both refused at the first draw.
    for (size_t length : {size_t{60}, ElementFrame().size() - 12}) {
        auto cut = Sprite::Defer("short.png", ElementFrame().substr(0, length));
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->Texture(renderer), nullptr) << length;
    }
    EXPECT_TRUE(log.HasContaining("cannot decode image short.png: the PNG is cut short"));
    // Not a PNG at all: refused at once, as Decode refuses it.
    EXPECT_EQ(Sprite::Defer("text.png", "not an image"), nullptr);
}

}  // namespace
