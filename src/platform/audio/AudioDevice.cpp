/*
 * Opens the mixer for the whole process and remembers the outcome: later calls to Open return at
 * once after a success and do not try again after a failure.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "platform/Log.h"

namespace platform::audio {

AudioDevice& AudioDevice::GetInstance() {
    static AudioDevice instance;
    return instance;
}

bool AudioDevice::Open() {
    if (mOpen) return true;
    if (mFailed) return false;
    // The one line that says why nothing sounds; the clips that cannot be decoded then stay quiet.
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(std::string("声音已关闭：没有可用的音频设备（") + SDL_GetError() + "）");
        mFailed = true;
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        LogWarning(std::string("声音已关闭：音频输出打不开（") + Mix_GetError() + "）");
        mFailed = true;
        return false;
    }
    Uint16 format = 0;
    // The output may differ from what was requested, so the real values are read back; AudioClip
    // computes lengths from them.
    Mix_QuerySpec(&mFrequency, &format, &mChannels);
    mBytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(kChannelCount);
    // A reserved channel is skipped when a sound asks for any free one, so effects cannot take the
    // music's.
    Mix_ReserveChannels(1);  // channel 0: music
    mOpen = true;
    return true;
}

void AudioDevice::Close() {
    if (!mOpen) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    mOpen = false;
}

}  // namespace platform::audio
