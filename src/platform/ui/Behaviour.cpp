/*
 * Gives behaviours access to their node and template properties, and makes them by class name from
 * registered factories.
 */
#include "platform/ui/Behaviour.h"

#include "platform/Log.h"
#include "platform/ui/Node.h"

namespace platform::ui {

// A static string, so the default fallback of Property can be returned by reference.
const std::string& Behaviour::Empty() {
    static const std::string empty;
    return empty;
}

bool Behaviour::IsAlive() const {
    auto node = mNode.lock();
    return node && !node->IsDestroyed();
}

// The first entry with the key wins. The result refers to the stored value or to fallback itself,
// so fallback must outlive its use.
const std::string& Behaviour::Property(std::string_view key, const std::string& fallback) const {
    for (const auto& [name, value] : mProperties)
        if (name == key) return value;
    return fallback;
}

Node* Behaviour::PropertyNode(std::string_view key) const {
    Node* node = GetNode();
    const std::string& path = Property(key);
    // A missing property reads as an empty path and is not searched for.
    Node* found = node && !path.empty() ? node->Find(path) : nullptr;
    if (!found) LogWarning(mTypeName + ": no node for " + std::string(key) + " \"" + path + "\"");
    return found;
}

BehaviourRegistry& BehaviourRegistry::GetInstance() {
    static BehaviourRegistry instance;
    return instance;
}

// Registering a name again replaces its earlier factory.
void BehaviourRegistry::Register(const std::string& name, Factory factory) { mFactories[name] = std::move(factory); }

void BehaviourRegistry::Clear() { mFactories.clear(); }

bool BehaviourRegistry::IsRegistered(std::string_view name) const { return mFactories.find(name) != mFactories.end(); }

std::shared_ptr<Behaviour> BehaviourRegistry::Create(std::string_view name) const {
    auto it = mFactories.find(name);
    return it == mFactories.end() ? nullptr : it->second();
}

}  // namespace platform::ui
