#pragma once
// The game's music and sound effects on SDL2_mixer: one music channel and a short-lived channel
// per sound effect, each released after its clip's length. Two switches from the preferences
// ("TapBGM", "TapSound") turn them off; switched-off music keeps playing silently (pitch 0) and
// is heard again where it stands when switched on. Clips are cached by path for the whole run,
// a missing one as missing until the content changes (platform::ui::UiAssets). The first manager to start registers itself as the instance.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioClip.h"

class AudioManager {
public:
    using ClipLoader = std::function<std::shared_ptr<platform::audio::AudioClip>(const std::string& path)>;

    AudioManager();
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // The started instance, or nullptr before one has started.
    static AudioManager* GetInstance();

    bool Init();
    void Deinit() {}

    bool GetCanPlayBGM() const { return mCanPlayBGM; }
    void SetCanPlayBGM(bool on);
    bool GetCanPlaySound() const { return mCanPlaySound; }
    void SetCanPlaySound(bool on) { mCanPlaySound = on; }

    void LoadAudio(const std::string& audioPath);
    void PlayBgMusic(const std::string& audioPath, bool loop, float volume);
    void StopBgMusic();
    void PauseMusic();
    void UnPause();
    void PlaySound(const std::string& audioPath, float volume);
    void StopSound(const std::string& audioPath);
    void PlayDefaultClickSound();
    void SetBgMusicVolue(float volume);
    float GetBgMusicVolue() const;
    void SaveAudioVolume();
    void StopAllSound() {}

    // Where clips come from; the game's content loader unless a test sets another.
    void SetClipLoader(ClipLoader loader) { mLoader = std::move(loader); }

    // What plays, for the automation state and tests.
    const platform::audio::AudioChannel* BgmChannel() const { return bgmAudioSource.get(); }
    const std::string& BgmNodeName() const { return mBgmNodeName; }
    float BgmPitch() const { return mPitch; }
    std::vector<std::string> SoundNodeNames() const;
    const platform::audio::AudioChannel* FindSoundChannel(const std::string& nodeName) const;
    bool IsClipCached(const std::string& audioPath) const { return soundClipDictionary.count(audioPath) != 0; }
    int ClipLoadCount() const { return mLoadCount; }

private:
    // One sound effect's node ("Sound_" + clip name) with its channel, released by a timer.
    struct SoundNode {
        AudioManager* owner;
        std::string name;
        platform::audio::AudioChannel channel{false};
        void Release();
    };
    void RemoveSoundNode(SoundNode* node);
    std::shared_ptr<platform::audio::AudioClip> CachedClip(const std::string& audioPath);
    static std::string ClipName(const platform::audio::AudioClip& clip);

    std::unique_ptr<platform::audio::AudioChannel> bgmAudioSource;
    std::string mBgmNodeName;
    float mPitch = 1;
    bool mCanPlayBGM = true;
    bool mCanPlaySound = true;
    std::map<std::string, std::shared_ptr<platform::audio::AudioClip>> soundClipDictionary;
    std::vector<std::unique_ptr<SoundNode>> mSoundNodes;
    ClipLoader mLoader;
    uint64_t mMissGeneration = 0;  // the content generation the remembered misses belong to
    int mLoadCount = 0;
};
