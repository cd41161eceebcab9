/*
 * Plays music on one reused channel and each sound effect on a node of its own. Both paths take
 * their clip from CachedClip, which loads a path on first use and also remembers misses. A sound
 * node is owned by mSoundNodes and deleted by a scheduler timer that holds a bare pointer to it,
 * so a node must not go away while its timer is pending. Init reads the two switches and registers
 * the manager for GetInstance.
 */
#include "services/AudioManager.h"

#include <algorithm>
#include <cctype>

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/ui/UiAssets.h"
#include "shell/Callback.h"
#include "shell/Code.h"
#include "shell/Config.h"
#include "shell/SchedulerManager.h"

namespace {
AudioManager* gManager = nullptr;

// Case does not matter. Only "false" switches off; an unreadable text gives a warning and counts
// as on.
bool ParseSwitch(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "false") return false;
    if (lower != "true") platform::LogWarning("audio switch \"" + text + "\" is not True or False; taken as True");
    return true;
}
}  // namespace

AudioManager::AudioManager()
    // Through the content loader the game sets at start-up (the resource manager).
    : mLoader([](const std::string& path) {
          return std::dynamic_pointer_cast<platform::audio::AudioClip>(
              platform::ui::UiAssets::GetInstance().Load(platform::AssetKind::AudioClip, path));
      }) {}

AudioManager::~AudioManager() {
    // The timers point at the nodes, so they are removed before the nodes are deleted.
    for (auto& node : mSoundNodes) SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&SoundNode::Release>(node.get()));
    mSoundNodes.clear();
    if (gManager == this) gManager = nullptr;
}

AudioManager* AudioManager::GetInstance() { return gManager; }

bool AudioManager::Init() {
    // A later manager does not replace the registered one; the destructor clears the entry only
    // for the manager that holds it.
    if (!gManager) gManager = this;
    soundClipDictionary.clear();
    auto& preferences = platform::Preferences::GetInstance();
    mCanPlayBGM = ParseSwitch(preferences.GetString("TapBGM", "True"));
    mCanPlaySound = ParseSwitch(preferences.GetString("TapSound", "True"));
    return true;
}

void AudioManager::SetCanPlayBGM(bool on) {
    mCanPlayBGM = on;
    // Without a channel there is nothing to mute yet; PlayBgMusic applies the switch when it
    // creates one.
    if (bgmAudioSource) {
        mPitch = on ? 1.0f : 0.0f;
        bgmAudioSource->SetMuted(!on);
    }
}

// "sound/ui/button.mp3" gives "button". A dot in first place is kept, so ".mp3" does not become an
// empty name.
std::string AudioManager::ClipName(const platform::audio::AudioClip& clip) {
    std::string name = clip.Name();
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return name;
}

void AudioManager::LoadAudio(const std::string& audioPath) {
    if (audioPath.empty()) return;
    // A clip missed before the content changed (looked up before the bundles were in place) is
    // looked up again; while the content stays the same a miss is not.
    const uint64_t generation = platform::ui::UiAssets::GetInstance().ContentGeneration();
    if (generation != mMissGeneration) {
        // Only the misses go; loaded clips stay cached across a content change.
        std::erase_if(soundClipDictionary, [](const auto& entry) { return entry.second == nullptr; });
        mMissGeneration = generation;
    }
    // A remembered miss counts as present here, so a missing file is not tried again on every
    // play.
    if (soundClipDictionary.count(audioPath)) return;
    ++mLoadCount;
    std::shared_ptr<platform::audio::AudioClip> clip;
    // A loader that throws is logged and ends as a miss, like one that returns null.
    try {
        clip = mLoader ? mLoader(audioPath) : nullptr;
    } catch (const std::exception& e) {
        platform::LogError("loading sound " + audioPath + " failed: " + e.what());
    }
    soundClipDictionary[audioPath] = clip;  // a missing clip is remembered until the content changes
}

std::shared_ptr<platform::audio::AudioClip> AudioManager::CachedClip(const std::string& audioPath) {
    LoadAudio(audioPath);
    auto it = soundClipDictionary.find(audioPath);
    return it == soundClipDictionary.end() ? nullptr : it->second;
}

void AudioManager::PlayBgMusic(const std::string& audioPath, bool loop, float volume) {
    if (audioPath.empty()) return;
    // The old music stops before the lookup, so a missing clip leaves silence rather than the
    // previous piece.
    StopBgMusic();
    std::shared_ptr<platform::audio::AudioClip> clip = CachedClip(audioPath);
    if (!clip) return;
    mBgmNodeName = "BGM_" + ClipName(*clip);
    if (!bgmAudioSource) bgmAudioSource = std::make_unique<platform::audio::AudioChannel>(true);
    bgmAudioSource->SetClip(clip);
    bgmAudioSource->SetVolume(volume);
    if (!mCanPlayBGM) mPitch = 0;
    // Silence is pitch 0 and stays until music is switched on again.
    bgmAudioSource->SetMuted(mPitch == 0);
    bgmAudioSource->SetLoop(loop);
    bgmAudioSource->Play();
}

void AudioManager::StopBgMusic() {
    if (bgmAudioSource) bgmAudioSource->Stop();
}

void AudioManager::PauseMusic() {
    if (bgmAudioSource) bgmAudioSource->Pause();
}

void AudioManager::UnPause() {
    if (bgmAudioSource) bgmAudioSource->Resume();
}

void AudioManager::PlaySound(const std::string& audioPath, float volume) {
    if (!mCanPlaySound || audioPath.empty()) return;
    std::shared_ptr<platform::audio::AudioClip> clip = CachedClip(audioPath);
    if (!clip) return;
    auto node = std::make_unique<SoundNode>();
    node->owner = this;
    node->name = "Sound_" + ClipName(*clip);
    node->channel.SetClip(clip);
    node->channel.SetVolume(volume);
    node->channel.Play();
    // The node lives on the heap, so the pointer given to the timer stays valid when the vector
    // grows.
    SchedulerManager::GetInstance().SchedulerOnce(Callback::Bind<&SoundNode::Release>(node.get()), clip->Length());
    mSoundNodes.push_back(std::move(node));
}

void AudioManager::StopSound(const std::string& audioPath) {
    if (audioPath.empty()) return;
    auto it = soundClipDictionary.find(audioPath);
    if (it == soundClipDictionary.end() || !it->second) return;
    std::string name = "Sound_" + ClipName(*it->second);
    for (auto& node : mSoundNodes) {
        if (node->name != name) continue;
        node->channel.Stop();
        Callback release = Callback::Bind<&SoundNode::Release>(node.get());
        // The pending release is replaced by a new one, so the stopped node stays listed for a
        // full clip length counted from now.
        SchedulerManager::GetInstance().RemoveScheduler(release);
        SchedulerManager::GetInstance().SchedulerOnce(release, node->channel.Clip()->Length());
        return;
    }
}

// Deletes the node it runs on; nothing may touch the node afterwards.
void AudioManager::SoundNode::Release() { owner->RemoveSoundNode(this); }

void AudioManager::RemoveSoundNode(SoundNode* node) {
    for (auto it = mSoundNodes.begin(); it != mSoundNodes.end(); ++it)
        if (it->get() == node) {
            mSoundNodes.erase(it);  // the node (whose Release called this) is gone now
            return;
        }
}

void AudioManager::PlayDefaultClickSound() { PlaySound(std::string(Config::SOUND_RES_PATH_ROOT) + "button.mp3", 1); }

void AudioManager::SetBgMusicVolue(float volume) {
    if (bgmAudioSource) bgmAudioSource->SetVolume(volume);
}

// Reads 0 until PlayBgMusic has created the channel.
float AudioManager::GetBgMusicVolue() const { return bgmAudioSource ? bgmAudioSource->Volume() : 0.0f; }

void AudioManager::SaveAudioVolume() { platform::Preferences::GetInstance().SetFloat(Code::AUDIO_BGMUSIC_VOLUME, GetBgMusicVolue()); }

std::vector<std::string> AudioManager::SoundNodeNames() const {
    std::vector<std::string> names;
    for (const auto& node : mSoundNodes) names.push_back(node->name);
    return names;
}

// The pointer is good only until the node's timer releases it. With several nodes of one name the
// oldest is returned.
const platform::audio::AudioChannel* AudioManager::FindSoundChannel(const std::string& nodeName) const {
    for (const auto& node : mSoundNodes)
        if (node->name == nodeName) return &node->channel;
    return nullptr;
}
