#pragma once
// A decoded PNG image, the kind the resource loader caches for ".png" assets. The pixels stay in
// memory; the texture is made on the first draw for each renderer.
#include <memory>
#include <string_view>

#include "platform/LoadedAsset.h"
#include "platform/ui/CachedTexture.h"

struct SDL_Surface;
struct SDL_Texture;

namespace platform::ui {

class Sprite : public LoadedAsset {
public:
    explicit Sprite(SDL_Surface* surface) : mSurface(surface) {}
    ~Sprite() override;
    AssetKind Kind() const override { return AssetKind::Sprite; }

    // nullptr (logged) when the bytes are not an image.
    static std::unique_ptr<Sprite> Decode(const std::string& name, std::string_view bytes);

    int Width() const;
    int Height() const;
    SDL_Texture* Texture(Renderer& renderer) { return mTexture.Get(renderer, mSurface); }

private:
    SDL_Surface* mSurface;
    CachedTexture mTexture;
};

}  // namespace platform::ui
