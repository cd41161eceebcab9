#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/Log.h"
#include "platform/audio/AudioDevice.h"

namespace platform::audio {

AudioClip::~AudioClip() {
    // Mix_FreeChunk stops channels still playing it; after the mixer closed it only frees memory.
    if (mChunk) Mix_FreeChunk(mChunk);
}

std::unique_ptr<AudioClip> AudioClip::Decode(const std::string& name, std::string_view bytes) {
    AudioDevice& device = AudioDevice::GetInstance();
    // Without an output the device has said once that sound is off; no line per clip.
    if (!device.Open()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Closed here rather than by the mixer, which leaves it open when the data is too short to
    // tell its format.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!chunk) {
        LogError("cannot decode sound " + name + ": " + Mix_GetError());
        return nullptr;
    }
    float frameBytes = static_cast<float>(device.Channels() * device.BytesPerSample());
    float seconds = static_cast<float>(chunk->alen) / frameBytes / static_cast<float>(device.Frequency());
    return std::make_unique<AudioClip>(chunk, seconds);
}

void AudioClip::RegisterDecoder() {
    AssetDecoders::GetInstance().Register(AssetKind::AudioClip,
                                          [](const std::string& name, std::string_view bytes) -> std::unique_ptr<LoadedAsset> {
                                              return Decode(name, bytes);
                                          });
}

}  // namespace platform::audio
