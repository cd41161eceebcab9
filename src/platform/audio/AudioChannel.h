#pragma once
// One playing sound on a mixer channel: the music channel (fixed) or a sound-effect channel
// (taken when it starts). It keeps its own state (clip, volume, mute, loop, playing, paused) so
// that callers and tests see the same thing with or without an audio output.
#include <memory>

namespace platform::audio {

class AudioClip;

class AudioChannel {
public:
    // music: play on the reserved music channel; otherwise on any free one.
    explicit AudioChannel(bool music) : mMusic(music) {}
    ~AudioChannel();
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    void SetClip(std::shared_ptr<AudioClip> clip) { mClip = std::move(clip); }
    const std::shared_ptr<AudioClip>& Clip() const { return mClip; }
    void SetVolume(float volume);
    float Volume() const { return mVolume; }
    // A muted channel keeps playing at volume 0 and is heard again where it stands when unmuted.
    void SetMuted(bool muted);
    bool Muted() const { return mMuted; }
    void SetLoop(bool loop) { mLoop = loop; }
    bool Loop() const { return mLoop; }

    bool Play();
    void Stop();
    void Pause();
    void Resume();
    bool IsPlaying() const { return mPlaying && !mPaused; }
    bool IsPaused() const { return mPaused; }
    // The mixer channel in use, or -1 (no output, or not playing).
    int MixerChannel() const { return mChannel; }

private:
    void ApplyVolume();
    // False once another channel object has started a sound on the same mixer channel.
    bool OwnsMixerChannel() const;

    bool mMusic;
    std::shared_ptr<AudioClip> mClip;
    float mVolume = 1;
    bool mMuted = false;
    bool mLoop = false;
    bool mPlaying = false;
    bool mPaused = false;
    int mChannel = -1;
};

}  // namespace platform::audio
