#pragma once
// A ".prefab" template: an XML node tree (docs/templates.md) parsed once into a prototype that
// is cloned for every use. The prototype's behaviours are only named; each clone gets its own.
#include <memory>
#include <string>
#include <string_view>

#include "platform/LoadedAsset.h"
#include "platform/ui/Node.h"

namespace platform::ui {

class UiTemplate : public LoadedAsset {
public:
    explicit UiTemplate(std::shared_ptr<Node> prototype) : mPrototype(std::move(prototype)) {}
    AssetKind Kind() const override { return AssetKind::DialogTemplate; }

    // nullptr (and an error naming the template) when the XML is malformed or has no node.
    static std::unique_ptr<UiTemplate> Parse(const std::string& name, std::string_view xml);
    // Templates nesting their nodes deeper are refused (the game's are under 10 levels).
    static constexpr size_t kMaxNodeDepth = 128;

    // A fresh copy of the tree with its behaviours made and awoken; it has no parent yet.
    std::shared_ptr<Node> Instantiate() const { return mPrototype->Clone(); }
    const Node& Prototype() const { return *mPrototype; }

private:
    std::shared_ptr<Node> mPrototype;
};

}  // namespace platform::ui
