/*
 * Runs the settings screen: music and sound switches, deleting the save, the review prompt, an
 * interstitial ad and a link. The audio manager holds the truth about the switches; a press
 * changes it there, InitUI redraws both from it and StoreSwitches writes both to the preferences.
 * Awake finds the button nodes and Start takes their images, so the first drawing happens in
 * Start.
 */
#include "ui/SettingDialog.h"

#include "map/MapDataManager.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/ui/Node.h"
#include "player/IFreshStartHost.h"
#include "player/UserModel.h"
#include "services/AudioManager.h"
#include "services/MobileServices.h"
#include "services/PlatformHelper.h"
#include "shell/Config.h"
#include "shell/Constant.h"
#include "shell/MessageManager.h"
#include "ui/DialogManager.h"
#include "ui/EngineHelper.h"

namespace {
void ShowSwitch(platform::ui::Image* image, bool on) {
    if (image) EngineHelper::UpdateSprite(std::string(Config::IMAGE_PATH_ROOT) + (on ? "buttonOpen.png" : "btnClose.png"), *image);
}

const char* SwitchText(bool on) { return on ? "True" : "False"; }
}  // namespace

void SettingDialog::Awake() {
    buttonBGM = PropertyNode("buttonBGM");
    buttonSound = PropertyNode("buttonSound");
}

void SettingDialog::Start() {
    imageBgm = buttonBGM ? buttonBGM->GetImage() : nullptr;
    imageSound = buttonSound ? buttonSound->GetImage() : nullptr;
    InitUI();
}

void SettingDialog::OnDestroy() { mReviewFlow.reset(); }

void SettingDialog::InitUI() {
    AudioManager* audio = AudioManager::GetInstance();
    // Without an audio manager both switches show as off.
    ShowSwitch(imageBgm, audio && audio->GetCanPlayBGM());
    ShowSwitch(imageSound, audio && audio->GetCanPlaySound());
}

void SettingDialog::ButtonEvent(const std::string& parameter) {
    AudioManager* audio = AudioManager::GetInstance();
    if (audio) audio->PlayDefaultClickSound();
    if (parameter == "bgm") {
        if (audio) audio->SetCanPlayBGM(!audio->GetCanPlayBGM());
        InitUI();
        StoreSwitches();
    } else if (parameter == "sound") {
        if (audio) audio->SetCanPlaySound(!audio->GetCanPlaySound());
        InitUI();
        StoreSwitches();
    } else if (parameter == "delData") {
        // PopDialog shows its cancel button only when given a cancel function, hence the empty
        // one. The confirmation calls a static method and captures nothing, so it does not depend
        // on this dialog still existing.
        EngineHelper::AddPopDialog("确定要删档吗？", [] { SettingDialog::DeleteSave(); }, [] {});
    } else if (parameter == "review") {
        // The result is held in a member, and OnDestroy releases it with the dialog.
        mReviewFlow = PlatformHelper::InAppReviews();
    } else if (parameter == "ads") {
        MobileServices& services = MobileServices::GetInstance();
        if (services.IsInterstitialReady()) services.ShowInterstitial();
        else platform::LogInfo("not ready");
    } else if (parameter == "link") {
        PlatformHelper::OpenURL(Config::LINK_URL);
    } else if (parameter == "Close") {
        Close();
    }
}

void SettingDialog::DeleteSave() {
    // The buff ids are copied before the save is deleted, since the fresh start has to be told
    // which buffs of the old game ended.
    std::vector<std::string> endedBuffIds;
    for (const auto& [buffId, start] : UserModel::GetInstance().buffs) endedBuffIds.push_back(buffId);
    MapDataManager::GetInstance().DeleteMapFile();
    // The screen then shows a new game instead of the old map with reset numbers.
    MessageManager::GetInstance().EmitMessage(Constant::MSG_UPDATE_PROPERTY_NOTIFY);
    if (IFreshStartHost* host = IFreshStartHost::Get()) host->ShowFreshStart(endedBuffIds);
}

void SettingDialog::StoreSwitches() {
    AudioManager* audio = AudioManager::GetInstance();
    if (!audio) return;
    platform::Preferences& preferences = platform::Preferences::GetInstance();
    preferences.SetString("TapBGM", SwitchText(audio->GetCanPlayBGM()));
    preferences.SetString("TapSound", SwitchText(audio->GetCanPlaySound()));
    // A failed save is only logged: the switches keep their new setting in the running game.
    if (!preferences.Save()) platform::LogWarning("the music and sound switches were not stored");
}

void SettingDialog::Close() { DialogManager::GetInstance().DestroyDialog(this, false); }
