#include "platform/audio/AudioChannel.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace platform::audio {

AudioChannel::~AudioChannel() { Stop(); }

void AudioChannel::ApplyVolume() {
    if (mChannel < 0 || !AudioDevice::GetInstance().IsOpen()) return;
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
        ApplyVolume();
    }
    return true;
}

void AudioChannel::Stop() {
    if (mChannel >= 0 && AudioDevice::GetInstance().IsOpen()) Mix_HaltChannel(mChannel);
    mChannel = -1;
    mPlaying = false;
    mPaused = false;
}

void AudioChannel::Pause() {
    if (!mPlaying) return;
    mPaused = true;
    if (mChannel >= 0 && AudioDevice::GetInstance().IsOpen()) Mix_Pause(mChannel);
}

void AudioChannel::Resume() {
    if (!mPaused) return;
    mPaused = false;
    if (mChannel >= 0 && AudioDevice::GetInstance().IsOpen()) Mix_Resume(mChannel);
}

}  // namespace platform::audio
