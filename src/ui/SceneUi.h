#pragma once
// The main scene's UI: the layer of dialogs ("DialogNode", holding the event widgets' layer too)
// under the layer of the five permanent overlays ("FrontNode"), each overlay from its own
// template. Give the node to DialogManager::Init after attaching it to the UI root.
#include <memory>

namespace platform::ui {
class Node;
}

std::shared_ptr<platform::ui::Node> CreateMainSceneUi();

// Puts the event widgets' layer over the dialogs opened so far (the main screen), so the
// dialogs opened later cover it.
void RaiseEventWidgets(platform::ui::Node& dialogNode);
