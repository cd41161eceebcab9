/*
 * Keeps one texture per object and remembers which renderer it belongs to by id.
 */
#include "platform/ui/CachedTexture.h"

#include <SDL.h>

#include "platform/Renderer.h"

namespace platform::ui {

SDL_Texture* CachedTexture::Get(Renderer& renderer, SDL_Surface* surface) {
    // On a hit the surface is not looked at, so changed pixels need Replace. A failed creation
    // leaves no texture, and the next call tries again.
    if (mTexture && mRendererId == renderer.Id()) return mTexture;
    return Replace(renderer, surface);
}

SDL_Texture* CachedTexture::Replace(Renderer& renderer, SDL_Surface* surface) {
    Reset();
    if (!surface) return nullptr;
    mTexture = SDL_CreateTextureFromSurface(renderer.Native(), surface);
    if (mTexture) SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_BLEND);
    mRendererId = renderer.Id();
    return mTexture;
}

SDL_Texture* CachedTexture::Current(const Renderer& renderer) const {
    return mRendererId == renderer.Id() ? mTexture : nullptr;
}

void CachedTexture::Reset() {
    // Destroying a renderer frees its textures, so a second free here must be avoided.
    if (mTexture && Renderer::IsAlive(mRendererId)) SDL_DestroyTexture(mTexture);
    mTexture = nullptr;
    mRendererId = 0;
}

}  // namespace platform::ui
