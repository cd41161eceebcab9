#include "ui/LoadingScene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../content/ContentTestSupport.h"
#include "content/AssetBundleConfig.h"
#include "content/AssetBundleManager.h"
#include "content/Crc32.h"
#include "content/MD5Manager.h"
#include "content/ResourceManager.h"
#include "content/TextAsset.h"
#include "content/VersionInfo.h"
#include "platform/ui/Behaviour.h"
#include "platform/ui/Node.h"
#include "platform/ui/UiTemplate.h"
#include "ui/ProgressBarComponent.h"
#include "shell/SchedulerManager.h"
#include "shell/WorldTimeManager.h"
#include "ui/UiStartup.h"

namespace {

// The real loading screen template, cloned with its behaviours.
std::shared_ptr<platform::ui::Node> LoadingScreen() {
    RegisterUiBehaviours();
    platform::ui::BehaviourRegistry::GetInstance().Register<LoadingScene>("LoadingScene");
    std::ifstream in(std::string(TAPMARCH_SOURCE_DIR) + "/assets/Assets/UI/Prefab/LoadingScene.prefab");
    std::stringstream xml;
    xml << in.rdbuf();
    auto prefab = platform::ui::UiTemplate::Parse("LoadingScene.prefab", xml.str());
    return prefab ? prefab->Instantiate() : nullptr;
}

TEST(LoadingScene, PercentLabelTruncatesAndTheBarFollows) {
    auto screen = LoadingScreen();
    ASSERT_TRUE(screen);
    auto* loading = screen->GetBehaviour<LoadingScene>();
    ASSERT_TRUE(loading);
    auto* bar = screen->Find("ProgressBar")->GetBehaviour<ProgressBarComponent>();
    ASSERT_TRUE(bar);
    struct Case {
        float percent;
        const char* label;
    };
    // Four preloads show 23, 47, 71 and 95; then 98 and 100.
    const Case cases[] = {{0.0f, "0%"},     {0.2375f, "23%"}, {0.475f, "47%"}, {0.7125f, "71%"},
                          {0.95f, "95%"},   {0.98f, "98%"},   {0.999f, "99%"}, {1.0f, "100%"}};
    for (const Case& c : cases) {
        loading->UpdatePercent(c.percent);
        EXPECT_EQ(loading->PercentText(), c.label) << c.percent;
        EXPECT_FLOAT_EQ(bar->Bar()->size.x, bar->BarWidth() * c.percent) << c.percent;
    }
}

// A package of one map-data bundle in a directory of its own, the game's directories pointed at it,
// and the loading screen run frame by frame in this process.
class LoadingSequence : public ::testing::Test {
protected:
    void SetUp() override {
        content_test::UseTestCipher();
        saved = {Config::STREAMING_ASSET_BUNDLE_ROOT, Config::PERSISTENT_ASSET_BUNDLE_ROOT, Config::SAVE_DATA_ROOT,
                 Config::NTP_SERVER_URL};
        Config::STREAMING_ASSET_BUNDLE_ROOT = (dir / "package/").string();
        Config::PERSISTENT_ASSET_BUNDLE_ROOT = (dir / "data/AssetBundles/").string();
        Config::SAVE_DATA_ROOT = (dir / "data/SaveData/").string();
        Config::NTP_SERVER_URL = "127.0.0.1:9";  // refused at once: the local clock serves
        const std::string path = std::string(Config::STATIC_MAP_DATA_ROOT) + "m.xml";
        content_test::WriteBundle(dir / "package/map_data", {{"m.xml", "<MapData />"}});
        AssetBundleConfig index;
        index.ABList.push_back({path, Crc32::GetCrc32(path), "map_data", "m.xml", {}});
        content_test::WriteFile(dir / "package/AssetBundleConfig.xml", index.ToXml());
        VersionInfo version;
        version.Version = "1.0.0";
        version.HotFixUrl = "http://127.0.0.1:9/none";
        version.Patches.push_back({"map_data", MD5Manager::GetInstance().BuildFileMd5((dir / "package/map_data").string()).value(),
                                   static_cast<float>(std::filesystem::file_size(dir / "package/map_data"))});
        content_test::WriteFile(dir / "package/Version.xml", version.ToXml());
        SchedulerManager::GetInstance().Init();
    }
    void TearDown() override {
        // The text decoder of the content layer, as it registers it.
        platform::AssetDecoders::GetInstance().Register(platform::AssetKind::Text, [](const std::string&, std::string_view bytes) {
            return std::unique_ptr<platform::LoadedAsset>(std::make_unique<TextAsset>(std::string(bytes)));
        });
        AssetBundleManager::GetInstance().Clear();
        Config::STREAMING_ASSET_BUNDLE_ROOT = saved[0];
        Config::PERSISTENT_ASSET_BUNDLE_ROOT = saved[1];
        Config::SAVE_DATA_ROOT = saved[2];
        Config::NTP_SERVER_URL = saved[3];
        std::filesystem::remove_all(dir);
    }
    // Frames until the screen reaches one of the steps, or maxFrames.
    void RunUntil(LoadingScene& loading, std::initializer_list<LoadingScene::Step> steps, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (std::find(steps.begin(), steps.end(), loading.CurrentStep()) != steps.end()) return;
            Frame(loading);
        }
    }
    void Frame(LoadingScene& loading) {
        WorldTimeManager::GetInstance().Update();
        SchedulerManager::GetInstance().Update(1.0f / 60);
        loading.Update(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::filesystem::path dir = content_test::MakeTempDir("loading");
    std::vector<std::string> saved;
};

// An error thrown inside a step (here by the decoder of a preloaded asset) ends the sequence at
// that step and shows the failure with the retry button; the step does not run again every frame.
TEST_F(LoadingSequence, AnErrorThrownInAStepEndsTheSequenceThere) {
    auto screen = LoadingScreen();
    ASSERT_TRUE(screen);
    auto* loading = screen->GetBehaviour<LoadingScene>();
    ASSERT_TRUE(loading);
    int decoded = 0;
    ResourceManager::GetInstance();  // registers its own text decoder first
    platform::AssetDecoders::GetInstance().Register(platform::AssetKind::Text, [&decoded](const std::string&, std::string_view)
                                                                                  -> std::unique_ptr<platform::LoadedAsset> {
        ++decoded;
        throw std::runtime_error("decoder broke");
    });
    content_test::LogCapture log;
    loading->Start();
    RunUntil(*loading, {LoadingScene::Step::Failed, LoadingScene::Step::GlobalMapData});
    ASSERT_EQ(loading->CurrentStep(), LoadingScene::Step::Failed);
    EXPECT_EQ(loading->FailureText(), "进入游戏出错：decoder broke");
    EXPECT_EQ(decoded, 1);
    for (int i = 0; i < 10; ++i) Frame(*loading);
    EXPECT_EQ(decoded, 1);
    EXPECT_EQ(log.Count("进入游戏失败：进入游戏出错：decoder broke"), 1u);
    ASSERT_TRUE(screen->Find("RetryBtn"));
    EXPECT_TRUE(screen->Find("RetryBtn")->ActiveSelf());
}

}  // namespace
