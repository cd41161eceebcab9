#pragma once
// Opens dialogs from their templates (cloned under "DialogNode", never the same key twice),
// closes them, and forwards to the five permanent overlays under "FrontNode": spinner, floating
// tip, confirmation pop-up, log console and reward pop-up.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "player/IRewardPresenter.h"
#include "shell/PlayerPropertyType.h"
#include "ui/BaseDialog.h"
#include "ui/FloatingTipStack.h"

namespace platform::ui {
class Node;
class UiTemplate;
}  // namespace platform::ui

class LoadingCricleDialog;
class TipDialog;
class PopDialog;
class LogDialog;
class RewardDialog;

// It is also where the player model shows its gains (IRewardPresenter), once Init has run.
class DialogManager : public IRewardPresenter {
public:
    static DialogManager& GetInstance();

    bool Init(platform::ui::Node* rootNode);
    void Deinit() {}

    void CreateDialog(const std::string& dialogRes, std::optional<DialogParameters> parameters = std::nullopt,
                      const std::string& customKey = "");
    bool DestroyDialog(const std::shared_ptr<BaseDialog>& dialog, bool isClearPrefabs);
    bool DestroyDialog(BaseDialog* dialog, bool isClearPrefabs);
    bool DestroyDialog(const std::string& dialogRes, bool isClearPrefabs);
    // Closes every registered dialog whose key is not in exceptArr (nullptr: close all).
    void DestroyAllDialog(const std::vector<std::string>* exceptArr, bool isClearPrefabs);
    bool IsDialogExist(const std::string& dialogRes) const;

    void AddLoadingCricle(float delay);
    void RemoveLoadingCricle();
    void AddPopDialog(const std::string& content, std::function<void()> cbOK, std::function<void()> cbCancel);
    void AddTipDialog(const std::string& content);
    void AddRewardDialog(PlayerPropertyType type, int count) override;
    void AddRewardDialog(const std::string& propID, int count) override;
    void Log(const std::string& level, const std::string& message);
    // The engine log listener of the main scene: warning → "warning", log → "debug", error → "error".
    static void LogCallback(const platform::LogLine& line);

    // The registry in insertion order, and the dialog under a key (nullptr when none).
    const std::vector<std::pair<std::string, std::shared_ptr<BaseDialog>>>& CreatedDialogs() const { return createdDialogs; }
    BaseDialog* GetDialog(const std::string& key) const;
    bool IsPrefabCached(const std::string& key) const { return loadedDialogPrefabs.count(key) != 0; }
    // The layers and overlays of the tree given to Init; nullptr once that tree is gone.
    platform::ui::Node* DialogNode() const { return dialogNode.lock().get(); }
    platform::ui::Node* FrontNode() const { return frontNode.lock().get(); }
    LoadingCricleDialog* GetLoadingCricleDialog() const { return loadingCricleDialog.lock().get(); }
    TipDialog* GetTipDialog() const { return tipDialog.lock().get(); }
    PopDialog* GetPopDialog() const { return popDialog.lock().get(); }
    LogDialog* GetLogDialog() const { return logDialog.lock().get(); }
    RewardDialog* GetRewardDialog() const { return rewardDialog.lock().get(); }
    // The floating tips of the tip and reward overlays; cleared when a dialog opens.
    FloatingTipStack& FloatingTips() { return floatingTips; }

private:
    DialogManager() = default;
    std::shared_ptr<platform::ui::UiTemplate> LoadPrefab(const std::string& key, const std::string& dialogRes);

    std::weak_ptr<platform::ui::Node> rooNode;
    std::weak_ptr<platform::ui::Node> dialogNode;
    std::weak_ptr<platform::ui::Node> frontNode;
    std::vector<std::pair<std::string, std::shared_ptr<BaseDialog>>> createdDialogs;
    std::map<std::string, std::shared_ptr<platform::ui::UiTemplate>> loadedDialogPrefabs;
    std::weak_ptr<LoadingCricleDialog> loadingCricleDialog;
    std::weak_ptr<TipDialog> tipDialog;
    std::weak_ptr<PopDialog> popDialog;
    std::weak_ptr<LogDialog> logDialog;
    std::weak_ptr<RewardDialog> rewardDialog;
    FloatingTipStack floatingTips;
};
