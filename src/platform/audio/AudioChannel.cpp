#include "platform/audio/AudioChannel.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace platform::audio {

namespace {
// Which channel object started the sound on each mixer channel. A sound effect's mixer channel
// is free again once its clip ends, and another sound may take it before the first one's timed
// release comes; only the latest owner may change or halt what that mixer channel plays.
AudioChannel* gOwners[AudioDevice::kChannelCount] = {};

bool Owns(int channel, const AudioChannel* self) {
    return channel >= 0 && channel < AudioDevice::kChannelCount && gOwners[channel] == self;
}
}  // namespace

AudioChannel::~AudioChannel() { Stop(); }

bool AudioChannel::OwnsMixerChannel() const { return Owns(mChannel, this) && AudioDevice::GetInstance().IsOpen(); }

void AudioChannel::ApplyVolume() {
    if (!OwnsMixerChannel()) return;
    float volume = mMuted ? 0.0f : std::clamp(mVolume, 0.0f, 1.0f);
    Mix_Volume(mChannel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
}

void AudioChannel::SetVolume(float volume) {
    mVolume = volume;
    ApplyVolume();
}

void AudioChannel::SetMuted(bool muted) {
    mMuted = muted;
    ApplyVolume();
}

bool AudioChannel::Play() {
    Stop();
    if (!mClip) return false;
    mPlaying = true;
    mPaused = false;
    if (AudioDevice::GetInstance().IsOpen() && mClip->Chunk()) {
        int wanted = mMusic ? AudioDevice::kMusicChannel : -1;
        mChannel = Mix_PlayChannel(wanted, mClip->Chunk(), mLoop ? -1 : 0);
        if (mChannel >= 0 && mChannel < AudioDevice::kChannelCount) gOwners[mChannel] = this;
        ApplyVolume();
    }
    return true;
}

void AudioChannel::Stop() {
    if (OwnsMixerChannel()) Mix_HaltChannel(mChannel);
    if (Owns(mChannel, this)) gOwners[mChannel] = nullptr;
    mChannel = -1;
    mPlaying = false;
    mPaused = false;
}

void AudioChannel::Pause() {
    if (!mPlaying) return;
    mPaused = true;
    if (OwnsMixerChannel()) Mix_Pause(mChannel);
}

void AudioChannel::Resume() {
    if (!mPaused) return;
    mPaused = false;
    if (OwnsMixerChannel()) Mix_Resume(mChannel);
}

}  // namespace platform::audio
