/*
 * Builds, searches, copies and tears down the UI tree, and works out where its nodes sit in the
 * world. A parent's mChildren holds the owning references while mParent is a plain back pointer,
 * so AddChild and Detach change both sides together. Copying has two phases: CloneTree duplicates
 * the data, then InstantiateBehaviours makes behaviours from the copied specs and awakes them.
 * Removal has two as well: Destroy marks a subtree and queues its top node, and FlushDestroyed
 * later runs OnDestroy and detaches it. World transforms are computed from the parent chain on
 * each call, with nothing cached.
 */
#include "platform/ui/Node.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/ui/Behaviour.h"

namespace platform::ui {

namespace {
// Destroyed nodes waiting for the end of the frame (strong references keep them readable).
std::vector<std::shared_ptr<Node>>& PendingDestroy() {
    static std::vector<std::shared_ptr<Node>> pending;
    return pending;
}

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Turns counter-clockwise where y points up: (1, 0) by 90 degrees becomes (0, 1). The early return
// keeps coordinates exact when there is no rotation.
Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// The constructor is private, which std::make_shared cannot reach. Nodes must live in a shared_ptr
// because Detach, Destroy and the behaviour links use shared_from_this or weak_from_this.
std::shared_ptr<Node> Node::Create(std::string name) { return std::shared_ptr<Node>(new Node(std::move(name))); }

Node::~Node() {
    // A child held elsewhere outlives its parent, so its back pointer is cleared before it can
    // dangle.
    for (auto& child : mChildren) child->mParent = nullptr;
}

Node* Node::AddChild(std::shared_ptr<Node> child) {
    if (!child || child.get() == this) return nullptr;
    Node* raw = child.get();
    if (raw->mParent == this) {
        raw->SetAsLastSibling();
        return raw;
    }
    // Must run while mParent still names the old parent, since Detach searches that parent's list
    // for the entry to erase.
    if (raw->mParent) child = raw->Detach();
    raw->mParent = this;
    mChildren.push_back(std::move(child));
    return raw;
}

std::shared_ptr<Node> Node::Detach() {
    // Taken before the erase: the parent's entry may be the last reference, and without this one
    // the node would be freed before mParent is cleared below.
    std::shared_ptr<Node> self = shared_from_this();
    if (!mParent) return self;
    auto& siblings = mParent->mChildren;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
        if (it->get() == this) {
            siblings.erase(it);
            break;
        }
    mParent = nullptr;
    return self;
}

void Node::SetAsLastSibling() {
    if (!mParent) return;
    auto& siblings = mParent->mChildren;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) {
            // Moved out first so that erasing the slot does not drop the node. With children A, B,
            // C, raising A gives B, C, A.
            std::shared_ptr<Node> self = std::move(siblings[i]);
            siblings.erase(siblings.begin() + static_cast<long>(i));
            siblings.push_back(std::move(self));
            return;
        }
}

Node* Node::FindChild(std::string_view name) const {
    for (const auto& child : mChildren)
        if (child->mName == name) return child.get();
    return nullptr;
}

// Empty parts are skipped, so "a//b" equals "a/b", and an empty path yields this node. Each part
// takes the first child of that name and there is no backtracking: if two children are called "a",
// the second one is not searched.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (node && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // The last part needs its own case: npos + 1 wraps to 0, which would leave the path
        // unshortened and look the same part up again below the node just found.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        node = node->FindChild(part);
    }
    return const_cast<Node*>(node);
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// child wins over a direct second child.
Node* Node::FindDeep(std::string_view name) const {
    for (const auto& child : mChildren) {
        if (child->mName == name) return child.get();
        if (Node* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

std::string Node::Path() const {
    return mParent ? mParent->Path() + "/" + mName : mName;
}

// Makes no behaviours, so that none awakes before the whole copy exists. mDestroyed is not carried
// over: copying a node marked destroyed gives a live one.
std::shared_ptr<Node> Node::CloneTree() const {
    std::shared_ptr<Node> copy = Create(mName);
    copy->localPosition = localPosition;
    copy->size = size;
    copy->scale = scale;
    copy->rotation = rotation;
    copy->alpha = alpha;
    copy->raycastTarget = raycastTarget;
    copy->clipChildren = clipChildren;
    copy->stretch = stretch;
    copy->mActive = mActive;
    if (mText) copy->mText = mText->CopyForClone();
    if (mImage) copy->mImage = mImage->CopyForClone();
    if (mButton) {
        copy->mButton = std::make_unique<Button>(*mButton);
        copy->mButton->onClick = nullptr;  // handlers set by code belong to the original
    }
    copy->mBehaviourSpecs = mBehaviourSpecs;
    for (const auto& child : mChildren) {
        // Destroyed children stay in mChildren until the flush, so they have to be left out here.
        if (child->mDestroyed) continue;
        copy->AddChild(child->CloneTree());
    }
    return copy;
}

std::shared_ptr<Node> Node::Clone() const {
    std::shared_ptr<Node> copy = CloneTree();
    // Awake runs before the caller receives the copy, so behaviours find no parent above the
    // copy's root at that point.
    copy->InstantiateBehaviours();
    return copy;
}

// Appends in tree order, a node's own behaviours before those of its children. The raw pointers in
// out are owned by each node's mBehaviours. Existing behaviours are not looked at, so a further
// call makes another set.
void Node::CollectBehaviours(std::vector<Behaviour*>& out) {
    for (const BehaviourSpec& spec : mBehaviourSpecs) {
        std::shared_ptr<Behaviour> behaviour = BehaviourRegistry::GetInstance().Create(spec.name);
        if (!behaviour) {
            LogWarning("unknown behaviour " + spec.name + " on node " + mName);
            continue;
        }
        // Weak because the node owns the behaviour; a strong reference back would keep both alive
        // forever.
        behaviour->mNode = weak_from_this();
        behaviour->mTypeName = spec.name;
        behaviour->mProperties = spec.properties;
        out.push_back(behaviour.get());
        mBehaviours.push_back(std::move(behaviour));
    }
    for (auto& child : mChildren) child->CollectBehaviours(out);
}

void Node::InstantiateBehaviours() {
    std::vector<Behaviour*> made;
    CollectBehaviours(made);
    // Walks the separate list instead of the tree, so an Awake that adds children does not disturb
    // the iteration.
    for (Behaviour* behaviour : made) behaviour->Awake();
}

void Node::AddBehaviour(std::shared_ptr<Behaviour> behaviour, std::string typeName) {
    if (!behaviour) return;
    behaviour->mNode = weak_from_this();
    // Has to come before typeName is moved from below. The spec gets no properties, so a clone's
    // behaviour starts with an empty list.
    if (BehaviourRegistry::GetInstance().IsRegistered(typeName)) mBehaviourSpecs.push_back({typeName, {}});
    behaviour->mTypeName = std::move(typeName);
    mBehaviours.push_back(behaviour);
    behaviour->Awake();
}

Behaviour* Node::GetBehaviour(std::string_view typeName) const {
    for (const auto& b : mBehaviours)
        if (b->TypeName() == typeName) return b.get();
    return nullptr;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* node = this; node; node = node->mParent)
        if (!node->mActive || node->mDestroyed) return false;
    return true;
}

void Node::MarkDestroyed() {
    mDestroyed = true;
    // Marking the descendants makes a later Destroy on one of them return early, so it is not
    // queued again beside its ancestor. A child destroyed before its parent is queued first and is
    // already detached when the parent's turn comes.
    for (auto& child : mChildren) child->MarkDestroyed();
}

void Node::Destroy() {
    if (mDestroyed) return;
    MarkDestroyed();
    PendingDestroy().push_back(shared_from_this());
}

void Node::FlushDestroyed() {
    auto& pending = PendingDestroy();
    // OnDestroy may destroy more nodes; those are taken in the same flush.
    while (!pending.empty()) {
        std::vector<std::shared_ptr<Node>> batch;
        // Destroy called from OnDestroy pushes into pending; swapping the entries out keeps the
        // vector being iterated unchanged.
        batch.swap(pending);
        for (auto& node : batch) {
            // An explicit stack visits a node before its descendants and the last child first: a
            // node with children A and B gives node, B, A.
            std::vector<Node*> stack{node.get()};
            while (!stack.empty()) {
                Node* current = stack.back();
                stack.pop_back();
                for (auto& behaviour : current->mBehaviours) behaviour->OnDestroy();
                for (auto& child : current->mChildren) stack.push_back(child.get());
            }
            // Comes after the OnDestroy calls so that behaviours can still reach the parent.
            // Descendants stay attached to the removed node and go with it once the last reference
            // is dropped.
            node->Detach();
        }
    }
}

// An existing label is returned with its settings untouched; AddImage and AddButton work the same
// way.
Text& Node::AddText() {
    if (!mText) mText = std::make_unique<Text>();
    return *mText;
}

Image& Node::AddImage() {
    if (!mImage) mImage = std::make_unique<Image>();
    return *mImage;
}

Button& Node::AddButton() {
    if (!mButton) mButton = std::make_unique<Button>();
    return *mButton;
}

Text* Node::FindText() {
    if (mText) return mText.get();
    for (auto& child : mChildren)
        if (Text* text = child->FindText()) return text;
    return nullptr;
}

WorldTransform Node::World() const {
    if (!mParent) return {localPosition, scale, rotation, alpha};
    return WorldUnder(mParent->World());
}

// Scales first, then rotates, then moves. With a parent at (100, 50), scale 2 and rotation 90,
// local (10, 0) becomes (20, 0), then (0, 20), and ends at (100, 70). A stretched node has no
// offset and sits on the parent's centre.
WorldTransform Node::WorldUnder(const WorldTransform& parent) const {
    Vec2 local = stretch ? Vec2{} : localPosition;
    Vec2 offset = Rotate({local.x * parent.scale.x, local.y * parent.scale.y}, parent.rotation);
    return {{parent.position.x + offset.x, parent.position.y + offset.y},
            {parent.scale.x * scale.x, parent.scale.y * scale.y},
            parent.rotation + rotation,
            parent.alpha * alpha};
}

// Undoes WorldUnder in reverse order: (100, 70) under that same parent becomes (0, 20), then (20,
// 0), then (10, 0). An axis with zero scale cannot be inverted and yields 0.
Vec2 Node::WorldToParentLocal(Vec2 world) const {
    if (!mParent) return world;
    WorldTransform parent = mParent->World();
    Vec2 offset = Rotate({world.x - parent.position.x, world.y - parent.position.y}, -parent.rotation);
    return {parent.scale.x != 0 ? offset.x / parent.scale.x : 0, parent.scale.y != 0 ? offset.y / parent.scale.y : 0};
}

void Node::SetWorldPosition(Vec2 world) { localPosition = WorldToParentLocal(world); }

RectF Node::ScreenRect() const { return ScreenRectOf(World(), stretch && mParent ? mParent->size : size); }

RectF ScreenRectOf(const WorldTransform& world, Vec2 size) {
    // A negative scale mirrors the box, so the absolute value keeps width and height positive.
    float w = std::fabs(size.x * world.scale.x), h = std::fabs(size.y * world.scale.y);
    Vec2 centre = WorldToScreen(world.position);
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

// The world origin is the centre of the screen and y flips: on the 720 x 1280 design, screen (0,
// 0) is world (-360, 640).
Vec2 ScreenToWorld(Vec2 screen) { return {screen.x - kDesignWidth / 2.0f, kDesignHeight / 2.0f - screen.y}; }
Vec2 WorldToScreen(Vec2 world) { return {world.x + kDesignWidth / 2.0f, kDesignHeight / 2.0f - world.y}; }

void SetLabel(Node* node, std::string text) {
    if (node && node->GetText()) node->GetText()->SetText(std::move(text));
}

std::string LabelText(const Node* node) { return node && node->GetText() ? node->GetText()->GetText() : std::string(); }

}  // namespace platform::ui
