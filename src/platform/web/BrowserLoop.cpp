// The frame loop of the browser build: the page's animation frames drive it, and the automation
// channel is a JavaScript function (window.tapmarch in web/pre.js) instead of standard input.
#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "platform/Application.h"

namespace platform {

namespace {
Application* gApplication = nullptr;
constexpr double kWorkBudgetMs = 20.0;  // of one animation frame, for frames that work per frame
}  // namespace

int Application::RunInBrowser() {
    gApplication = this;
    mAutomation.AddStateField("frame_work_ms", [this] { return Json(mFrameWorkMs); });
    mLastPassCounter = SDL_GetPerformanceCounter();
    // Never returns: the objects of the start-up stay where they are, and the page calls the loop.
    emscripten_set_main_loop_arg([](void* self) { static_cast<Application*>(self)->BrowserFrame(); }, this, 0, 1);
    return 0;
}

void Application::BrowserFrame() {
    if (mQuit.load()) {
        emscripten_cancel_main_loop();
        Finish(0);
        gApplication = nullptr;
        return;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const float dt = SecondsSinceLastPass();
    const uint64_t now = mLastPassCounter;
    // Presenting a frame costs the page far more than a step of the loading screen (most of all
    // where the browser composites on the CPU), so such steps run back to back within a budget,
    // with no time passing, and one picture shows where they got to.
    // As on the desktop, a frame whose picture did not change is not drawn: the canvas keeps the
    // last one and the browser composites nothing new.
    bool changed = RunFrame(dt, false);
    while (mGame && mGame->WorksPerFrame() && !mQuit.load() &&
           1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency < kWorkBudgetMs)
        changed = RunFrame(0, false) || changed;
    if (!mGame) return;
    if (changed) {
        mGame->Render(*mRenderer);
        SDL_RenderPresent(mSdlRenderer);
    }
    // A running mean of the frame's own work (the wait for the next animation frame left out).
    double workMs = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
    mFrameWorkMs = mFrameWorkMs == 0 ? workMs : 0.95 * mFrameWorkMs + 0.05 * workMs;
}

}  // namespace platform

// The page shown or hidden (another tab or app in front, or the page going away): the game saves
// as on a lost focus while the page can still run.
extern "C" EMSCRIPTEN_KEEPALIVE void tapmarch_page_visible(int visible) {
    if (platform::gApplication) platform::gApplication->DeliverFocus(visible != 0);
}

// The automation bridge: one JSON command in, one JSON answer out (valid until the next call).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tapmarch_automation(const char* line) {
    static std::string answer;
    if (!platform::gApplication) answer = R"({"ok":false,"error":"the game is not running"})";
    else answer = platform::gApplication->Automation().Handle(line ? line : "").dump();
    return answer.c_str();
}
