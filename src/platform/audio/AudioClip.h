#pragma once
// A decoded sound (MP3, OGG or WAV) in the mixer's format, the kind the resource loader caches for
// audio assets. Decoding opens the mixer on first use.
#include <memory>
#include <string_view>

#include "platform/LoadedAsset.h"

struct Mix_Chunk;

namespace platform::audio {

class AudioClip : public LoadedAsset {
public:
    AudioClip(Mix_Chunk* chunk, float seconds) : mChunk(chunk), mSeconds(seconds) {}
    ~AudioClip() override;
    AssetKind Kind() const override { return AssetKind::AudioClip; }

    // nullptr (logged) when the mixer cannot open or the bytes are no sound.
    static std::unique_ptr<AudioClip> Decode(const std::string& name, std::string_view bytes);
    static void RegisterDecoder();

    Mix_Chunk* Chunk() const { return mChunk; }
    float Length() const { return mSeconds; }

private:
    Mix_Chunk* mChunk;
    float mSeconds;
};

}  // namespace platform::audio
