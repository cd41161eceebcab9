#pragma once
// A sound (MP3, OGG or WAV), the kind the resource loader caches for audio assets. It keeps its
// encoded bytes and is decoded into the mixer's format when first played: the decoded samples are
// about twenty times the size, and most sounds of the content are not played for a long while.
// Decoding opens the mixer on first use.
#include <memory>
#include <string>
#include <string_view>

#include "platform/LoadedAsset.h"

struct Mix_Chunk;

namespace platform::audio {

class AudioClip : public LoadedAsset {
public:
    AudioClip(std::string name, std::string encoded) : mSource(std::move(name)), mEncoded(std::move(encoded)) {}
    ~AudioClip() override;
    AssetKind Kind() const override { return AssetKind::AudioClip; }

    // nullptr (logged) when the mixer cannot open or the bytes do not begin as a sound.
    static std::unique_ptr<AudioClip> Decode(const std::string& name, std::string_view bytes);
    static void RegisterDecoder();

    // The samples, decoded at the first call; nullptr when they do not decode (logged once).
    Mix_Chunk* Chunk();
    // Seconds of sound (decodes it).
    float Length();

private:
    std::string mSource;   // the asset's name, for the log
    std::string mEncoded;  // until decoded
    Mix_Chunk* mChunk = nullptr;
    bool mDecoded = false;
};

}  // namespace platform::audio
