#pragma once

// Keys of the preferences store.
struct Code {
    static constexpr const char* AUDIO_BGMUSIC_VOLUME = "audio_bgMusic_volume";
    static constexpr const char* AUDIO_EFFECTAUDIO_VOLUME = "audio_effectAudio_volume";
};
