#pragma once
// The UI node tree. A parent owns its children; child order is draw order (the last child is
// drawn on top and is hit first). Positions are local to the parent's centre with y up; a node's
// rectangle is centred on its position. Destroying a node only marks it: it is removed from the
// tree at the end of the frame (Node::FlushDestroyed), so code running in the same frame can
// still read it. Tweens and other holders refer to nodes through std::weak_ptr.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform::ui {

class Behaviour;

// A behaviour as a template names it: the class name and its string properties.
struct BehaviourSpec {
    std::string name;
    std::vector<std::pair<std::string, std::string>> properties;
};

struct Button {
    std::string parameter;
    bool interactable = true;
    // Set by code for a button that answers on its own; otherwise the press goes to the
    // behaviours of the button's node and then of its ancestors (Behaviour::OnButton).
    std::function<void(const std::string& parameter)> onClick;
};

class Node : public std::enable_shared_from_this<Node> {
public:
    static std::shared_ptr<Node> Create(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }

    // --- tree ---
    Node* Parent() const { return mParent; }
    const std::vector<std::shared_ptr<Node>>& Children() const { return mChildren; }
    size_t ChildCount() const { return mChildren.size(); }
    Node* Child(size_t index) const { return index < mChildren.size() ? mChildren[index].get() : nullptr; }
    // Appends child as the last child (drawn on top), taking it from its old parent; the local
    // layout is kept. Returns the child.
    Node* AddChild(std::shared_ptr<Node> child);
    // Takes the node out of its parent; the caller gets the ownership.
    std::shared_ptr<Node> Detach();
    void SetAsLastSibling();
    // A direct child by name, a "/"-separated path of names below this node, or the first node of
    // that name anywhere below (depth first, child order). nullptr when absent.
    Node* FindChild(std::string_view name) const;
    Node* Find(std::string_view path) const;
    Node* FindDeep(std::string_view name) const;
    // The path from the root of the tree ("UIRoot/DialogNode/PopDialog").
    std::string Path() const;
    std::shared_ptr<Node> Shared() { return shared_from_this(); }

    // A deep copy with fresh behaviours made from their specs (see BehaviourRegistry); the copy
    // has no parent. Runtime state of behaviours is not copied, only their template properties.
    std::shared_ptr<Node> Clone() const;

    // --- state ---
    bool ActiveSelf() const { return mActive; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active) { mActive = active; }
    void Show() { mActive = true; }
    void Hide() { mActive = false; }
    // Marks this node and its subtree for removal at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return mDestroyed; }
    // Removes every node destroyed since the last call (OnDestroy of their behaviours first).
    static void FlushDestroyed();

    Vec2 localPosition;
    Vec2 size;
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees
    float alpha = 1;
    bool raycastTarget = false;  // takes touches (buttons do anyway); a shown blocker stops them
    bool clipChildren = false;
    bool stretch = false;  // takes its parent's size and centre at every layout

    // --- components ---
    Text* GetText() { return mText.get(); }
    const Text* GetText() const { return mText.get(); }
    Text& AddText();
    Image* GetImage() { return mImage.get(); }
    const Image* GetImage() const { return mImage.get(); }
    Image& AddImage();
    Button* GetButton() { return mButton.get(); }
    const Button* GetButton() const { return mButton.get(); }
    Button& AddButton();
    // The first text label in this subtree (this node first), or nullptr.
    Text* FindText();

    // --- behaviours ---
    const std::vector<std::shared_ptr<Behaviour>>& Behaviours() const { return mBehaviours; }
    // The first behaviour of the class name (as registered), or nullptr.
    Behaviour* GetBehaviour(std::string_view typeName) const;
    template <typename T>
    T* GetBehaviour() const {
        for (const auto& b : mBehaviours)
            if (auto* typed = dynamic_cast<T*>(b.get())) return typed;
        return nullptr;
    }
    // Attaches a behaviour made in code under its class name; it is awoken at once and started
    // at the next update. A registered class name also goes into the specs, so clones get one.
    void AddBehaviour(std::shared_ptr<Behaviour> behaviour, std::string typeName);
    // Template form: the description is kept for clones and a behaviour is made when the class is known.
    void AddBehaviourSpec(BehaviourSpec spec) { mBehaviourSpecs.push_back(std::move(spec)); }
    const std::vector<BehaviourSpec>& BehaviourSpecs() const { return mBehaviourSpecs; }
    // Makes the behaviours of every spec in the subtree and awakes them (after the whole subtree
    // exists, so they can look up their widgets).
    void InstantiateBehaviours();

    // --- world space ---
    WorldTransform World() const;
    // The world transform this node has under a parent transform; walks over the tree pass the
    // parent's down instead of computing it again for every node.
    WorldTransform WorldUnder(const WorldTransform& parent) const;
    Vec2 WorldPosition() const { return World().position; }
    void SetWorldPosition(Vec2 world);
    // A world point in this node's parent space (where localPosition lives).
    Vec2 WorldToParentLocal(Vec2 world) const;
    // This node's rectangle on screen (design pixels, origin top-left), ignoring rotation.
    RectF ScreenRect() const;

private:
    explicit Node(std::string name) : mName(std::move(name)) {}
    std::shared_ptr<Node> CloneTree() const;
    void CollectBehaviours(std::vector<Behaviour*>& out);
    void MarkDestroyed();

    std::string mName;
    Node* mParent = nullptr;
    std::vector<std::shared_ptr<Node>> mChildren;
    bool mActive = true;
    bool mDestroyed = false;
    std::unique_ptr<Text> mText;
    std::unique_ptr<Image> mImage;
    std::unique_ptr<Button> mButton;
    std::vector<BehaviourSpec> mBehaviourSpecs;
    std::vector<std::shared_ptr<Behaviour>> mBehaviours;
};

// Screen point (origin top-left, y down) and world point conversions.
Vec2 ScreenToWorld(Vec2 screen);
Vec2 WorldToScreen(Vec2 world);
// The screen rectangle (design pixels, origin top-left, ignoring rotation) of a box of the given
// size centred at the transform's position.
RectF ScreenRectOf(const WorldTransform& world, Vec2 size);

// The text of a label node; nothing happens for a node without a label (or no node).
void SetLabel(Node* node, std::string text);
// The label's text, or the empty text.
std::string LabelText(const Node* node);

}  // namespace platform::ui
