#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/Log.h"
#include "platform/audio/AudioDevice.h"

namespace platform::audio {

namespace {

// The formats of sound assets by their first bytes: WAV, OGG, MP3 with a tag or from its first
// frame.
bool IsSoundFormat(std::string_view bytes) {
    if (bytes.starts_with("RIFF") || bytes.starts_with("OggS") || bytes.starts_with("ID3")) return true;
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
}

}  // namespace

AudioClip::~AudioClip() {
    // Mix_FreeChunk stops channels still playing it; after the mixer closed it only frees memory.
    if (mChunk) Mix_FreeChunk(mChunk);
}

std::unique_ptr<AudioClip> AudioClip::Decode(const std::string& name, std::string_view bytes) {
    // Without an output the device has said once that sound is off; no line per clip.
    if (!AudioDevice::GetInstance().Open()) return nullptr;
    auto clip = std::make_unique<AudioClip>(name, std::string(bytes));
    // Bytes that do not begin as a sound are decoded at once, for the mixer to say why it refuses them.
    if (!IsSoundFormat(bytes) && !clip->Chunk()) return nullptr;
    return clip;
}

Mix_Chunk* AudioClip::Chunk() {
    if (mDecoded || !AudioDevice::GetInstance().Open()) return mChunk;
    mDecoded = true;
    SDL_RWops* rw = SDL_RWFromConstMem(mEncoded.data(), static_cast<int>(mEncoded.size()));
    // Closed here rather than by the mixer, which leaves it open when the data is too short to
    // tell its format.
    mChunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!mChunk) LogError("cannot decode sound " + mSource + ": " + Mix_GetError());
    std::string().swap(mEncoded);
    return mChunk;
}

float AudioClip::Length() {
    const Mix_Chunk* chunk = Chunk();
    if (!chunk) return 0;
    const AudioDevice& device = AudioDevice::GetInstance();
    float frameBytes = static_cast<float>(device.Channels() * device.BytesPerSample());
    return static_cast<float>(chunk->alen) / frameBytes / static_cast<float>(device.Frequency());
}

void AudioClip::RegisterDecoder() {
    AssetDecoders::GetInstance().Register(AssetKind::AudioClip,
                                          [](const std::string& name, std::string_view bytes) -> std::unique_ptr<LoadedAsset> {
                                              return Decode(name, bytes);
                                          });
}

}  // namespace platform::audio
