// Sound channels on the real mixer (SDL's dummy audio driver): a channel whose clip has ended
// must not touch the mixer channel that another sound has taken since.
#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include "../data/DataTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ui/Offscreen.h"

namespace {

using platform::audio::AudioChannel;

std::shared_ptr<platform::audio::AudioClip> Click() {
    auto bytes = platform::FileSystem::GetInstance().ReadFile(std::string(TAPMARCH_SOURCE_DIR) +
                                                              "/assets/Assets/Game/Sound/button.mp3");
    if (!bytes) return nullptr;
    return platform::audio::AudioClip::Decode("button.mp3", *bytes);
}

// A clip keeps its encoded bytes until it is first played; bytes of no sound format are refused
// when the asset loads, and a sound whose body is broken behind a good header is reported when
// it would first play, once, and plays as silence.
TEST(AudioClip, DecodedWhenFirstPlayed) {
    platform::ui::Offscreen::Get();
    ASSERT_TRUE(platform::audio::AudioDevice::GetInstance().Open());
    testsupport::LogCapture log;
    std::shared_ptr<platform::audio::AudioClip> clip = Click();
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->Length(), 0.03f);  // a click of 64 ms
    EXPECT_LT(clip->Length(), 0.2f);
    EXPECT_NE(clip->Chunk(), nullptr);

    EXPECT_EQ(platform::audio::AudioClip::Decode("notes.mp3", "plain text, no sound"), nullptr);
    auto errors = log.Texts(platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("cannot decode sound notes.mp3: ", 0), 0u) << errors[0];

    auto broken = platform::audio::AudioClip::Decode("broken.wav", std::string("RIFF\x04\0\0\0WAVEjunk", 16));
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->Chunk(), nullptr);
    EXPECT_EQ(broken->Length(), 0.0f);
    errors = log.Texts(platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].rfind("cannot decode sound broken.wav: ", 0), 0u) << errors[1];
}

TEST(AudioChannel, AnEndedSoundLeavesTheMixerChannelToItsNextOwner) {
    platform::ui::Offscreen::Get();
    ASSERT_TRUE(platform::audio::AudioDevice::GetInstance().Open());
    std::shared_ptr<platform::audio::AudioClip> clip = Click();
    ASSERT_NE(clip, nullptr);

    AudioChannel first(false), second(false);
    first.SetClip(clip);
    second.SetClip(clip);
    ASSERT_TRUE(first.Play());
    int mixer = first.MixerChannel();
    ASSERT_GE(mixer, 0);
    // The clip ends on the mixer before its timed release; the next sound takes the free channel.
    Mix_HaltChannel(mixer);
    ASSERT_TRUE(second.Play());
    ASSERT_EQ(second.MixerChannel(), mixer);
    ASSERT_EQ(Mix_Playing(mixer), 1);

    struct Step {
        const char* what;
        void (*act)(AudioChannel&);
    };
    const Step steps[] = {
        {"volume", [](AudioChannel& c) { c.SetVolume(0); }},
        {"mute", [](AudioChannel& c) { c.SetMuted(true); }},
        {"pause", [](AudioChannel& c) { c.Pause(); }},
        {"stop", [](AudioChannel& c) { c.Stop(); }},
    };
    for (const Step& step : steps) {
        step.act(first);
        EXPECT_EQ(Mix_Playing(mixer), 1) << step.what;
        EXPECT_EQ(Mix_Paused(mixer), 0) << step.what;
        EXPECT_EQ(Mix_Volume(mixer, -1), MIX_MAX_VOLUME) << step.what;
    }
    second.Stop();
    EXPECT_EQ(Mix_Playing(mixer), 0);  // the owner itself still halts it
}

}  // namespace
