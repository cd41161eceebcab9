#pragma once
// The code that drives a node, named by class in templates ("<behaviour name="PopDialog" .../>").
// Awake runs when the behaviour is attached (for a template clone: once the whole clone exists);
// Start runs at the first update of the UI while the node is active in the tree, Update every
// frame after that while it stays active; OnDestroy when the node leaves the tree.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class Node;

class Behaviour : public std::enable_shared_from_this<Behaviour> {
public:
    virtual ~Behaviour() = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void OnDestroy() {}
    // A button press bubbling up from the button's node; true when handled (the press stops).
    virtual bool OnButton(const std::string& /*parameter*/) { return false; }

    // The node this behaviour drives; nullptr once the node is gone.
    Node* GetNode() const { return mNode.lock().get(); }
    // True while the node exists and has not been destroyed.
    bool IsAlive() const;
    const std::string& TypeName() const { return mTypeName; }

    // A template property, or fallback when absent.
    const std::string& Property(std::string_view key, const std::string& fallback = Empty()) const;
    // The node at the path given by a property, relative to this behaviour's node; nullptr (and a
    // warning naming the behaviour) when the property or the node is missing.
    Node* PropertyNode(std::string_view key) const;

private:
    friend class Node;
    friend class UiRoot;
    static const std::string& Empty();

    std::weak_ptr<Node> mNode;
    std::string mTypeName;
    std::vector<std::pair<std::string, std::string>> mProperties;
    bool mStarted = false;
};

// Makes behaviours by class name. Each subsystem registers its classes at start-up.
class BehaviourRegistry {
public:
    using Factory = std::function<std::shared_ptr<Behaviour>()>;
    static BehaviourRegistry& GetInstance();

    void Register(const std::string& name, Factory factory);
    template <typename T>
    void Register(const std::string& name) {
        Register(name, [] { return std::make_shared<T>(); });
    }
    bool IsRegistered(std::string_view name) const;
    // Forgets every factory, so a test registers exactly the behaviours it means to use.
    void Clear();
    // nullptr for an unknown name.
    std::shared_ptr<Behaviour> Create(std::string_view name) const;

private:
    BehaviourRegistry() = default;
    std::map<std::string, Factory, std::less<>> mFactories;
};

}  // namespace platform::ui
