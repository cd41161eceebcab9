/*
 * Answers whether a picture or sound path under the root can be read and decoded, and turns a
 * failure into an error at the place that names it. Check asks Problem for a reason text, where an
 * empty text means no objection. Problem remembers its answer by path, so a second reference to a
 * bad file decodes nothing but still gets its own error.
 */
#include "AssetFileChecker.h"

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ui/Offscreen.h"
#include "platform/ui/Sprite.h"

bool AssetFileChecker::Check(Kind kind, const std::string& path, const std::string& file, const std::string& where,
                             const std::string& what) {
    const std::string& problem = Problem(kind, path);
    if (problem.empty()) return true;
    mReport.Error(file, what + " names " + (kind == Kind::Image ? "the picture " : "the sound ") + path + ", which " + problem,
                  where);
    return false;
}

bool AssetFileChecker::Exists(const std::string& path) const {
    return platform::FileSystem::GetInstance().Exists(mRoot + "/" + path);
}

const std::string& AssetFileChecker::Problem(Kind kind, const std::string& path) {
    auto found = mProblems.find(path);
    if (found != mProblems.end()) return found->second;
    // The entry is made before the read, so the early returns are remembered too. Map nodes do not
    // move, so this reference stays good for the hook and the caller.
    std::string& problem = mProblems[path];
    auto bytes = platform::FileSystem::GetInstance().ReadFile(mRoot + "/" + path);
    if (!bytes) return problem = "is not in the tree";
    platform::ui::Offscreen::Get();  // the headless video and audio drivers
    if (kind == Kind::Sound && !platform::audio::AudioDevice::GetInstance().Open()) return problem;  // no audio output: untried
    // The decoders log why they fail; the message here says it once, at the reference.
    auto hook = platform::Log::GetInstance().AddHook([&problem](const platform::LogLine& line) {
        if (line.level != platform::LogLevel::Log && problem.empty()) problem = "does not decode: " + line.text;
    });
    bool decoded = false;
    if (kind == Kind::Image) {
        decoded = platform::ui::Sprite::Decode(path, *bytes) != nullptr;
    } else {
        auto clip = platform::audio::AudioClip::Decode(path, *bytes);
        decoded = clip && clip->Length() > 0;
    }
    platform::Log::GetInstance().RemoveHook(hook);
    if (!decoded && problem.empty()) problem = "does not decode";
    // A decoder may log a warning and still succeed, so whatever text the hook caught is dropped.
    if (decoded) problem.clear();
    return problem;
}
