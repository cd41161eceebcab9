#pragma once
// The loading screen: runs the version check, then the enter-game sequence (world clock, bundle
// index, the preload of as many resources a frame as fit in 8 ms, static tables, global map data)
// and switches to the main scene.
// A failed step (a returned failure or an error thrown) leaves the status line and percentage
// where they were and shows what failed, with a button to try again. Content that cannot be read
// is first fetched again and the steps from the bundle index retried once.
#include <memory>
#include <string>
#include <vector>

#include "ui/BaseDialog.h"

class HotFixChecker;
class ProgressBarComponent;

class LoadingScene : public BaseDialog {
public:
    // The step the next frame runs (preloading ends with the static tables); "failed" stops the
    // sequence until the player retries.
    enum class Step { CheckingVersion, WorldTime, BundleIndex, Preloading, GlobalMapData, EnterMap, Done, Failed };

    LoadingScene();
    ~LoadingScene() override;
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void ButtonEvent(const std::string& parameter) override;

    void StartEnterGame();
    void UpdatePercent(float percent);
    static std::vector<std::string> GetPreloadResList();

    Step CurrentStep() const { return mStep; }
    static const char* StepName(Step step);
    std::string StatusText() const;
    std::string PercentText() const;
    const std::string& FailureText() const { return mFailure; }

private:
    void StartVersionCheck();
    void OnVersionChecked(bool success);
    void RunStep();
    // Content that cannot be read (the index, a bundle): repaired and retried once, then a failure.
    void ContentFailed(const std::string& what);
    void SetStatus(const std::string& text);
    void Fail(const std::string& what);

    platform::ui::Node* loadingDesText = nullptr;
    platform::ui::Node* percentText = nullptr;
    ProgressBarComponent* progressBar = nullptr;
    platform::ui::Node* mErrorText = nullptr;
    platform::ui::Node* mRetryButton = nullptr;

    std::vector<std::string> preloadList;
    size_t loadedCount = 0;
    Step mStep = Step::CheckingVersion;
    bool mWorldTimeDone = false;
    bool mRepairTried = false;  // in this start or retry
    bool mRepairing = false;    // the version check runs again to fetch damaged content
    std::string mFailure;
    std::unique_ptr<HotFixChecker> mHotFix;
};
