#pragma once
// Where the simulated platform services (advertisements, the store review) put their screens:
// a node the game names at start-up, on top of everything it shows.
#include <functional>
#include <memory>
#include <string>

namespace platform::ui {
class Node;
}

class OverlayLayer {
public:
    using Provider = std::function<platform::ui::Node*()>;
    static void Set(Provider provider);
    static platform::ui::Node* Get();

    // A fresh instance of the template (a file under DIALOG_PATH_ROOT) added on top of the layer,
    // or nullptr with an error naming what is missing (owner names the service in the log).
    static platform::ui::Node* Open(const std::string& templateName, const std::string& owner);
    // Moves the node back on top of its siblings when the game added screens after it.
    static void KeepOnTop(platform::ui::Node* node);
};
