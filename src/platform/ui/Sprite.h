#pragma once
// An image, the kind the resource loader caches for ".png" assets. A PNG stays compressed until it
// is first drawn: its size comes from its header, its pixels are decoded for the renderer that
// draws it, into that renderer's texture format, and dropped again once the texture exists (the
// compressed bytes are kept to make another texture). An image drawn much smaller than its size
// is drawn from a copy scaled once to the drawn size; the copies are freed with the sprite.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/LoadedAsset.h"
#include "platform/ui/CachedTexture.h"

struct SDL_Surface;
struct SDL_Texture;

namespace platform::ui {

class Sprite : public LoadedAsset {
public:
    // Pixels decoded already; they stay for the sprite's life.
    explicit Sprite(SDL_Surface* surface);
    ~Sprite() override;
    AssetKind Kind() const override { return AssetKind::Sprite; }

    // Decodes the bytes now; nullptr (logged) when they are not an image.
    static std::unique_ptr<Sprite> Decode(const std::string& name, std::string_view bytes);
    // A PNG kept compressed until its first draw; other formats and damaged headers go through
    // Decode. A body that does not decode is logged at the first draw, which then draws nothing.
    static std::unique_ptr<Sprite> Defer(const std::string& name, std::string_view bytes);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // The texture of the whole image for renderer.
    SDL_Texture* Texture(Renderer& renderer);
    // The texture to draw the whole image into a width x height rectangle: a copy scaled to that
    // size when both sides shrink to at most half, else the whole image's.
    SDL_Texture* TextureForSize(Renderer& renderer, int width, int height);
    // Whether every pixel is opaque, known once the pixels were decoded for a texture (false
    // before): such an image needs no blending when drawn unfaded and unrotated.
    bool Opaque() const { return mOpaque; }
    // Whether the pixels are in memory now (for tests of the deferred decoding).
    bool Decoded() const { return mSurface != nullptr; }

private:
    Sprite(std::string name, std::string compressed, int width, int height);
    // The decoded pixels in the renderer's texture format, or nullptr (logged once).
    SDL_Surface* Pixels(Renderer& renderer);
    // Frees the decoded pixels when they can be decoded again.
    void DropPixels();

    struct ScaledCopy {
        int width = 0, height = 0;
        int uses = 0;  // draws asked for this size
        CachedTexture texture;
    };

    std::string mName;
    std::string mCompressed;  // empty for a sprite made from decoded pixels
    SDL_Surface* mSurface = nullptr;
    int mWidth = 0, mHeight = 0;
    bool mDecodeFailed = false;
    bool mOpaque = false;
    CachedTexture mTexture;
    std::array<ScaledCopy, 4> mScaled;  // the sizes drawn most recently, replaced in turn
    size_t mNextScaled = 0;
};

}  // namespace platform::ui
