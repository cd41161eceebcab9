/*
 * Keeps the registry of open dialogs and the cache of their templates, and passes overlay requests
 * on to widgets found in the scene. CreateDialog goes from resource path to template, clone,
 * behaviour and registry entry; the DestroyDialog overloads end in the shared_ptr one, which takes
 * the node down and removes the entry. Init has to run first, since it fills the weak references
 * to the layers and overlays. The registry owns its dialogs while their nodes can vanish with a
 * scene, so an entry may outlive its node.
 */
#include "ui/DialogManager.h"

#include <algorithm>

#include "content/ResourceManager.h"
#include "platform/ui/Node.h"
#include "platform/ui/UiTemplate.h"
#include "shell/Config.h"
#include "ui/LoadingCricleDialog.h"
#include "ui/LogDialog.h"
#include "ui/PopDialog.h"
#include "ui/RewardDialog.h"
#include "ui/TipDialog.h"

using platform::LogError;
using platform::LogInfo;
using platform::LogWarning;
using platform::ui::Node;

namespace {

// A missing node and a node without the behaviour both give an empty reference; the matching
// getter then returns nullptr and requests for that overlay are dropped.
template <typename T>
std::weak_ptr<T> OverlayOf(Node* front, const char* name) {
    Node* node = front ? front->FindChild(name) : nullptr;
    T* overlay = node ? node->GetBehaviour<T>() : nullptr;
    if (!overlay) {
        LogError(std::string("overlay ") + name + " missing under FrontNode");
        return {};
    }
    return std::static_pointer_cast<T>(overlay->shared_from_this());
}

// The behaviour class a template drives: "Assets/UI/Prefab/MapDialog.prefab" -> "MapDialog".
std::string BehaviourName(const std::string& dialogRes) {
    size_t slash = dialogRes.find_last_of('/');
    std::string file = slash == std::string::npos ? dialogRes : dialogRes.substr(slash + 1);
    // The cut is at the first dot, so "A.b.prefab" gives "A"; a name without a dot is kept whole.
    return file.substr(0, file.find('.'));
}

// A dialog whose node was removed in an earlier frame.
bool IsGone(const BaseDialog& dialog) { return dialog.GetNode() == nullptr; }

}  // namespace

DialogManager& DialogManager::GetInstance() {
    static DialogManager gManager;
    return gManager;
}

// A second call with a new tree replaces the layer and overlay references but keeps createdDialogs
// and the template cache. Missing nodes are logged and leave empty references; the result is true
// either way.
bool DialogManager::Init(Node* rootNode) {
    rooNode = rootNode ? rootNode->weak_from_this() : std::weak_ptr<Node>();
    Node* dialogs = rootNode ? rootNode->FindChild("DialogNode") : nullptr;
    Node* front = rootNode ? rootNode->FindChild("FrontNode") : nullptr;
    if (!dialogs || !front) LogError("the scene's UI has no DialogNode or FrontNode");
    dialogNode = dialogs ? dialogs->weak_from_this() : std::weak_ptr<Node>();
    frontNode = front ? front->weak_from_this() : std::weak_ptr<Node>();
    loadingCricleDialog = OverlayOf<LoadingCricleDialog>(front, "LoadingCricleDialog");
    tipDialog = OverlayOf<TipDialog>(front, "TipDialog");
    popDialog = OverlayOf<PopDialog>(front, "PopDialog");
    logDialog = OverlayOf<LogDialog>(front, "LogDialog");
    rewardDialog = OverlayOf<RewardDialog>(front, "RewardDialog");
    if (Config::CONSOLE_ENABLE)
        if (LogDialog* console = GetLogDialog()) console->GetNode()->Show();
    IRewardPresenter::SetInstance(this);
    return true;
}

// Compares registry keys, not resource paths: a dialog opened with a customKey is found by that
// key alone. An entry whose node has gone still counts.
BaseDialog* DialogManager::GetDialog(const std::string& key) const {
    for (const auto& [name, dialog] : createdDialogs)
        if (name == key) return dialog.get();
    return nullptr;
}

bool DialogManager::IsDialogExist(const std::string& dialogRes) const { return GetDialog(dialogRes) != nullptr; }

// The cache goes by the dialog's key, not by dialogRes: once a key has an entry, a call with that
// key gets the same template whatever path it passes.
std::shared_ptr<platform::ui::UiTemplate> DialogManager::LoadPrefab(const std::string& key, const std::string& dialogRes) {
    auto cached = loadedDialogPrefabs.find(key);
    if (cached != loadedDialogPrefabs.end()) return cached->second;
    std::shared_ptr<platform::ui::UiTemplate> prefab;
    // A load that throws leaves prefab null, so CreateDialog handles it like any other missing
    // template.
    try {
        prefab = ResourceManager::GetInstance().LoadResource<platform::ui::UiTemplate>(dialogRes);
    } catch (const std::exception& e) {
        LogError("loading " + dialogRes + " failed: " + e.what());
    }
    loadedDialogPrefabs[key] = prefab;  // a missing template is remembered as missing
    return prefab;
}

void DialogManager::CreateDialog(const std::string& dialogRes, std::optional<DialogParameters> parameters,
                                 const std::string& customKey) {
    if (dialogRes.empty()) {
        LogError("invail dialog res:" + dialogRes);
        return;
    }
    // The key names both the registry entry and the cached template; different custom keys let one
    // template be open several times.
    const std::string key = customKey.empty() ? dialogRes : customKey;
    const std::string behaviourName = BehaviourName(dialogRes);
    // A dialog whose tree ended with its scene is no longer open.
    createdDialogs.erase(std::remove_if(createdDialogs.begin(), createdDialogs.end(),
                                        [&](const auto& entry) { return entry.first == key && IsGone(*entry.second); }),
                         createdDialogs.end());
    if (BaseDialog* open = GetDialog(key)) {
        LogError("dialog exist:" + dialogRes);
        if (Node* node = open->GetNode()) node->SetAsLastSibling();
        // Only the stored parameters change here. The open dialog sees them the next time it reads
        // them.
        open->SetParameter(std::move(parameters));
        return;
    }
    std::shared_ptr<platform::ui::UiTemplate> prefab = LoadPrefab(key, dialogRes);
    if (!prefab) {
        LogError("invail dialog res:" + dialogRes);
        return;
    }
    Node* layer = DialogNode();
    if (!layer) {
        LogError("no DialogNode for " + dialogRes);
        return;
    }
    std::shared_ptr<Node> clone = prefab->Instantiate();
    // The cast gives null for a missing behaviour and for one that is not a BaseDialog. The clone
    // has not joined the tree yet, so returning simply drops it.
    auto* dialog = dynamic_cast<BaseDialog*>(clone->GetBehaviour(behaviourName));
    if (!dialog) {
        LogError("not find dialog script:" + dialogRes);
        return;
    }
    // Has to come before AddChild, so that the parameters are in place when the dialog starts.
    dialog->SetParameter(std::move(parameters));
    // Tips about the map do not stay over a dialog that opens over it.
    floatingTips.Clear();
    layer->AddChild(clone);
    createdDialogs.emplace_back(key, dialog->Self());
    LogInfo("create dialog:" + dialogRes);
}

bool DialogManager::DestroyDialog(BaseDialog* dialog, bool isClearPrefabs) {
    if (!dialog) return true;
    // Self adds an owner for the length of the call, so a dialog that closes itself from its own
    // button handler is not freed halfway through.
    return DestroyDialog(dialog->Self(), isClearPrefabs);
}

bool DialogManager::DestroyDialog(const std::shared_ptr<BaseDialog>& dialog, bool isClearPrefabs) {
    // A dialog without a node counts as closed. Its registry entry stays until CreateDialog is
    // called with the same key.
    if (!dialog || IsGone(*dialog)) return true;
    // A copy, because the entry holding the key is erased before the cache and the log line use
    // it. It stays empty for an unregistered dialog.
    std::string key;
    auto found = std::find_if(createdDialogs.begin(), createdDialogs.end(), [&](const auto& entry) { return entry.second == dialog; });
    if (found == createdDialogs.end()) LogWarning("destroy dialog not find");
    else key = found->first;
    // Raised before the node goes, so code that runs during the removal already sees GetDestroy as
    // true.
    dialog->SetDestroy(true);
    if (Node* node = dialog->GetNode()) node->Destroy();
    if (found != createdDialogs.end()) {
        createdDialogs.erase(found);
        if (isClearPrefabs) loadedDialogPrefabs.erase(key);
    }
    LogInfo("destroy dialog:" + key);
    return true;
}

bool DialogManager::DestroyDialog(const std::string& dialogRes, bool isClearPrefabs) {
    for (const auto& [name, dialog] : createdDialogs)
        if (name == dialogRes && !IsGone(*dialog)) {
            std::shared_ptr<BaseDialog> keep = dialog;  // the registry entry goes during the call
            DestroyDialog(keep, isClearPrefabs);
            // Leaves the loop at once, since the call above erased from the vector being walked.
            return true;
        }
    LogError("not find dialog:" + dialogRes);
    return false;
}

void DialogManager::DestroyAllDialog(const std::vector<std::string>* exceptArr, bool isClearPrefabs) {
    // Walks a copy, because DestroyDialog erases from createdDialogs; the copy also keeps the
    // dialogs alive until the loop ends.
    std::vector<std::pair<std::string, std::shared_ptr<BaseDialog>>> registered = createdDialogs;
    for (const auto& [key, dialog] : registered) {
        if (exceptArr && std::find(exceptArr->begin(), exceptArr->end(), key) != exceptArr->end()) continue;
        DestroyDialog(dialog, isClearPrefabs);
    }
}

void DialogManager::AddLoadingCricle(float delay) {
    if (LoadingCricleDialog* overlay = GetLoadingCricleDialog()) overlay->AddLoadingCricle(delay);
}

void DialogManager::RemoveLoadingCricle() {
    if (LoadingCricleDialog* overlay = GetLoadingCricleDialog()) overlay->RemoveLoadingCricle();
}

// Without the overlay both callbacks are dropped and neither runs, so a caller must not count on
// an answer.
void DialogManager::AddPopDialog(const std::string& content, std::function<void()> cbOK, std::function<void()> cbCancel) {
    if (PopDialog* overlay = GetPopDialog()) overlay->AddPopDialog(content, std::move(cbOK), std::move(cbCancel));
    else LogWarning("no pop-up overlay for: " + content);
}

void DialogManager::AddTipDialog(const std::string& content) {
    if (TipDialog* overlay = GetTipDialog()) overlay->AddTip(content);
    else LogWarning("no tip overlay for: " + content);
}

void DialogManager::AddRewardDialog(PlayerPropertyType type, int count) {
    if (RewardDialog* overlay = GetRewardDialog()) overlay->AddReward(type, count);
}

void DialogManager::AddRewardDialog(const std::string& propID, int count) {
    if (RewardDialog* overlay = GetRewardDialog()) overlay->AddReward(propID, count);
}

// A missing console drops the line silently; logging that here would come back through
// LogCallback.
void DialogManager::Log(const std::string& level, const std::string& message) {
    if (LogDialog* console = GetLogDialog()) console->AddLog(level, message);
}

void DialogManager::LogCallback(const platform::LogLine& line) {
    switch (line.level) {
        case platform::LogLevel::Warning: GetInstance().Log("warning", line.text); break;
        case platform::LogLevel::Log: GetInstance().Log("debug", line.text); break;
        case platform::LogLevel::Error: GetInstance().Log("error", line.text); break;
    }
}
