#include "ui/LoadingScene.h"

#include <cmath>

#include "content/AssetBundleManager.h"
#include "content/HotFixChecker.h"
#include "content/ResourceManager.h"
#include "data/StaticDataManager.h"
#include "map/MapDataManager.h"
#include "platform/FrameBudget.h"
#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"
#include "shell/Config.h"
#include "shell/Game.h"
#include "shell/WorldTimeManager.h"
#include "ui/ProgressBarComponent.h"

namespace {

// The preload's share of a frame: at 60 frames a second half of the frame stays for drawing.
constexpr double kPreloadBudgetSeconds = 0.008;

}  // namespace

LoadingScene::LoadingScene() = default;
LoadingScene::~LoadingScene() = default;

const char* LoadingScene::StepName(Step step) {
    switch (step) {
        case Step::CheckingVersion: return "checking_version";
        case Step::WorldTime: return "world_time";
        case Step::BundleIndex: return "bundle_index";
        case Step::Preloading: return "preloading";
        case Step::GlobalMapData: return "global_map_data";
        case Step::EnterMap: return "enter_map";
        case Step::Done: return "done";
        case Step::Failed: return "failed";
    }
    return "";
}

void LoadingScene::Awake() {
    loadingDesText = PropertyNode("loadingDesText");
    percentText = PropertyNode("percentText");
    if (platform::ui::Node* bar = PropertyNode("progressBar")) progressBar = bar->GetBehaviour<ProgressBarComponent>();
    mErrorText = PropertyNode("errorText");
    mRetryButton = PropertyNode("retryButton");
    if (mErrorText) mErrorText->Hide();
    if (mRetryButton) mRetryButton->Hide();
}

void LoadingScene::Start() {
    // The bar starts empty, whatever width the template drew it with (its own behaviour has
    // woken by now).
    UpdatePercent(0);
    StartVersionCheck();
}

void LoadingScene::StartVersionCheck() {
    mStep = Step::CheckingVersion;
    mHotFix = std::make_unique<HotFixChecker>();
    mHotFix->StartCheckHotFix([this](bool success) { OnVersionChecked(success); });
}

void LoadingScene::OnVersionChecked(bool success) {
    if (!success) {
        Fail(mHotFix->FailureReason());
        return;
    }
    if (mRepairing) {
        // The content was fetched again: the sequence goes on from the bundle index.
        mRepairing = false;
        SetStatus("资源加载中");
        mStep = Step::BundleIndex;
        return;
    }
    StartEnterGame();
}

void LoadingScene::ContentFailed(const std::string& what) {
    if (mRepairTried) {
        Fail(what);
        return;
    }
    // Once per start or retry: the version check finds the damaged local files and fetches them
    // again, then the steps from the bundle index run once more.
    mRepairTried = true;
    mRepairing = true;
    platform::LogError(what + "，重新获取资源后重试");
    AssetBundleManager::GetInstance().Clear();
    StartVersionCheck();
}

void LoadingScene::StartEnterGame() {
    platform::LogInfo("开始进入游戏");
    SetStatus("初始化配置");
    mStep = Step::WorldTime;
    mWorldTimeDone = false;
    // A refresh already under way (refused here) is waited for all the same.
    WorldTimeManager::GetInstance().UpdateWorldTime([this] { mWorldTimeDone = true; });
}

void LoadingScene::Update(float) {
    if (mStep == Step::CheckingVersion || mStep == Step::Done || mStep == Step::Failed) return;
    // An error thrown inside a step ends the sequence there, as a returned failure does; it must
    // not run the step again every frame.
    try {
        RunStep();
    } catch (const std::exception& e) {
        Fail(std::string("进入游戏出错：") + e.what());
        return;
    } catch (...) {
        Fail("进入游戏出错：未知错误");
        return;
    }
    const auto& failed = AssetBundleManager::GetInstance().FailedBundles();
    if (mStep != Step::Failed && !failed.empty()) {
        std::string names;
        for (const std::string& name : failed) names += (names.empty() ? "" : ",") + name;
        ContentFailed("资源包无法打开：" + names);
    }
}

void LoadingScene::RunStep() {
    switch (mStep) {
        case Step::WorldTime:
            if (!mWorldTimeDone && WorldTimeManager::GetInstance().IsUpdating()) return;
            SetStatus("资源加载中");
            UpdatePercent(0);
            mStep = Step::BundleIndex;
            [[fallthrough]];
        case Step::BundleIndex:
            // The screen itself came from the installation's own files; content now comes from
            // the bundles the version check put in place.
            ResourceManager::GetInstance().SetDevelopmentRoot("");
            if (!AssetBundleManager::GetInstance().LoadAssetBundleConfig()) {
                ContentFailed("资源索引读取失败");
                return;
            }
            preloadList = GetPreloadResList();
            loadedCount = 0;
            mStep = Step::Preloading;
            [[fallthrough]];
        case Step::Preloading:
            if (loadedCount < preloadList.size()) {
                // As many resources as fit in the frame's budget, at least one, so that the bar
                // moves on every frame and the screen keeps drawing.
                platform::FrameBudget budget("preload", kPreloadBudgetSeconds);
                size_t done = 0;
                for (; loadedCount < preloadList.size() && budget.More(done); ++done, ++loadedCount)
                    ResourceManager::GetInstance().PreloadRes(preloadList[loadedCount]);
                budget.Done(done);
                // In double: in float, k / n * 0.95 can fall just below a whole percent (21 of 133 showed 14%).
                UpdatePercent(static_cast<float>(static_cast<double>(loadedCount) * 0.95 / static_cast<double>(preloadList.size())));
                return;
            }
            SetStatus("加载配置");
            if (!StaticDataManager::GetInstance().Init()) {
                Fail("配置表读取失败");
                return;
            }
            UpdatePercent(0.98f);
            mStep = Step::GlobalMapData;
            return;
        case Step::GlobalMapData:
            if (!MapDataManager::GetInstance().LoadGlobalMapData()) {
                Fail("全局地图数据读取失败");
                return;
            }
            UpdatePercent(1);
            mStep = Step::EnterMap;
            return;
        case Step::EnterMap:
            SetStatus("正在进入地图");
            AssetBundleManager::GetInstance().DropReadBytes();
            mStep = Step::Done;
            Game::Current().Scenes().LoadSceneAsync("MainScene");
            return;
        default: return;
    }
}

std::vector<std::string> LoadingScene::GetPreloadResList() {
    std::vector<std::string> list = {std::string(Config::DIALOG_PATH_ROOT) + "GameDialog.prefab"};
    for (const char* bundle : {"ui_", "image_", "sound_", "map_data"}) {
        auto paths = AssetBundleManager::GetInstance().GetAssetBundleFileFullPathList(bundle);
        list.insert(list.end(), paths.begin(), paths.end());
    }
    return list;
}

void LoadingScene::UpdatePercent(float percent) {
    if (percentText)
        if (auto* text = percentText->GetText())
            text->SetText(std::to_string(static_cast<int>(std::trunc(percent * 100))) + "%");
    if (progressBar) progressBar->SetProgress(percent);
}

void LoadingScene::SetStatus(const std::string& text) {
    if (!loadingDesText) return;
    if (auto* label = loadingDesText->GetText()) label->SetText(text);
}

void LoadingScene::Fail(const std::string& what) {
    mStep = Step::Failed;
    mFailure = what;
    platform::LogError("进入游戏失败：" + what);
    if (mErrorText) {
        if (auto* label = mErrorText->GetText()) label->SetText(what + "\n请检查网络和存储空间后点击重试");
        mErrorText->Show();
    }
    if (mRetryButton) mRetryButton->Show();
}

void LoadingScene::ButtonEvent(const std::string& parameter) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayDefaultClickSound();
    if (parameter != "retry" || mStep != Step::Failed) return;
    if (mErrorText) mErrorText->Hide();
    if (mRetryButton) mRetryButton->Hide();
    mFailure.clear();
    mRepairTried = false;
    mRepairing = false;
    AssetBundleManager::GetInstance().Clear();
    StartVersionCheck();
}

std::string LoadingScene::StatusText() const { return LabelText(loadingDesText); }

std::string LoadingScene::PercentText() const { return LabelText(percentText); }
