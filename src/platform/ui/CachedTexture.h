#pragma once
// A GPU texture made from a surface for one renderer, freed with care: if that renderer is gone
// (it freed its textures itself), the handle is only forgotten.
#include <cstdint>

struct SDL_Texture;
struct SDL_Surface;

namespace platform {
class Renderer;
}

namespace platform::ui {

class CachedTexture {
public:
    CachedTexture() = default;
    ~CachedTexture() { Reset(); }
    CachedTexture(const CachedTexture&) = delete;
    CachedTexture& operator=(const CachedTexture&) = delete;

    // The texture for renderer, made from surface when missing or made for another renderer.
    SDL_Texture* Get(Renderer& renderer, SDL_Surface* surface);
    // Replaces the texture with one made from surface (the caller keeps the surface).
    SDL_Texture* Replace(Renderer& renderer, SDL_Surface* surface);
    SDL_Texture* Current(const Renderer& renderer) const;
    void Reset();

private:
    SDL_Texture* mTexture = nullptr;
    uint64_t mRendererId = 0;
};

}  // namespace platform::ui
