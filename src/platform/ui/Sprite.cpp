#include "platform/ui/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/Log.h"
#include "platform/Renderer.h"

namespace platform::ui {

namespace {

// A size is given a scaled copy once it has been asked for this many times: sizes that change
// every frame (a scale tween) keep drawing from the whole image and make no copies.
constexpr int kUsesBeforeCopy = 3;

uint32_t ReadBigEndian32(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Width and height from a PNG's header chunk; false when the bytes do not start like a PNG.
bool PngSize(std::string_view bytes, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 || bytes.substr(12, 4) != "IHDR") return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    uint32_t w = ReadBigEndian32(p + 16), h = ReadBigEndian32(p + 20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Whether a PNG's chunks all lie inside the bytes, up to its end chunk. libpng's reader spins
// without end on a file cut short inside a chunk, so such a body never reaches it.
bool PngChunksComplete(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = 8;
    while (bytes.size() - at >= 12) {
        uint64_t end = at + 12 + uint64_t{ReadBigEndian32(p + at)};
        if (end > bytes.size()) return false;
        if (bytes.substr(at + 4, 4) == "IEND") return true;
        at = static_cast<size_t>(end);
    }
    return false;
}

SDL_Surface* DecodeSurface(const std::string& name, std::string_view bytes, uint32_t format) {
    int width = 0, height = 0;
    if (PngSize(bytes, width, height) && !PngChunksComplete(bytes)) {
        LogError("cannot decode image " + name + ": the PNG is cut short");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        LogError("cannot decode image " + name + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
    SDL_FreeSurface(surface);
    if (!converted) LogError("cannot convert image " + name + ": " + SDL_GetError());
    return converted;
}

// An area-averaged copy of a 32-bit surface at width x height (each at most the source's). The
// colours are weighted by their alpha, so transparent pixels leave no dark fringe.
SDL_Surface* ScaleDown(SDL_Surface* source, int width, int height) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, source->format->format);
    if (!target || SDL_LockSurface(source) != 0) return target;
    const int alphaByte = source->format->Amask ? source->format->Ashift / 8 : -1;
    const auto* pixels = static_cast<const unsigned char*>(source->pixels);
    auto* out = static_cast<unsigned char*>(target->pixels);
    for (int y = 0; y < height; ++y) {
        int y0 = y * source->h / height, y1 = std::max(y0 + 1, (y + 1) * source->h / height);
        for (int x = 0; x < width; ++x) {
            int x0 = x * source->w / width, x1 = std::max(x0 + 1, (x + 1) * source->w / width);
            uint64_t sum[4] = {}, weight = 0, count = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const unsigned char* p = pixels + sy * source->pitch + x0 * 4;
                for (int sx = x0; sx < x1; ++sx, p += 4) {
                    uint32_t a = alphaByte >= 0 ? p[alphaByte] : 255;
                    for (int c = 0; c < 4; ++c) sum[c] += c == alphaByte ? a : uint64_t{p[c]} * a;
                    weight += a;
                    ++count;
                }
            }
            unsigned char* q = out + y * target->pitch + x * 4;
            for (int c = 0; c < 4; ++c)
                q[c] = static_cast<unsigned char>(c == alphaByte ? (sum[c] + count / 2) / count
                                                                 : (weight ? (sum[c] + weight / 2) / weight : 0));
        }
    }
    SDL_UnlockSurface(source);
    return target;
}

// Whether no pixel of surface (32 bits a pixel) lets anything behind it show through.
bool IsOpaque(SDL_Surface* surface) {
    const uint32_t mask = surface->format->Amask;
    if (mask == 0) return true;
    if (surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        uint32_t all = mask;
        for (int x = 0; x < surface->w; ++x) all &= row[x];
        opaque = all == mask;
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

}  // namespace

Sprite::Sprite(SDL_Surface* surface) : mSurface(surface) {
    if (surface) {
        mWidth = surface->w;
        mHeight = surface->h;
    }
}

Sprite::Sprite(std::string name, std::string compressed, int width, int height)
    : mName(std::move(name)), mCompressed(std::move(compressed)), mWidth(width), mHeight(height) {}

Sprite::~Sprite() {
    mTexture.Reset();
    for (ScaledCopy& copy : mScaled) copy.texture.Reset();
    if (mSurface) SDL_FreeSurface(mSurface);
}

std::unique_ptr<Sprite> Sprite::Decode(const std::string& name, std::string_view bytes) {
    // One pixel format for every sprite decoded ahead of a renderer; a renderer converts it once.
    SDL_Surface* surface = DecodeSurface(name, bytes, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    return std::make_unique<Sprite>(surface);
}

std::unique_ptr<Sprite> Sprite::Defer(const std::string& name, std::string_view bytes) {
    int width = 0, height = 0;
    if (!PngSize(bytes, width, height)) return Decode(name, bytes);
    return std::unique_ptr<Sprite>(new Sprite(name, std::string(bytes), width, height));
}

SDL_Surface* Sprite::Pixels(Renderer& renderer) {
    const uint32_t format = renderer.TextureFormat();
    if (mSurface && mSurface->format->format != format) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(mSurface, format, 0);
        if (converted) {
            SDL_FreeSurface(mSurface);
            mSurface = converted;
        }
    }
    if (!mSurface && !mCompressed.empty() && !mDecodeFailed) {
        mSurface = DecodeSurface(mName, mCompressed, format);
        mDecodeFailed = mSurface == nullptr;
    }
    return mSurface;
}

void Sprite::DropPixels() {
    if (mCompressed.empty() || !mSurface) return;
    SDL_FreeSurface(mSurface);
    mSurface = nullptr;
}

SDL_Texture* Sprite::Texture(Renderer& renderer) {
    if (SDL_Texture* texture = mTexture.Current(renderer)) return texture;
    SDL_Surface* pixels = Pixels(renderer);
    if (pixels) mOpaque = IsOpaque(pixels);
    SDL_Texture* texture = mTexture.Replace(renderer, pixels);
    DropPixels();
    return texture;
}

SDL_Texture* Sprite::TextureForSize(Renderer& renderer, int width, int height) {
    if (width <= 0 || height <= 0 || width * 2 > mWidth || height * 2 > mHeight) return Texture(renderer);
    ScaledCopy* slot = nullptr;
    for (ScaledCopy& copy : mScaled)
        if (copy.width == width && copy.height == height) slot = &copy;
    if (slot) {
        if (SDL_Texture* texture = slot->texture.Current(renderer)) return texture;
    } else {
        // A free slot, else one still counting its uses, else the next in turn.
        for (ScaledCopy& copy : mScaled)
            if (!slot && copy.width == 0) slot = &copy;
        for (ScaledCopy& copy : mScaled)
            if (!slot && !copy.texture.Current(renderer)) slot = &copy;
        if (!slot) slot = &mScaled[mNextScaled++ % mScaled.size()];
        slot->texture.Reset();
        slot->width = width;
        slot->height = height;
        slot->uses = 0;
    }
    if (++slot->uses < kUsesBeforeCopy) return Texture(renderer);
    SDL_Surface* pixels = Pixels(renderer);
    SDL_Surface* scaled = pixels ? ScaleDown(pixels, width, height) : nullptr;
    SDL_Texture* texture = slot->texture.Replace(renderer, scaled);
    if (scaled) SDL_FreeSurface(scaled);
    DropPixels();
    return texture ? texture : Texture(renderer);
}

}  // namespace platform::ui
