/*
 * Brings the main scene up and down in a fixed order: log hook, managers, player data, then the
 * main screen, which is opened last because the managers and the player are set up by then.
 */
#include "ui/SceneInit.h"

#include "player/UserModel.h"
#include "shell/Config.h"
#include "shell/MessageManager.h"
#include "ui/DialogManager.h"
#include "ui/SceneUi.h"

void SceneInit::Start() {
    if (Config::CONSOLE_ENABLE) mLogHook = platform::Log::GetInstance().AddHook(DialogManager::LogCallback);
    InitManager();
    LoadData();
}

void SceneInit::End() {
    // Unhooked before the dialog manager is torn down, so its callback gets no messages from the
    // teardown.
    if (Config::CONSOLE_ENABLE) platform::Log::GetInstance().RemoveHook(mLogHook);
    DeintManager();
}

void SceneInit::InitManager() {
    MessageManager::GetInstance().Init();
    DialogManager::GetInstance().Init(mSceneRoot);
}

void SceneInit::LoadData() {
    UserModel::GetInstance().InitUserData();
    DialogManager& dialogs = DialogManager::GetInstance();
    dialogs.CreateDialog(std::string(Config::DIALOG_PATH_ROOT) + "GameDialog.prefab");
    if (platform::ui::Node* layer = dialogs.DialogNode()) RaiseEventWidgets(*layer);
}

void SceneInit::DeintManager() {
    MessageManager::GetInstance().Deinit();
    DialogManager::GetInstance().Deinit();
}
