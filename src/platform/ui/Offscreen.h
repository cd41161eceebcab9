#pragma once
// A headless drawing target for tests, benchmarks and tools: SDL's dummy video and audio drivers
// and a software renderer into a 720 x 1280 surface, with SDL_ttf and SDL_image started. The
// first call starts SDL for the rest of the process.
#include <cstdint>
#include <memory>

#include "platform/Renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace platform::ui {

class Offscreen {
public:
    static Offscreen& Get();
    Renderer& GetRenderer() { return *mRenderer; }
    // A pixel of what was drawn (screen coordinates), as r, g, b, a.
    Color Pixel(int x, int y) const;

    ~Offscreen();

private:
    Offscreen();
    SDL_Surface* mSurface = nullptr;
    SDL_Renderer* mNative = nullptr;
    std::unique_ptr<Renderer> mRenderer;
};

}  // namespace platform::ui
