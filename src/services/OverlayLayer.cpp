/*
 * Resolves the overlay parent through a stored provider at each call, so the node is not cached,
 * and instantiates screen templates under it. Until Set has been called, Get returns nullptr and
 * Open logs an error.
 */
#include "services/OverlayLayer.h"

#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "platform/ui/UiAssets.h"
#include "platform/ui/UiTemplate.h"
#include "shell/Config.h"

namespace {
OverlayLayer::Provider gProvider;
}

void OverlayLayer::Set(Provider provider) { gProvider = std::move(provider); }

platform::ui::Node* OverlayLayer::Get() { return gProvider ? gProvider() : nullptr; }

platform::ui::Node* OverlayLayer::Open(const std::string& templateName, const std::string& owner) {
    const std::string path = std::string(Config::DIALOG_PATH_ROOT) + templateName;
    platform::ui::Node* parent = Get();
    if (!parent) {
        platform::LogError(owner + ": no screen layer for " + path);
        return nullptr;
    }
    auto asset = platform::ui::UiAssets::GetInstance().Load(platform::AssetKind::DialogTemplate, path);
    // An asset of another type ends up null here and is reported as missing, like one that did not
    // load.
    auto* prefab = dynamic_cast<platform::ui::UiTemplate*>(asset.get());
    if (!prefab) {
        platform::LogError(owner + ": template missing: " + path);
        return nullptr;
    }
    return parent->AddChild(prefab->Instantiate());
}

void OverlayLayer::KeepOnTop(platform::ui::Node* node) {
    if (node && node->Parent() && node->Parent()->Children().back().get() != node) node->SetAsLastSibling();
}
