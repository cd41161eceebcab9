/*
 * Starts SDL without a window once per process, draws through a software renderer into a surface
 * in memory, and reads single pixels back from that surface.
 */
#include "platform/ui/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

namespace platform::ui {

Offscreen& Offscreen::Get() {
    static Offscreen instance;
    return instance;
}

Offscreen::Offscreen() {
    // The drivers must be chosen before SDL_Init reads them. The final 1 replaces a video driver
    // already set in the environment, while the 0 keeps an audio driver set there.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER | SDL_INIT_EVENTS);
    if (!TTF_WasInit()) TTF_Init();
    IMG_Init(IMG_INIT_PNG);
    mSurface = SDL_CreateRGBSurfaceWithFormat(0, kDesignWidth, kDesignHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    mNative = SDL_CreateSoftwareRenderer(mSurface);
    SDL_SetRenderDrawBlendMode(mNative, SDL_BLENDMODE_BLEND);
    mRenderer = std::make_unique<Renderer>(mNative);
}

Offscreen::~Offscreen() {
    // Torn down in reverse order of creation, as the native renderer draws into the surface.
    mRenderer.reset();  // textures still cached elsewhere see that their renderer is gone
    if (mNative) SDL_DestroyRenderer(mNative);
    if (mSurface) SDL_FreeSurface(mSurface);
}

Color Offscreen::Pixel(int x, int y) const {
    // Points outside the surface read the nearest edge pixel.
    x = std::clamp(x, 0, mSurface->w - 1);
    y = std::clamp(y, 0, mSurface->h - 1);
    const auto* row = static_cast<const uint8_t*>(mSurface->pixels) + y * mSurface->pitch;
    Uint32 pixel;
    std::memcpy(&pixel, row + x * 4, sizeof pixel);
    Color color;
    SDL_GetRGBA(pixel, mSurface->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

}  // namespace platform::ui
