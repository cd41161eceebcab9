#include "platform/ui/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/Log.h"

namespace platform::ui {

Sprite::~Sprite() {
    mTexture.Reset();
    if (mSurface) SDL_FreeSurface(mSurface);
}

std::unique_ptr<Sprite> Sprite::Decode(const std::string& name, std::string_view bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        LogError("cannot decode image " + name + ": " + IMG_GetError());
        return nullptr;
    }
    // One pixel format for every sprite keeps blending and texture upload uniform.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!converted) {
        LogError("cannot convert image " + name + ": " + SDL_GetError());
        return nullptr;
    }
    return std::make_unique<Sprite>(converted);
}

int Sprite::Width() const { return mSurface ? mSurface->w : 0; }
int Sprite::Height() const { return mSurface ? mSurface->h : 0; }

}  // namespace platform::ui
