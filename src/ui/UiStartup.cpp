/*
 * Wires the UI into the game and opens it to automation. RegisterUiStartup registers the behaviour
 * classes, installs the two objects through which the map and a fresh start reach the screens,
 * sets the content loaders, starts audio and then adds the commands and state fields. The commands
 * share the node walkers above them, which skip a hidden or destroyed node together with its
 * subtree.
 */
#include "ui/UiStartup.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "content/ResourceManager.h"
#include "platform/AutomationChannel.h"
#include "platform/anim/SpriteAnimator.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Behaviour.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiAssets.h"
#include "platform/ui/UiTemplate.h"
#include "services/AudioManager.h"
#include "shell/Config.h"
#include "shell/Game.h"
#include "play/IMapDialogPresenter.h"
#include "play/MapController.h"
#include "player/IFreshStartHost.h"
#include "player/UserModel.h"
#include "ui/DialogManager.h"
#include "ui/LoadingCricleDialog.h"
#include "ui/LogDialog.h"
#include "ui/PopDialog.h"
#include "ui/ProgressBarComponent.h"
#include "ui/RewardDialog.h"
#include "ui/ShowFPS.h"
#include "ui/TipDialog.h"
#include "ui/AdOfferDialog.h"
#include "ui/BagDialog.h"
#include "ui/BuildingUpGradeDialog.h"
#include "ui/GameDialog.h"
#include "ui/MapDialog.h"
#include "ui/MapItem.h"
#include "ui/ScreensAutomation.h"
#include "ui/SettingDialog.h"
#include "ui/ShopDialog.h"
#include "ui/ShopItem.h"
#include "ui/WareHouseDialog.h"
#include "player/PropItem.h"

using platform::AutomationError;
using platform::Json;
using platform::ui::Node;

namespace {

Json RectJson(const platform::RectF& rect) { return Json::array({rect.x, rect.y, rect.w, rect.h}); }

// The screen rectangle the node's text is drawn in (empty for a label that shows nothing).
platform::RectF TextRect(const Node& node, const platform::ui::Text& text, const platform::RectF& rect) {
    // The rectangle is in screen units while text is laid out in the node's own, so the scale is
    // divided out and the result rounded: 300 on screen at scale 1.5 gives a width of 200. The
    // absolute value keeps a mirrored node's width positive, and a zero scale gives width 0
    // instead of a division by zero.
    const platform::ui::Vec2 scale = node.World().scale;
    // The node's own width (a stretched node's is its parent's), as the drawing lays it out.
    const int width = scale.x != 0 ? static_cast<int>(rect.w / std::fabs(scale.x) + 0.5f) : 0;
    // A picture already cached for this width supplies its real size; otherwise the size is worked
    // out from the text.
    platform::ui::Vec2 picture = text.CacheMatches(width) && text.textureWidth > 0
                                     ? platform::ui::Vec2{static_cast<float>(text.textureWidth), static_cast<float>(text.textureHeight)}
                                     : platform::ui::TextPictureSize(text, width);
    if (picture.x <= 0 || picture.y <= 0) return {rect.x, rect.y, 0, 0};
    return platform::ui::PlaceTextPicture(text, rect, picture, scale);
}

// Rectangles that do not meet give a zero size, never a negative one: spans 0 to 10 and 20 to 30
// yield x 20 and width max(0, 10 - 20) = 0.
platform::RectF Intersect(const platform::RectF& a, const platform::RectF& b) {
    float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    float r = std::min(a.x + a.w, b.x + b.w), t = std::min(a.y + a.h, b.y + b.h);
    return {x, y, std::max(0.0f, r - x), std::max(0.0f, t - y)};
}

// Every shown node that draws or takes touches, in draw order; clip is the area the clipping
// nodes above it leave (null: none).
void ListNodes(Node& node, Json& out, const std::optional<platform::RectF>& clip = std::nullopt) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    const platform::RectF rect = node.ScreenRect();
    // A plain grouping node gets no entry of its own, yet its children are still visited below.
    if (node.GetText() || node.GetImage() || node.GetButton() || node.raycastTarget) {
        Json entry{{"path", node.Path()}, {"rect", RectJson(rect)}};
        if (const auto* text = node.GetText()) {
            entry["text"] = text->VisibleText();
            entry["text_rect"] = RectJson(TextRect(node, *text, rect));
        }
        // The node's rectangle is reported uncut, with the clip beside it, so a reader has to
        // intersect the two to get the visible part.
        if (clip) entry["clip"] = RectJson(*clip);
        if (const auto* button = node.GetButton()) entry["button"] = button->parameter;
        if (auto* image = node.GetImage(); image && image->ShownSprite()) {
            entry["sprite"] = image->ShownSprite()->Name();
            if (image->tiled) entry["tiled"] = true;
        }
        out.push_back(std::move(entry));
    }
    // A node's own clipping affects its children only, which is why its entry above carries the
    // clip inherited from its ancestors. Nested clipping nodes narrow the area step by step.
    std::optional<platform::RectF> childClip = clip;
    if (node.clipChildren) childClip = clip ? Intersect(*clip, rect) : rect;
    for (const auto& child : node.Children()) ListNodes(*child, out, childClip);
}

void CollectTexts(Node& node, Json& out) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    // The full text decides whether the label is listed, but what gets listed is the visible text.
    if (const auto* text = node.GetText(); text && !text->GetText().empty()) out.push_back(text->VisibleText());
    for (const auto& child : node.Children()) CollectTexts(*child, out);
}

// Searches depth first, a node before its children, and the first match wins when several buttons
// share a parameter. A button that is not interactable is passed over, though the search goes on
// beneath it.
Node* FindButton(Node& node, const std::string& parameter) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return nullptr;
    if (const auto* button = node.GetButton(); button && button->interactable && button->parameter == parameter) return &node;
    for (const auto& child : node.Children())
        if (Node* found = FindButton(*child, parameter)) return found;
    return nullptr;
}

// A node by the path the listing prints ("UIRoot/GameDialog/..."), or relative to the root.
Node* FindByPath(Game& game, std::string path) {
    Node& root = game.Ui().Root();
    if (path == root.Name()) return &root;
    // The slash is part of the prefix, so only a whole first segment is cut: with a root named
    // "UIRoot", "UIRoot/GameDialog" becomes "GameDialog", while "UIRootX/GameDialog" stays as it
    // is.
    if (path.rfind(root.Name() + "/", 0) == 0) path = path.substr(root.Name().size() + 1);
    return root.Find(path);
}

// A dialog by its key, an overlay by name, or a node by its path below the UI root.
Node* FindDialogNode(Game& game, const std::string& name) {
    // The order settles name clashes: a created dialog wins over an overlay, and an overlay over a
    // path.
    DialogManager& dialogs = DialogManager::GetInstance();
    if (BaseDialog* dialog = dialogs.GetDialog(name)) return dialog->GetNode();
    if (Node* front = dialogs.FrontNode())
        if (Node* overlay = front->FindChild(name)) return overlay;
    return FindByPath(game, name);
}

Json AudioState() {
    AudioManager* audio = AudioManager::GetInstance();
    // The field reads null while there is no audio manager; with a manager but no music channel,
    // only "bgm" is null.
    if (!audio) return nullptr;
    Json state{{"can_play_bgm", audio->GetCanPlayBGM()}, {"can_play_sound", audio->GetCanPlaySound()}};
    if (const auto* bgm = audio->BgmChannel())
        state["bgm"] = {{"node", audio->BgmNodeName()}, {"playing", bgm->IsPlaying()}, {"pitch", audio->BgmPitch()},
                        {"volume", bgm->Volume()}, {"loop", bgm->Loop()}, {"mixer_channel", bgm->MixerChannel()}};
    else state["bgm"] = nullptr;
    state["sounds"] = audio->SoundNodeNames();
    return state;
}

AudioManager& ProcessAudioManager() {
    // Built on the first call and kept until the process ends, so it outlives the function that
    // initialises it.
    static AudioManager manager;
    return manager;
}

}  // namespace

namespace {
// The map screen's tips, pop-ups and the building-upgrade dialog, through the dialog manager.
class MapDialogPresenter : public IMapDialogPresenter {
public:
    void AddTipDialog(const std::string& content) override { DialogManager::GetInstance().AddTipDialog(content); }
    void AddPopDialog(const std::string& content, std::function<void()> onOk) override {
        DialogManager::GetInstance().AddPopDialog(content, std::move(onOk), nullptr);
    }
    void OpenUpgradeDialog(const std::string& buildingId) override {
        DialogManager::GetInstance().CreateDialog(std::string(Config::DIALOG_PATH_ROOT) + "BuildingUpGradeDialog.prefab",
                                                  DialogParameters{{"buildingId", buildingId}});
    }
    void OfferAd(const std::string& rewardId, std::function<void(bool)> answer) override {
        DialogManager& dialogs = DialogManager::GetInstance();
        const std::string path = std::string(Config::DIALOG_PATH_ROOT) + "AdOfferDialog.prefab";
        // One offer at a time: a second spot's offer answers no.
        if (dialogs.IsDialogExist(path)) return answer(false);
        // The callback is passed without being moved, so that it can still be called below if the
        // dialog does not open. The check after this call relies on the dialog being listed by the
        // time CreateDialog returns.
        dialogs.CreateDialog(path, DialogParameters{{"reward", rewardId}, {"answer", answer}});
        // An offer that never opens is never answered by it: answered no here, so that the spot
        // takes the next tap.
        if (!dialogs.IsDialogExist(path)) {
            platform::LogError("advertising offer could not open");
            answer(false);
        }
    }
};
}  // namespace

namespace {
// A new game on the battle panel after the save was deleted: the old game's buff badges go, the
// badges are rebuilt from the reset player and the player's start map is shown.
class MapFreshStart : public IFreshStartHost {
public:
    void ShowFreshStart(const std::vector<std::string>& endedBuffIds) override {
        MapController* map = MapController::Current();
        // Without a current map controller there is no panel to bring up to date.
        if (!map) return;
        for (const std::string& buffId : endedBuffIds) map->RemoveBuff(buffId);
        map->LoadBuff();
        map->DestroyMap();
        // The player must already be reset when this runs, because the map ids are taken from the
        // user model as it stands. The old map is destroyed before the new one loads.
        const UserModel& user = UserModel::GetInstance();
        map->LoadMap(user.curMapId, user.curChildMapId);
    }
};
}  // namespace

void RegisterUiBehaviours() {
    platform::ui::RegisterUiDecoders();
    platform::audio::AudioClip::RegisterDecoder();
    platform::anim::SpriteAnimator::RegisterBehaviour();
    auto& registry = platform::ui::BehaviourRegistry::GetInstance();
    // Each string is the key its class is registered under and is independent of the C++ name.
    // Renaming a class must leave the string alone wherever a template refers to it, odd spellings
    // included.
    registry.Register<LoadingCricleDialog>("LoadingCricleDialog");
    registry.Register<TipDialog>("TipDialog");
    registry.Register<PopDialog>("PopDialog");
    registry.Register<LogDialog>("LogDialog");
    registry.Register<RewardDialog>("RewardDialog");
    registry.Register<ProgressBarComponent>("ProgressBarComponent");
    registry.Register<ShowFPS>("ShowFPS");
    // The main scene's screens.
    registry.Register<GameDialog>("GameDialog");
    registry.Register<PropItem>("PropItem");
    registry.Register<BagDialog>("BagDialog");
    registry.Register<WareHouseDialog>("WareHouseDialog");
    registry.Register<ShopDialog>("ShopDialog");
    registry.Register<ShopItem>("ShopItem");
    registry.Register<BuildingUpGradeDialog>("BuildingUpGradeDialog");
    registry.Register<AdOfferDialog>("AdOfferDialog");
    registry.Register<MapDialog>("MapDialog");
    registry.Register<MapItem>("MapItem");
    registry.Register<SettingDialog>("SettingDialog");
}

void LoadUiAssetsThroughResources() {
    // The first loader fetches assets and ignores the asset kind, as the path alone selects the
    // content; the second fetches editable text. Both look the resource manager up on each call
    // and hold no reference to it.
    platform::ui::UiAssets::GetInstance().SetLoader(
        [](platform::AssetKind, const std::string& path) { return ResourceManager::GetInstance().LoadAsset(path); },
        [](const std::string& path) { return ResourceManager::GetInstance().LoadResourceEditText(path); });
}

void RegisterUiStartup(Game& game) {
    RegisterUiBehaviours();
    // Both objects are static because only their addresses are handed over, and those must stay
    // valid after this function returns.
    static MapDialogPresenter mapDialogs;
    IMapDialogPresenter::SetInstance(&mapDialogs);
    static MapFreshStart freshStart;
    IFreshStartHost::SetInstance(&freshStart);
    LoadUiAssetsThroughResources();

    ProcessAudioManager().Init();

    auto& automation = game.App().Automation();
    // The handlers capture the game by reference, so it has to live as long as they can be called.
    automation.AddCommand("ui_tap", [&game](const Json& request) {
        float x = platform::RequireFloat(request, "x");
        float y = platform::RequireFloat(request, "y");
        platform::ui::UiRoot& ui = game.Ui();
        // What lies under the point is looked up, and its path and parameter put in the answer,
        // before the tap is sent: the tap may close the dialog it hits, and these nodes may be
        // gone afterwards.
        Node* hit = ui.HitTest({x, y});
        Node* button = ui.ButtonAt({x, y});
        Json answer{{"hit", hit ? Json(hit->Path()) : Json(nullptr)},
                    {"button", button ? Json(button->GetButton()->parameter) : Json(nullptr)}};
        // Down and up at the same point make one complete tap, delivered through the game's
        // pointer handling.
        game.Pointer({platform::PointerEvent::Kind::Down, x, y});
        game.Pointer({platform::PointerEvent::Kind::Up, x, y});
        return answer;
    });
    automation.AddCommand("ui_press", [&game](const Json& request) {
        std::string dialog = platform::RequireString(request, "dialog");
        std::string parameter = platform::RequireString(request, "parameter");
        Node* root = FindDialogNode(game, dialog);
        if (!root) throw AutomationError("no dialog " + dialog);
        // The button is found by its parameter within one dialog, so no coordinates or hit test
        // are involved. It must be shown and interactable, or the command fails.
        Node* button = FindButton(*root, parameter);
        if (!button) throw AutomationError("no shown button \"" + parameter + "\" on " + dialog);
        return Json{{"handled", platform::ui::UiRoot::Press(*button)}, {"node", button->Path()}};
    });
    automation.AddCommand("ui_nodes", [&game](const Json& request) {
        Node* root = &game.Ui().Root();
        if (request.contains("under")) {
            root = FindByPath(game, platform::RequireString(request, "under"));
            if (!root) throw AutomationError("no node " + request["under"].dump());
        }
        Json nodes = Json::array();
        // The walk starts without a clip, so with "under" given, clipping nodes above the chosen
        // one do not appear in the entries.
        ListNodes(*root, nodes);
        return Json{{"nodes", nodes}};
    });
    automation.AddCommand("ui_instantiate", [&game](const Json& request) {
        std::string path = platform::RequireString(request, "path");
        auto prefab = ResourceManager::GetInstance().LoadResource<platform::ui::UiTemplate>(path);
        // A missing template or parent raises its error before anything is attached, so a failed
        // request leaves the node tree as it was.
        if (!prefab) throw AutomationError("no template " + path);
        Node* parent = &game.Ui().Root();
        if (request.contains("parent")) {
            parent = FindByPath(game, platform::RequireString(request, "parent"));
            if (!parent) throw AutomationError("no parent node " + request["parent"].dump());
        }
        Node* node = parent->AddChild(prefab->Instantiate());
        return Json{{"node", node->Path()}};
    });
    automation.AddStateField("dialogs", [] {
        Json dialogs = Json::array();
        // The list is built anew each time the field is read. A dialog without a node, or with a
        // hidden one, still appears with its key and an empty text list.
        for (const auto& [key, dialog] : DialogManager::GetInstance().CreatedDialogs()) {
            Json texts = Json::array();
            if (Node* node = dialog->GetNode()) CollectTexts(*node, texts);
            dialogs.push_back({{"key", key}, {"texts", texts}});
        }
        return dialogs;
    });
    automation.AddStateField("audio", AudioState);
    RegisterScreensAutomation(game);
}
