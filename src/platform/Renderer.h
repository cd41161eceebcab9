#pragma once
// Drawing into the 720 x 1280 design space. Coordinates are design pixels, origin top-left, y down;
// the window scales the design space to fit, the headless surface is exactly its size.
#include <cstdint>
#include <string>

struct SDL_Renderer;

namespace platform {

constexpr int kDesignWidth = 720;
constexpr int kDesignHeight = 1280;

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
};

class Renderer {
public:
    explicit Renderer(SDL_Renderer* native);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Clear(Color color);
    // Writes what has been drawn so far (the current frame) as a PNG at design resolution.
    bool SavePng(const std::string& path);

    // For the platform's own drawing code (the UI toolkit); game code never touches SDL.
    SDL_Renderer* Native() const { return mNative; }
    // The renderer's own first texture format with alpha (ARGB8888 for SDL's software and GL
    // renderers): pictures made in it are uploaded and blended without a conversion.
    uint32_t TextureFormat() const { return mTextureFormat; }

    // Textures belong to the renderer that made them and die with it; holders of cached
    // textures keep the id and free them only while that renderer still lives.
    uint64_t Id() const { return mId; }
    static bool IsAlive(uint64_t id);

private:
    SDL_Renderer* mNative;
    uint64_t mId;
    uint32_t mTextureFormat;
};

}  // namespace platform
