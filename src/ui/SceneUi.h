#pragma once
// The main scene's UI: the layer of dialogs ("DialogNode") under the layer of the five permanent
// overlays ("FrontNode"), each overlay from its own template. Give the node to
// DialogManager::Init after attaching it to the UI root.
#include <memory>

namespace platform::ui {
class Node;
}

std::shared_ptr<platform::ui::Node> CreateMainSceneUi();
