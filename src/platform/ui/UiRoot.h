#pragma once
// The top of a UI tree as the frame loop sees it: Update runs the behaviours (Start, then Update
// every frame), the tweens and the end-of-frame removal of destroyed nodes; Render draws the tree
// in child order; Pointer delivers a tap (down and up on the same button) to the topmost active
// button under it. The root node covers the whole 720 x 1280 design space.
#include <memory>
#include <vector>

#include "platform/Application.h"
#include "platform/Renderer.h"
#include "platform/ui/Node.h"

struct SDL_Rect;

namespace platform::ui {

class Behaviour;

class UiRoot {
public:
    UiRoot();
    ~UiRoot();
    UiRoot(const UiRoot&) = delete;
    UiRoot& operator=(const UiRoot&) = delete;

    // The most recently made root that still exists (what automation and pointer queries use).
    static UiRoot* Current();

    Node& Root() { return *mRoot; }
    void Update(float dt);
    void Render(Renderer& renderer);
    // True when the event met a touch target (a button or a blocker).
    bool Pointer(const PointerEvent& event);

    // The topmost touch target at a screen point (design pixels, origin top-left), or nullptr.
    Node* HitTest(Vec2 screen);
    // The node whose button would take a tap at the point, or nullptr (none, or blocked).
    Node* ButtonAt(Vec2 screen);
    // Where the last pointer event was, on screen (design pixels, origin top-left).
    Vec2 PointerPosition() const { return mPointer; }
    // Presses the button of node as a tap would.
    static bool Press(Node& buttonNode);
    // Per-frame counters of the last Render, for tests and benchmarks.
    size_t DrawnNodes() const { return mDrawnNodes; }

private:
    void DrawNode(Renderer& renderer, Node& node, const WorldTransform& parent, Vec2 parentSize, const SDL_Rect* clip);
    Node* HitNode(Node& node, const WorldTransform& parent, Vec2 parentSize, Vec2 screen);
    void CollectBehaviours(Node& node);

    std::shared_ptr<Node> mRoot;
    std::vector<std::shared_ptr<Behaviour>> mScratch;
    std::weak_ptr<Node> mPressed;
    size_t mDrawnNodes = 0;
    Vec2 mPointer;
};

}  // namespace platform::ui
