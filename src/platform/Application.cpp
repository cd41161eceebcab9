/*
 * Opens the window or the offscreen surface and runs the game one frame at a time. Run chooses the
 * loop (demo, replay, commands or window), and these loops step through RunFrame: inputs, clock,
 * game, then a drawing if the picture changed. While recording, inputs and times are journalled
 * under mFrameCount in the order they take effect, and a replay takes them back in that order, so
 * moving a step in RunFrame changes what existing recordings mean. Finish relies on order too:
 * digest, game stop, journal stop, video.
 */
#include "platform/Application.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <iostream>
#include <thread>

#include "platform/DeviceClock.h"
#include "platform/InputJournal.h"
#include "platform/Random.h"
#include "platform/ui/FontCache.h"

namespace platform {

namespace {
constexpr size_t kMaxUnreadLogLines = 20000;
constexpr float kDefaultStep = 1.0f / 60.0f;
constexpr float kTwoFingerHoldSeconds = 1.0f;
// Bounds of the automation's numbers: a step of at most a day per frame; device clock times and
// skews within 100 million days of 1970 (the range of a JavaScript date), so that no sum of them
// overflows.
constexpr int64_t kMaxStepFrames = 2147483647;
constexpr float kMaxStepSeconds = 86400.0f;
constexpr int64_t kMaxClockMs = 8640000000000000;
std::atomic<bool>* gQuitFlag = nullptr;
// The state a recording watches and the digest covers: the player record, the map's runtime
// state, the global variables.
constexpr const char* kWatchedFields[] = {"player", "map", "global_variables"};

// A handler receives no object, so it reaches mQuit through gQuitFlag. It only stores to an
// atomic, as little else may be done inside a signal handler.
void OnTerminateSignal(int) {
    if (gQuitFlag) gQuitFlag->store(true);
}

void InstallSignalHandlers(std::atomic<bool>* flag) {
    gQuitFlag = flag;
    struct sigaction action {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read of commands returns and the loop ends
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
}  // namespace

Application::Application(AppOptions options) : mOptions(std::move(options)) {
    // The hook and the commands registered below capture this, so the object must stay at its
    // address, and the destructor has to remove the hook before mUnreadLog goes away.
    mLogHook = Log::GetInstance().AddHook([this](const LogLine& line) {
        if (mUnreadLog.size() >= kMaxUnreadLogLines) mUnreadLog.pop_front();
        mUnreadLog.push_back(line);
    });
    RegisterCoreCommands();
}

Application::~Application() {
    Log::GetInstance().RemoveHook(mLogHook);
    CloseVideo();
}

bool Application::OpenVideo() {
    if (mOptions.headless) {
        // The last argument is the overwrite flag: the dummy video driver is forced, while a sound
        // driver already named in the environment is kept.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        LogError(std::string("cannot start video: ") + SDL_GetError());
        return false;
    }
    // Audio starts with its first clip (AudioDevice), which says once when sound is off.
    if (TTF_Init() != 0) LogError(std::string("cannot start text rendering: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);

    if (mOptions.headless) {
        // The software renderer draws straight into this surface. mWindow stays null in a headless
        // run, and later code tests it to decide whether there is anything to present.
        mOffscreen = SDL_CreateRGBSurfaceWithFormat(0, kDesignWidth, kDesignHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (mOffscreen) mSdlRenderer = SDL_CreateSoftwareRenderer(mOffscreen);
    } else {
        SDL_DisplayMode mode;
        float scale = 1.0f;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
        // The page scales the 720 x 1280 canvas to the screen; a canvas of the screen's pixels
        // would multiply the work on a phone.
        flags = 0;
        mode.h = 0;
#else
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) mode.h = 0;
#endif
        // A height of 0 means unknown and keeps the scale at 1. A desktop 1080 high gives 0.9 *
        // 1080 / 1280, about 0.76, so the window is near 547 x 972.
        if (mode.h > 0) {
            // Leave room for panels and title bar; the design space is scaled, never cropped.
            scale = std::min(1.0f, 0.9f * static_cast<float>(mode.h) / kDesignHeight);
        }
        mWindow = SDL_CreateWindow("tapmarch", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(kDesignWidth * scale), static_cast<int>(kDesignHeight * scale),
                                   flags);
        if (mWindow) {
            mSdlRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!mSdlRenderer) mSdlRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!mSdlRenderer) {
        LogError(std::string("cannot create the renderer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(mSdlRenderer, SDL_BLENDMODE_BLEND);
    // From here on drawing uses design coordinates at whatever window size, and SDL also converts
    // mouse positions to them, which is why PollEvents passes x and y on unchanged.
    SDL_RenderSetLogicalSize(mSdlRenderer, kDesignWidth, kDesignHeight);
    mRenderer = std::make_unique<Renderer>(mSdlRenderer);
    return true;
}

// Runs from Finish and again from the destructor, which then finds null pointers and SDL shut
// down. mRenderer uses mSdlRenderer and goes first; the SDL renderer goes before the surface or
// window it draws on.
void Application::CloseVideo() {
    mRenderer.reset();
    if (mSdlRenderer) SDL_DestroyRenderer(mSdlRenderer);
    if (mOffscreen) SDL_FreeSurface(mOffscreen);
    if (mWindow) SDL_DestroyWindow(mWindow);
    mSdlRenderer = nullptr;
    mOffscreen = nullptr;
    mWindow = nullptr;
    if (SDL_WasInit(0)) {
        IMG_Quit();
        ui::FontCache::GetInstance().CloseAll();  // the UI's fonts go before SDL_ttf
        if (TTF_WasInit()) TTF_Quit();
        SDL_Quit();
    }
}

// Keeps mTwoFingerSeconds at -1 while no hold is being timed, and at 0 or more once exactly two
// fingers are down. A third finger cancels the hold, and lifting it again starts a new one from 0.
void Application::TrackFingers(const SDL_Event& event) {
    if (event.type == SDL_FINGERDOWN) ++mFingersDown;
    if (event.type == SDL_FINGERUP) mFingersDown = std::max(0, mFingersDown - 1);
    if (mFingersDown != 2) mTwoFingerSeconds = -1;
    else if (mTwoFingerSeconds < 0) mTwoFingerSeconds = 0;
}

void Application::PollEvents(float dt) {
    SDL_Event event;
    if (InputJournal::GetInstance().Replaying()) {
        // A replay takes no other input; only the window's close button still ends it.
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) RequestQuit();
        ReplayInputs();
        return;
    }
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_KEYDOWN:
                // Auto-repeat is dropped, so a held key arrives once. Typed characters come
                // separately as SDL_TEXTINPUT, so one letter can give the game two events.
                if (!event.key.repeat) DeliverKey({SDL_GetKeyName(event.key.keysym.sym), ""});
                break;
            case SDL_TEXTINPUT: DeliverKey({"", event.text.text}); break;
            case SDL_FINGERDOWN:
            // Fingers are only counted here; SDL by default also reports a touch as mouse events,
            // and those move the pointer.
            case SDL_FINGERUP: TrackFingers(event); break;
            case SDL_QUIT: RequestQuit(); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    auto kind = event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up;
                    DeliverPointer({kind, static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
                }
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.state & SDL_BUTTON_LMASK)
                    DeliverPointer({PointerEvent::Kind::Move, static_cast<float>(event.motion.x),
                                    static_cast<float>(event.motion.y)});
                break;
            case SDL_WINDOWEVENT:
                // Shown again, exposed or resized: the window's picture has to be drawn anew.
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED)
                    mMustDraw = true;
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) DeliverFocus(false);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) DeliverFocus(true);
                break;
            default: break;
        }
    }
    // A long press of two fingers stands for the keyboard's F12 on touch screens.
    if (mTwoFingerSeconds >= 0 && (mTwoFingerSeconds += dt) >= kTwoFingerHoldSeconds) {
        mTwoFingerSeconds = -1;
        DeliverKey({"TwoFingerHold", ""});
    }
}

namespace {
// ReplayInputs compares against these words and reads anything but "down" and "up" as a move, so
// the two must change together.
const char* PointerKindName(PointerEvent::Kind kind) {
    return kind == PointerEvent::Kind::Down ? "down" : kind == PointerEvent::Kind::Up ? "up" : "move";
}
}  // namespace

// Records a live event, then hands it to the game. Automation commands call mGame->Pointer
// directly instead: RunControlled has already recorded the command line, and a replay would
// otherwise deliver the event twice.
void Application::DeliverPointer(const PointerEvent& event) {
    if (InputJournal::GetInstance().Recording())
        InputJournal::GetInstance().Write(mFrameCount, Json{{"pointer", PointerKindName(event.kind)}, {"x", event.x}, {"y", event.y}});
    mGame->Pointer(event);
}

// Expects key or text to be filled, not both: with a key present the text would not reach the
// recording.
void Application::DeliverKey(const KeyEvent& event) {
    if (InputJournal::GetInstance().Recording())
        InputJournal::GetInstance().Write(mFrameCount, event.key.empty() ? Json{{"text", event.text}} : Json{{"key", event.key}});
    mGame->Key(event);
}

void Application::DeliverFocus(bool focused) {
    if (InputJournal::GetInstance().Recording()) InputJournal::GetInstance().Write(mFrameCount, Json{{"focus", focused}});
    mGame->FocusChanged(focused);
}

// Delivers the recorded inputs next in line for this frame and stops at a line of another frame or
// kind. False tells RunReplay that nothing was taken.
bool Application::ReplayInputs() {
    InputJournal& journal = InputJournal::GetInstance();
    bool any = false;
    while (const Json* next = journal.Peek()) {
        if ((*next)["f"].get<uint64_t>() != mFrameCount) break;
        if (next->contains("pointer")) {
            std::string kind = (*next)["pointer"].get<std::string>();
            PointerEvent event{kind == "down" ? PointerEvent::Kind::Down : kind == "up" ? PointerEvent::Kind::Up : PointerEvent::Kind::Move,
                               (*next)["x"].get<float>(), (*next)["y"].get<float>()};
            // The event is built before Skip, because next points at the line being dropped.
            // Dropping it before the game runs leaves the journal at the following line.
            journal.Skip();
            mGame->Pointer(event);
        } else if (next->contains("key") || next->contains("text")) {
            KeyEvent event{next->value("key", std::string()), next->value("text", std::string())};
            journal.Skip();
            mGame->Key(event);
        } else if (next->contains("focus")) {
            bool focused = (*next)["focus"].get<bool>();
            journal.Skip();
            mGame->FocusChanged(focused);
        } else {
            break;
        }
        any = true;
    }
    return any;
}

// Freezes the device clock at one value and keeps that value in the recording, so a replay shows
// the game the same time. Without a journal it leaves the clock alone.
void Application::HoldClock() {
    InputJournal& journal = InputJournal::GetInstance();
    DeviceClock& clock = DeviceClock::GetInstance();
    if (journal.Recording()) {
        int64_t now = clock.UnheldUtcMs();
        clock.Hold(now);
        journal.Write(mFrameCount, Json{{"clock", now}});
    } else if (journal.Replaying()) {
        if (const Json* held = journal.Take("clock", mFrameCount)) clock.Hold((*held)["clock"].get<int64_t>());
    }
}

Json Application::WatchedState() {
    // One entry per sub-field ("player.properties"), so that a divergence names where it is.
    Json fields = Json::object();
    for (const char* name : kWatchedFields) {
        Json value = mAutomation.StateValue(name);
        if (!value.is_object()) {
            fields[name] = value;
            continue;
        }
        for (auto& [key, sub] : value.items()) fields[std::string(name) + "." + key] = sub;
    }
    return fields;
}

// Steps the game by dt seconds and returns whether the picture had to be drawn again. In a replay
// the recorded step length replaces dt, and a missing one ends the run without stepping.
bool Application::RunFrame(float dt, bool render) {
    InputJournal& journal = InputJournal::GetInstance();
    journal.SetFrame(mFrameCount);
    if (journal.Replaying()) {
        const Json* frame = journal.Take("dt", mFrameCount);
        if (!frame) {
            const Json* next = journal.Peek();
            LogError("the replay diverges at frame " + std::to_string(mFrameCount) + ": the recording has no frame here (next: " +
                     (next ? next->dump() : std::string("the end")) + ")");
            mReplayBroken = true;
            RequestQuit();
            return false;
        }
        dt = (*frame)["dt"].get<float>();
        // Paced against the recorded frame times (--replay-speed); 0 runs as fast as it can.
        mReplaySeconds += dt;
        if (mOptions.replaySpeed > 0) {
            // Due times are counted from the start of the replay, so a late frame does not shift
            // later ones: at speed 20, the frame that completes 60 recorded seconds falls due 3
            // seconds after mReplayStart.
            auto due = mReplayStart + std::chrono::duration<double>(mReplaySeconds / mOptions.replaySpeed);
            if (due > std::chrono::steady_clock::now()) std::this_thread::sleep_until(due);
        }
    } else if (journal.Recording()) {
        journal.Write(mFrameCount, Json{{"dt", dt}});
    }
    PollEvents(dt);
    Log::GetInstance().PumpPending();
    DeviceClock::GetInstance().Advance(dt);
    // The clock is held after it has been advanced and before the game's step, so the step sees a
    // single recorded time.
    HoldClock();
    mGame->Frame(dt);
    if (journal.GetMode() != InputJournal::Mode::Off) journal.CheckState(mFrameCount, WatchedState());
    ++mFrameCount;
    uint64_t signature = mGame->PictureSignature();
    // An unchanged signature means the last picture still stands, so drawing is saved unless
    // something outside the game, such as an uncovered window, has set mMustDraw.
    bool changed = mMustDraw || signature != mLastSignature;
    mMustDraw = false;
    mLastSignature = signature;
    if (!changed) {
        ++mSkippedFrames;
        return false;
    }
    ++mDrawnFrames;
    if (render) {
        mGame->Render(*mRenderer);
        if (mWindow) SDL_RenderPresent(mSdlRenderer);
    }
    return true;
}

float Application::SecondsSinceLastPass() {
    uint64_t now = SDL_GetPerformanceCounter();
    if (mLastPassCounter == 0) mLastPassCounter = now;
    float dt = static_cast<float>(static_cast<double>(now - mLastPassCounter) / SDL_GetPerformanceFrequency());
    mLastPassCounter = now;
    return dt;
}

// Returns the seconds the caller may sleep: 0 after a changed picture, so that animation runs on,
// otherwise the time to the game's next timer, kept between 0 and kMaxIdleWait.
double Application::RealTimePass() {
    if (RunFrame(SecondsSinceLastPass(), true)) return 0;
    return std::clamp(static_cast<double>(mGame->SecondsUntilDue()), 0.0, kMaxIdleWait);
}

bool Application::Screenshot(const std::string& path) {
    // The frame is drawn afresh so that the picture shows the state after the last step.
    mGame->Render(*mRenderer);
    // Saved before presenting, since SDL does not promise the back buffer's content after a
    // present.
    bool ok = mRenderer->SavePng(path);
    if (mWindow) SDL_RenderPresent(mSdlRenderer);
    mMustDraw = true;  // the next frame is drawn as usual, whatever the screenshot left behind
    return ok;
}

void Application::RegisterCoreCommands() {
    mAutomation.AddCommand("step", [this](const Json& request) {
        int frames = request.contains("frames") ? static_cast<int>(RequireInteger(request, "frames", 0, kMaxStepFrames)) : 1;
        float dt = request.contains("dt") ? RequireFloat(request, "dt") : kDefaultStep;
        if (dt < 0 || dt > kMaxStepSeconds) throw AutomationError("dt must lie in 0.." + std::to_string(kMaxStepSeconds));
        // "until": stop early once the state value at "field" equals "equals". Reading it must
        // not drain the log, so only that field is evaluated.
        const Json* until = request.contains("until") ? &request["until"] : nullptr;
        if (until && (!until->is_object() || !until->contains("field") || !(*until)["field"].is_string() ||
                      !until->contains("equals")))
            throw AutomationError("\"until\" needs \"field\" and \"equals\"");
        int run = 0;
        // Without "until" there is nothing to miss, so the answer is true. With it, the test comes
        // after each frame: a value that already matches still costs one frame, and with frames 0
        // the answer is false.
        bool reached = until == nullptr;
        while (run < frames && !mQuit.load()) {
            RunFrame(dt, mWindow != nullptr);
            ++run;
            if (until && mAutomation.StateValue((*until)["field"].get<std::string>()) == (*until)["equals"]) {
                reached = true;
                break;
            }
        }
        return Json{{"frames", run}, {"frame", mFrameCount}, {"reached", reached}};
    });
    mAutomation.AddCommand("state", [this](const Json&) { return Json{{"state", mAutomation.State()}}; });
    mAutomation.AddStateField("frame", [this] { return Json(mFrameCount); });
    mAutomation.AddStateField("frames", [this] { return Json{{"drawn", mDrawnFrames}, {"skipped", mSkippedFrames}}; });
    mAutomation.AddStateField("device_clock_ms", [] { return Json(DeviceClock::GetInstance().NowUtcMs()); });
    // Reading this field empties it, so a line is reported once.
    mAutomation.AddStateField("log", [this] {
        Json lines = Json::array();
        for (const LogLine& line : mUnreadLog) lines.push_back({{"level", LogLevelName(line.level)}, {"text", line.text}});
        mUnreadLog.clear();
        return lines;
    });
    mAutomation.AddCommand("screenshot", [this](const Json& request) {
        std::string path = RequireString(request, "path");
        if (!Screenshot(path)) throw AutomationError("cannot write screenshot " + path);
        return Json{{"path", path}};
    });
    mAutomation.AddCommand("set_clock", [](const Json& request) {
        auto& clock = DeviceClock::GetInstance();
        if (request.contains("utc_ms")) clock.UseManualClock(RequireInteger(request, "utc_ms", -kMaxClockMs, kMaxClockMs));
        else if (request.contains("skew_ms")) clock.UseSystemClock(RequireInteger(request, "skew_ms", -kMaxClockMs, kMaxClockMs));
        else throw AutomationError("set_clock needs \"utc_ms\" or \"skew_ms\"");
        return Json{{"device_clock_ms", clock.NowUtcMs()}};
    });
    mAutomation.AddCommand("pointer", [this](const Json& request) {
        std::string kind = request.contains("kind") ? RequireString(request, "kind") : "tap";
        if (kind != "tap" && kind != "down" && kind != "move" && kind != "up")
            throw AutomationError("unknown pointer kind \"" + kind + "\" (tap, down, move, up)");
        PointerEvent event;
        event.x = RequireFloat(request, "x");
        event.y = RequireFloat(request, "y");
        // A tap passes through both this branch and the last one: down, then up at the same place,
        // with no frame in between.
        if (kind == "tap" || kind == "down") {
            event.kind = PointerEvent::Kind::Down;
            mGame->Pointer(event);
        }
        if (kind == "move") {
            event.kind = PointerEvent::Kind::Move;
            mGame->Pointer(event);
        }
        if (kind == "tap" || kind == "up") {
            event.kind = PointerEvent::Kind::Up;
            mGame->Pointer(event);
        }
        return Json::object();
    });
    mAutomation.AddCommand("focus", [this](const Json& request) {
        if (!request.contains("focused") || !request["focused"].is_boolean()) throw AutomationError("missing bool \"focused\"");
        mGame->FocusChanged(request["focused"].get<bool>());
        return Json::object();
    });
    mAutomation.AddCommand("key", [this](const Json& request) {
        KeyEvent event;
        if (request.contains("key")) event.key = RequireString(request, "key");
        if (request.contains("text")) event.text = RequireString(request, "text");
        // Equal emptiness means both are missing or both are filled, and either way the request is
        // refused.
        if (event.key.empty() == event.text.empty()) throw AutomationError("key needs \"key\" or \"text\" (not both)");
        mGame->Key(event);
        return Json::object();
    });
    mAutomation.AddCommand("quit", [this](const Json&) {
        RequestQuit();
        return Json::object();
    });
}

int Application::RunWindowed() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Headless runs and replays (which pace themselves) step without waiting, as fast as before.
    const bool paced = mWindow && !InputJournal::GetInstance().Replaying();
    while (!mQuit.load()) {
        uint64_t start = SDL_GetPerformanceCounter();
        // Sleeping on idle below passes no event buffer, so the event that ends the wait stays
        // queued for the next PollEvents.
        double idle = RealTimePass();
        if (!paced) continue;
        // The frame-rate cap: a present that did not wait for vsync leaves the rest of the period.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        // The cast cuts off the fraction: if the cap were 60 per second, a pass that took 5 ms
        // would leave 11.67 ms and sleep for 11.
        if (spent < 1 / kMaxFrameRate) SDL_Delay(static_cast<Uint32>((1 / kMaxFrameRate - spent) * 1000));
        // At rest: sleep until input arrives or the next timer falls due (rounded up to whole ms).
        if (idle > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(idle * 1000)));
    }
    return 0;
}

int Application::RunControlled() {
    InputJournal& journal = InputJournal::GetInstance();
    if (!journal.Recording()) {
        mAutomation.Serve(std::cin, std::cout, [this] { return mQuit.load(); });
        return 0;
    }
    mAutomation.Serve(std::cin, std::cout, [this] { return mQuit.load(); }, [this, &journal](const std::string& line) {
        // Written before it is handled, so the line stands ahead of what it causes: a "step" of 3
        // frames is recorded as the command, then the lines of its frames. RunReplay needs that
        // order, because handling the command takes those lines.
        journal.Write(mFrameCount, Json{{"control", line}});
        Json answer = mAutomation.Handle(line);
        HoldClock();  // a command may have set or moved the clock
        return answer;
    });
    return 0;
}

// Looks at the next line without taking it and hands it to the code for its kind. Each pass must
// consume a line or end the loop, or the replay would hang.
int Application::RunReplay() {
    InputJournal& journal = InputJournal::GetInstance();
    while (!mQuit.load()) {
        const Json* next = journal.Peek();
        // The quit line stays in the journal, since EndJournal takes it to compare the digests.
        if (!next || next->contains("quit")) break;
        const bool here = (*next)["f"].get<uint64_t>() == mFrameCount;
        if (next->contains("dt")) {
            RunFrame(0, mWindow != nullptr);  // a frame the recording does not have here stops the replay
        } else if (here && next->contains("control")) {
            std::string line = (*next)["control"].get<std::string>();
            // Dropped before Handle, since a "step" command runs frames that take the lines after
            // this one.
            journal.Skip();
            // A screenshot writes a file and changes nothing; the replay leaves it out.
            Json request = Json::parse(line, nullptr, false);
            // A line that is not valid JSON gives a discarded value here instead of an exception,
            // and still goes to Handle, as it did when recorded.
            if (!request.is_object() || request.value("cmd", "") != "screenshot") mAutomation.Handle(line);
            HoldClock();
        } else if (here && next->contains("clock")) {
            HoldClock();
        } else if (!here || !ReplayInputs()) {
            // A line out of place (another frame's, or of a kind nothing takes here: a damaged or
            // edited recording) would be waited on for good.
            LogError("the replay cannot follow line " + next->dump() + " at frame " + std::to_string(mFrameCount));
            mReplayBroken = true;
            break;
        }
    }
    return 0;
}

// Has to run before the game starts: a recording stores the current random seed and a replay
// restores it, so random numbers drawn during Start match as well.
bool Application::StartJournal() {
    InputJournal& journal = InputJournal::GetInstance();
    std::string error;
    if (!mOptions.recordFile.empty() && !journal.StartRecording(mOptions.recordFile, Random::GetInstance().GetSeed(), Json{{"debug_tools", mOptions.debugTools}}, error)) {
        LogError(error);
        return false;
    }
    if (!mOptions.replayFile.empty()) {
        if (!journal.StartReplay(mOptions.replayFile, error)) {
            LogError(error);
            return false;
        }
        Random::GetInstance().Seed(journal.Seed());
        mReplayStart = std::chrono::steady_clock::now();
        LogInfo("replaying " + mOptions.replayFile + ", seed " + std::to_string(journal.Seed()));
    }
    HoldClock();
    return true;
}

// Digests the watched state; a recording stores the result and a replay compares it. It reads the
// live state, so Finish calls it before the game stops. A replay that strayed from its recording
// ends with code 3.
int Application::EndJournal(int code) {
    InputJournal& journal = InputJournal::GetInstance();
    if (journal.GetMode() == InputJournal::Mode::Off) return code;
    Json watched = Json::object();
    for (const char* name : kWatchedFields) watched[name] = mAutomation.StateValue(name);
    std::string digest = DigestText(watched.dump(-1, ' ', false, Json::error_handler_t::replace));
    if (journal.Recording()) {
        journal.Write(mFrameCount, Json{{"quit", true}, {"digest", digest}});
        LogInfo("digest " + digest + " (recorded)");
    } else {
        const Json* end = journal.Take("quit");
        LogInfo("digest " + digest + " (replayed)");
        if (mReplayBroken || !journal.Divergence().empty()) code = 3;
        else if (!end) {
            LogError("the replay ended at frame " + std::to_string(mFrameCount) + " before the recording's end");
            code = 3;
        } else if (end->value("digest", "") != digest) {
            LogError("the replay's digest " + digest + " differs from the recorded " + end->value("digest", ""));
            code = 3;
        }
    }
    return code;
}

int Application::RunDemo() {
    const int frames = std::max(1, mOptions.demoFrames);
    const int shots = 6;
    // With 600 frames this is 100, giving pictures at 100, 200 and so on up to 600. Below 6 frames
    // the division gives 0, and the lower bound of 1 avoids a remainder by zero.
    const int every = std::max(1, frames / shots);
    std::cout << "headless demo: " << frames << " frames, screenshots in " << mOptions.demoDir << std::endl;
    for (int i = 1; i <= frames && !mQuit.load(); ++i) {
        RunFrame(kDefaultStep, false);
        if (i % every == 0 || i == frames) {
            char name[64];
            std::snprintf(name, sizeof name, "/frame_%05d.png", i);
            std::string path = mOptions.demoDir + name;
            if (Screenshot(path)) std::cout << "  wrote " << path << std::endl;
        }
    }
    return 0;
}

// Returns the exit code: 2 when video or the journal cannot start, in which case the game is
// neither started nor stopped. The game is borrowed and must outlive the call.
int Application::Run(IGame& game) {
    mGame = &game;
    Log::GetInstance().SetMainThread(std::this_thread::get_id());
    InstallSignalHandlers(&mQuit);
    if (!OpenVideo()) return 2;
    if (!StartJournal()) return 2;
    game.Start(*this);
    int code = 0;
    // A demo comes before commands if both were asked for; a replay combined with either was
    // refused by AppOptions::Parse.
    if (!mOptions.demoDir.empty()) code = RunDemo();
    else if (!mOptions.replayFile.empty()) code = RunReplay();
    else if (!mOptions.control.empty()) code = RunControlled();
#ifdef __EMSCRIPTEN__
    else return RunInBrowser();  // never returns: the page's animation frames run the loop
#else
    else code = RunWindowed();
#endif
    return Finish(code);
}

// The journal closes only after the game has stopped, and video after both, so Stop still runs
// with them open.
int Application::Finish(int code) {
    code = EndJournal(code);
    mGame->Stop();
    InputJournal::GetInstance().Stop();
    // A code other than 0, such as the 3 of a failed replay, outranks mFailureExitCode.
    if (code == 0) code = mFailureExitCode;
    Log::GetInstance().PumpPending();
    CloseVideo();
    mGame = nullptr;
    return code;
}

}  // namespace platform
