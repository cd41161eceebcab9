// AudioManager on the real mixer (SDL's dummy audio driver): switches, silent music, the clip
// cache, overlapping sound channels released after their clip.
#include <gtest/gtest.h>

#include <map>

#include "../data/DataTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/Preferences.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ui/Offscreen.h"
#include "services/AudioManager.h"
#include "shell/Code.h"
#include "shell/Config.h"
#include "platform/ui/UiAssets.h"
#include "shell/SchedulerManager.h"

namespace {

const std::string kTheme = "Assets/Game/Sound/bgm_main.mp3";
const std::string kClick = std::string(Config::SOUND_RES_PATH_ROOT) + "button.mp3";

// Uses its own AudioManager per test, so the clip cache and switches start fresh, while the audio
// device, preferences and scheduler are shared singletons that SetUp prepares and TearDown puts
// away.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::Offscreen::Get();  // SDL with the dummy audio driver
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a device
        // that did not open.
        ASSERT_TRUE(platform::audio::AudioDevice::GetInstance().Open());
        platform::Preferences::GetInstance().Load(dir.Path("prefs.json"));
        SchedulerManager::GetInstance().Init();
        // Reads clips straight from the source tree's assets directory. A missing file or one that
        // does not decode gives null, which the manager sees as a missing clip.
        manager.SetClipLoader([this](const std::string& path) -> std::shared_ptr<platform::audio::AudioClip> {
            // Counted before the read, so failed lookups count too; the tests use this to tell a
            // cached answer from a new lookup.
            ++loads[path];
            auto bytes = platform::FileSystem::GetInstance().ReadFile(std::string(TAPMARCH_SOURCE_DIR) + "/assets/" + path);
            if (!bytes) return nullptr;
            std::shared_ptr<platform::audio::AudioClip> clip = platform::audio::AudioClip::Decode(path, *bytes);
            if (clip) clip->SetName(path);
            return clip;
        });
    }
    void TearDown() override {
        // Runs before the manager member is destroyed, so the scheduler is shut down while the
        // manager it may still serve exists.
        SchedulerManager::GetInstance().DeInit();
        platform::Preferences::GetInstance().Load("");  // no file: later saves go nowhere
    }
    testsupport::TempDir dir{"audio"};
    AudioManager manager;
    std::map<std::string, int> loads;
};

TEST_F(AudioManagerTest, SwitchesComeFromThePreferences) {
    struct Case {
        const char* bgm;
        const char* sound;
        bool canBgm, canSound;
    };
    // An absent key means on, and letter case does not matter: "False" and "false" switch off,
    // "True" and "TRUE" leave on.
    const Case cases[] = {{nullptr, nullptr, true, true}, {"False", "True", false, true}, {"TRUE", "false", true, false}};
    for (const Case& c : cases) {
        auto& prefs = platform::Preferences::GetInstance();
        // Cleared for each case; otherwise a value from the case before would stand in for an
        // absent one. Init then reads the switches again on the same manager.
        prefs.DeleteAll();
        if (c.bgm) prefs.SetString("TapBGM", c.bgm);
        if (c.sound) prefs.SetString("TapSound", c.sound);
        manager.Init();
        EXPECT_EQ(manager.GetCanPlayBGM(), c.canBgm) << (c.bgm ? c.bgm : "absent");
        EXPECT_EQ(manager.GetCanPlaySound(), c.canSound) << (c.sound ? c.sound : "absent");
    }
    EXPECT_EQ(AudioManager::GetInstance(), &manager);  // the first to start registers itself
}

TEST_F(AudioManagerTest, SoundSwitchedOffLoadsNothing) {
    platform::Preferences::GetInstance().SetString("TapSound", "False");
    manager.Init();
    manager.PlayDefaultClickSound();
    EXPECT_TRUE(manager.SoundNodeNames().empty());
    // The switch is checked before the clip is looked up, so the click is neither loaded nor
    // remembered as missing.
    EXPECT_FALSE(manager.IsClipCached(kClick));
    EXPECT_EQ(manager.ClipLoadCount(), 0);
}

TEST_F(AudioManagerTest, MusicSwitchedOffPlaysSilentlyUntilSwitchedOn) {
    manager.Init();
    manager.SetCanPlayBGM(false);
    // With music off the channel is still created and runs, but muted and at pitch 0. Switching
    // music on later only has to unmute it and set the pitch to 1, which is why the same bgm
    // pointer serves for the checks below.
    manager.PlayBgMusic(kTheme, true, 1);
    const auto* bgm = manager.BgmChannel();
    ASSERT_NE(bgm, nullptr);
    EXPECT_EQ(manager.BgmNodeName(), "BGM_bgm_main");
    EXPECT_TRUE(bgm->IsPlaying());
    EXPECT_TRUE(bgm->Muted());
    EXPECT_EQ(manager.BgmPitch(), 0);
    EXPECT_EQ(bgm->MixerChannel(), platform::audio::AudioDevice::kMusicChannel);
    manager.SetCanPlayBGM(true);
    EXPECT_EQ(manager.BgmPitch(), 1);
    EXPECT_FALSE(bgm->Muted());
    EXPECT_TRUE(bgm->IsPlaying());  // heard where it stands, not restarted
    EXPECT_TRUE(bgm->Loop());
    manager.PauseMusic();
    EXPECT_TRUE(bgm->IsPaused());
    manager.UnPause();
    EXPECT_TRUE(bgm->IsPlaying());
}

TEST_F(AudioManagerTest, MissingMusicStopsTheOldAndIsNotLookedUpAgain) {
    manager.Init();
    manager.PlayBgMusic(kTheme, true, 1);
    manager.PlayBgMusic("Assets/Game/Sound/none.mp3", true, 1);
    // Asking for music that cannot be loaded still ends the theme that was playing; the channel
    // itself stays.
    EXPECT_FALSE(manager.BgmChannel()->IsPlaying());
    manager.PlayBgMusic("Assets/Game/Sound/none.mp3", true, 1);
    EXPECT_EQ(loads["Assets/Game/Sound/none.mp3"], 1);
    // A remembered miss counts as cached, so true here does not mean that a clip exists.
    EXPECT_TRUE(manager.IsClipCached("Assets/Game/Sound/none.mp3"));
    manager.PlayBgMusic(kTheme, false, 0.5f);  // the cached theme, on the same channel
    // Still one load from the first PlayBgMusic: the failed request in between did not drop the
    // theme from the cache.
    EXPECT_EQ(loads[kTheme], 1);
    EXPECT_TRUE(manager.BgmChannel()->IsPlaying());
    EXPECT_FLOAT_EQ(manager.GetBgMusicVolue(), 0.5f);
    manager.SaveAudioVolume();
    EXPECT_FLOAT_EQ(platform::Preferences::GetInstance().GetFloat(Code::AUDIO_BGMUSIC_VOLUME), 0.5f);
}

// A clip looked up before its bundle was there (the retry button of a failed start plays the
// click before the version check has copied the bundles) is found once the content changed.
TEST_F(AudioManagerTest, AClipMissedBeforeTheContentChangedIsFoundAfterwards) {
    manager.Init();
    // Captured by reference, so setting it to true further down changes what the loader answers
    // without installing a new one.
    bool contentThere = false;
    manager.SetClipLoader([&](const std::string& path) -> std::shared_ptr<platform::audio::AudioClip> {
        ++loads[path];
        if (!contentThere) return nullptr;
        auto bytes = platform::FileSystem::GetInstance().ReadFile(std::string(TAPMARCH_SOURCE_DIR) + "/assets/" + path);
        return bytes ? platform::audio::AudioClip::Decode(path, *bytes) : nullptr;
    });
    manager.PlayDefaultClickSound();
    manager.PlayDefaultClickSound();
    EXPECT_EQ(loads[kClick], 1);  // a miss is remembered while the content stays the same
    EXPECT_TRUE(manager.SoundNodeNames().empty());
    contentThere = true;
    // This call makes the manager forget its misses. Without it the third click would be answered
    // from the remembered miss and the count would stay at 1.
    platform::ui::UiAssets::GetInstance().ContentChanged();
    manager.PlayDefaultClickSound();
    EXPECT_EQ(loads[kClick], 2);
    // One channel from the third click alone; the two missed clicks created none.
    EXPECT_EQ(manager.SoundNodeNames().size(), 1u);
    manager.PlayDefaultClickSound();
    EXPECT_EQ(loads[kClick], 2);  // a found clip stays cached
}

TEST_F(AudioManagerTest, SoundsOverlapOnTheirOwnChannelsAndAreReleasedAfterTheClip) {
    manager.Init();
    manager.PlaySound(kClick, 1);
    // One step of 0.01 s is far shorter than the click, so the first channel is still playing when
    // the second starts.
    SchedulerManager::GetInstance().Update(0.01f);
    manager.PlaySound(kClick, 1);
    auto names = manager.SoundNodeNames();
    ASSERT_EQ(names.size(), 2u);
    // The node name is "Sound_" plus the file name without directory and extension: button.mp3
    // gives Sound_button.
    EXPECT_EQ(names[0], "Sound_button");
    // Two channels share one loaded clip.
    EXPECT_EQ(loads[kClick], 1);
    // The click lasts about 0.1 s: after 0.3 s both channels are gone.
    for (int i = 0; i < 30; ++i) SchedulerManager::GetInstance().Update(0.01f);
    EXPECT_TRUE(manager.SoundNodeNames().empty());
    manager.StopSound("Assets/Game/Sound/never.mp3");  // never played: nothing
    manager.StopSound("");
    EXPECT_TRUE(manager.SoundNodeNames().empty());
}

TEST_F(AudioManagerTest, StopSoundStopsTheFirstChannelOfThatClip) {
    manager.Init();
    manager.PlaySound(kTheme, 1);  // a long clip
    ASSERT_EQ(manager.SoundNodeNames().size(), 1u);
    const auto* channel = manager.FindSoundChannel("Sound_bgm_main");
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->IsPlaying());
    manager.StopSound(kTheme);
    // The scheduler is not advanced after StopSound, so the raw pointer is read before a scheduled
    // release can remove the channel.
    EXPECT_FALSE(channel->IsPlaying());
}

}  // namespace
