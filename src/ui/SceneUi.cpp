#include "ui/SceneUi.h"

#include "content/ResourceManager.h"
#include "platform/Log.h"
#include "platform/ui/UiTemplate.h"
#include "shell/Config.h"
#include "ui/eventwidgets/EventWidgetLayer.h"

std::shared_ptr<platform::ui::Node> CreateMainSceneUi() {
    auto root = platform::ui::Node::Create("MainSceneUI");
    root->stretch = true;
    for (const char* layer : {"DialogNode", "FrontNode"}) {
        auto node = platform::ui::Node::Create(layer);
        node->stretch = true;
        root->AddChild(node);
    }
    // The event widgets stand over the main screen; the main scene raises them over the main
    // screen once it is open (RaiseEventWidgets), and a widget that shows raises them over the
    // dialogs open at that time.
    root->FindChild("DialogNode")->AddChild(EventWidgetLayer::Create());
    platform::ui::Node* front = root->FindChild("FrontNode");
    for (const char* overlay : {"LogDialog", "RewardDialog", "TipDialog", "PopDialog", "LoadingCricleDialog"}) {
        std::string path = std::string(Config::DIALOG_PATH_ROOT) + overlay + ".prefab";
        auto prefab = ResourceManager::GetInstance().LoadResource<platform::ui::UiTemplate>(path);
        if (!prefab) {
            platform::LogError("overlay template missing: " + path);
            continue;
        }
        front->AddChild(prefab->Instantiate());
    }
    return root;
}

void RaiseEventWidgets(platform::ui::Node& dialogNode) {
    if (platform::ui::Node* layer = dialogNode.FindChild(EventWidgetLayer::kNodeName)) layer->SetAsLastSibling();
}
