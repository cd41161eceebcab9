/*
 * Wraps an SDL renderer that it does not destroy: picks a texture format for it, clears it and
 * saves its output as a PNG. Each instance takes a fresh id, and IsAlive answers from a small
 * table of ids that the constructor fills and the destructor clears.
 */
#include "platform/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/Log.h"

namespace platform {

namespace {
uint64_t gNextRendererId = 1;
// Zero marks a free slot, which works because ids start at 1.
uint64_t gLiveRendererIds[4] = {};  // a process has one or two renderers at a time
}  // namespace

Renderer::Renderer(SDL_Renderer* native)
    : mNative(native), mId(gNextRendererId++), mTextureFormat(SDL_PIXELFORMAT_ARGB8888) {
    SDL_RendererInfo info;
    // A null native, a failed query or a list without a suitable alpha format leaves ARGB8888 in
    // place.
    if (native && SDL_GetRendererInfo(native, &info) == 0)
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (!SDL_ISPIXELFORMAT_FOURCC(info.texture_formats[i]) && SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i])) {
                mTextureFormat = info.texture_formats[i];
                break;
            }
    for (uint64_t& slot : gLiveRendererIds)
        if (slot == 0) {
            slot = mId;
            break;
        }
}

Renderer::~Renderer() {
    for (uint64_t& slot : gLiveRendererIds)
        if (slot == mId) slot = 0;
}

bool Renderer::IsAlive(uint64_t id) {
    // Id 0 would match the free slots, so it is ruled out.
    for (uint64_t slot : gLiveRendererIds)
        if (slot == id && id != 0) return true;
    return false;
}

void Renderer::Clear(Color color) {
    SDL_SetRenderDrawColor(mNative, color.r, color.g, color.b, color.a);
    SDL_RenderClear(mNative);
}

bool Renderer::SavePng(const std::string& path) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(mNative, &width, &height) != 0) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    // Reading pixels must see the whole output, not the scaled logical viewport.
    bool ok = SDL_RenderReadPixels(mNative, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) LogError("screenshot " + path + " failed: " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace platform
