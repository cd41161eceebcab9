#pragma once
// The SDL2_mixer output. Channel 0 is kept for music; sound effects take any other free channel.
// Headless runs use SDL's dummy audio driver, which plays into nothing at real speed.
namespace platform::audio {

class AudioDevice {
public:
    static AudioDevice& GetInstance();
    // Opens the mixer once; false when there is no audio output at all, which is logged once as
    // the warning that sound is off and why.
    bool Open();
    bool IsOpen() const { return mOpen; }
    void Close();
    int Frequency() const { return mFrequency; }
    int Channels() const { return mChannels; }
    int BytesPerSample() const { return mBytesPerSample; }

    static constexpr int kMusicChannel = 0;
    static constexpr int kChannelCount = 32;

private:
    AudioDevice() = default;
    bool mOpen = false;
    bool mFailed = false;
    int mFrequency = 44100, mChannels = 2, mBytesPerSample = 2;
};

}  // namespace platform::audio
