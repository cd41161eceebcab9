/*
 * Runs one UI tree: it updates behaviours, draws nodes and turns pointer events into button
 * presses. Drawing and hit testing walk the same nodes with the same transforms and sizes, but hit
 * testing goes through the children backwards, so the node drawn last is met first. A change to
 * how a node's rectangle is worked out therefore has to be made in both DrawNode and HitNode.
 * Fills and labels keep their textures on the node's Image and Text between frames and are made
 * again when their key no longer fits. Destroyed nodes are flushed at the end of Update and in the
 * destructor.
 */
#include "platform/ui/UiRoot.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Behaviour.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TileLayout.h"

namespace platform::ui {

namespace {
UiRoot* gCurrent = nullptr;

// The left and top edges belong to the rectangle and the right and bottom ones do not, so of two
// buttons side by side one takes the shared edge. With x 0 and w 100, 0 is inside and 100 is not.
bool Contains(const RectF& rect, Vec2 p) {
    return p.x >= rect.x && p.x < rect.x + rect.w && p.y >= rect.y && p.y < rect.y + rect.h;
}

// Clamping first keeps the cast within a byte, and adding 0.5 rounds to nearest: alpha 0.5 on base
// 255 gives 127.5 + 0.5 = 128.
uint8_t AlphaByte(float alpha, uint8_t base) {
    return static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * base + 0.5f);
}

// Sets the tint, the alpha and the blending a texture is drawn with. An opaque image drawn
// unfaded is copied without blending, which the software renderer does pixel by pixel; rotated,
// its corners around the turned picture must stay clear.
void SetDrawMode(SDL_Texture* texture, Color color, float alpha, bool opaque, float rotation) {
    const uint8_t a = AlphaByte(alpha, color.a);
    // SDL keeps these settings on the texture, so all three are set for each draw; otherwise a
    // sprite shared by two images would carry over the tint or fade of the one drawn before.
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, opaque && a == 255 && rotation == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void DrawTexture(Renderer& renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest, float rotation,
                 Color color, float alpha, bool opaque) {
    SetDrawMode(texture, color, alpha, opaque, rotation);
    // SDL turns clockwise for a positive angle, so the minus sign makes a node's positive rotation
    // counter-clockwise. The null centre turns the picture about the middle of dest.
    if (rotation == 0) SDL_RenderCopyF(renderer.Native(), texture, source, &dest);
    else SDL_RenderCopyExF(renderer.Native(), texture, source, &dest, -rotation, nullptr, SDL_FLIP_NONE);
}
// A tiled image: the sprite (or its source rectangle) repeated over the rectangle at its drawn
// scale, one copy per piece, axis-aligned.
void DrawTiled(Renderer& renderer, SDL_Texture* texture, const SDL_Rect& source, const Image& image, const RectF& rect,
               Vec2 scale, float alpha, bool opaque) {
    // Both edges are rounded and the size is taken from their difference, so rectangles that share
    // an edge meet without a gap. For x 10.4 and w 20.3 the edges are 10 and 31, giving a width of
    // 21 where rounding w alone would give 20.
    int x = static_cast<int>(std::lround(rect.x)), y = static_cast<int>(std::lround(rect.y));
    TileRect dest{x, y, static_cast<int>(std::lround(rect.x + rect.w)) - x, static_cast<int>(std::lround(rect.y + rect.h)) - y};
    if (dest.w <= 0 || dest.h <= 0 || source.w <= 0 || source.h <= 0) return;
    // A tile size replaces the source's own size before the node's scale applies: tileSize.x 32
    // over a source 64 wide gives 0.5, and zero leaves the source size. The absolute value means a
    // negative scale does not mirror the tiles.
    float scaleX = std::fabs(scale.x) * (image.tileSize.x > 0 ? image.tileSize.x / static_cast<float>(source.w) : 1.0f);
    float scaleY = std::fabs(scale.y) * (image.tileSize.y > 0 ? image.tileSize.y / static_cast<float>(source.h) : 1.0f);
    SetDrawMode(texture, image.color, alpha, opaque, 0);
    ForEachTile(
        {source.x, source.y, source.w, source.h}, image.tileBorder, scaleX, scaleY, dest,
        [&](const TileRect& from, const TileRect& to) {
            SDL_Rect src{from.x, from.y, from.w, from.h}, dst{to.x, to.y, to.w, to.h};
            SDL_RenderCopy(renderer.Native(), texture, &src, &dst);
        },
        image.tileEdges, image.tileOffset.x * std::fabs(scale.x), image.tileOffset.y * std::fabs(scale.y));
}

// Fills up to this many pixels come from a texture of their own; larger ones (full-screen
// shades) are filled directly, where the per-row cost of the software renderer is small beside
// the row's length.
constexpr int kCachedFillArea = 256 * 256;

// Draws a plain colour rectangle, for an image that shows no sprite. Small fills are kept as a
// texture keyed by size and colour. The inherited alpha is not part of the key, so a fading dialog
// reuses its textures, while a fill whose size changes makes a new one for each new size.
void DrawFill(Renderer& renderer, Image& image, const SDL_FRect& dest, float alpha) {
    uint8_t a = AlphaByte(alpha, image.color.a);
    int x = static_cast<int>(std::lround(dest.x)), y = static_cast<int>(std::lround(dest.y));
    int w = static_cast<int>(std::lround(dest.x + dest.w)) - x, h = static_cast<int>(std::lround(dest.y + dest.h)) - y;
    if (w <= 0 || h <= 0) return;
    // A fill of 256 x 256 still gets a texture; 257 x 256 is drawn directly.
    if (w * h > kCachedFillArea) {
        // An opaque fill needs no blending, which the software renderer does pixel by pixel.
        SDL_SetRenderDrawBlendMode(renderer.Native(), a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer.Native(), image.color.r, image.color.g, image.color.b, a);
        SDL_Rect rect{x, y, w, h};
        SDL_RenderFillRect(renderer.Native(), &rect);
        return;
    }
    const Color& c = image.color;
    const Color& f = image.fillColor;
    SDL_Texture* texture = image.fillTexture.Current(renderer);
    if (!texture || image.fillWidth != w || image.fillHeight != h || f.r != c.r || f.g != c.g || f.b != c.b || f.a != c.a) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, renderer.TextureFormat());
        if (!surface) return;
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a));
        // The surface stays ours after Replace and is freed here whether or not a texture came of
        // it. If none did, the null texture makes the next draw try again.
        texture = image.fillTexture.Replace(renderer, surface);
        SDL_FreeSurface(surface);
        image.fillWidth = w;
        image.fillHeight = h;
        image.fillColor = c;
        if (!texture) return;
    }
    // The colour's own alpha is in the pixels; only a fading parent modulates.
    SDL_SetTextureBlendMode(texture, c.a == 255 && alpha >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(texture, AlphaByte(alpha, 255));
    SDL_Rect rect{x, y, w, h};
    SDL_RenderCopy(renderer.Native(), texture, nullptr, &rect);
}
}  // namespace

UiRoot::UiRoot() : mRoot(Node::Create("UIRoot")) {
    mRoot->size = {static_cast<float>(kDesignWidth), static_cast<float>(kDesignHeight)};
    gCurrent = this;
}

UiRoot::~UiRoot() {
    // An older root that goes away after a newer one was made must not clear the newer one's
    // registration.
    if (gCurrent == this) gCurrent = nullptr;
    mRoot->Destroy();
    // Destroyed nodes are otherwise removed at the end of Update, which will not run again for
    // this root.
    Node::FlushDestroyed();
}

UiRoot* UiRoot::Current() { return gCurrent; }

// Gathers behaviours with a parent's before its children's. An inactive or destroyed node ends the
// walk there, so nothing below it is updated either.
void UiRoot::CollectBehaviours(Node& node) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    for (const auto& behaviour : node.Behaviours()) mScratch.push_back(behaviour);
    for (const auto& child : node.Children()) CollectBehaviours(*child);
}

// Works on a list gathered beforehand, so behaviours may add or remove nodes while it runs; one
// added during the pass gets its Start in a later Update. Tweens run after the behaviours, so a
// tween started by a behaviour is already there for this frame's step. The flush comes last, when
// the list no longer holds any behaviour.
void UiRoot::Update(float dt) {
    mScratch.clear();
    CollectBehaviours(*mRoot);
    for (const auto& behaviour : mScratch) {
        // A behaviour met earlier in the pass may have destroyed or hidden this one's node.
        Node* node = behaviour->GetNode();
        if (!node || !node->ActiveInHierarchy()) continue;
        try {
            if (!behaviour->mStarted) {
                // Set before the call, so a Start that throws is not run again: this frame's
                // Update is skipped for it, and the next frame goes straight to Update.
                behaviour->mStarted = true;
                behaviour->Start();
            }
            behaviour->Update(dt);
        } catch (const std::exception& e) {
            LogError(behaviour->TypeName() + " failed: " + e.what());
        }
    }
    mScratch.clear();
    tween::TweenManager::GetInstance().Update(dt);
    Node::FlushDestroyed();
}

void UiRoot::Render(Renderer& renderer) {
    mDrawnNodes = 0;
    WorldTransform base;
    DrawNode(renderer, *mRoot, base, mRoot->size, nullptr);
    // Drops any clip left on the renderer, so that what is drawn after the tree is not cut off.
    SDL_RenderSetClipRect(renderer.Native(), nullptr);
}

// Draws a node's image, then its text over it, then the children over both, with later siblings on
// top. The resolved size goes down with the transform, because a stretched child takes its size
// from it.
void UiRoot::DrawNode(Renderer& renderer, Node& node, const WorldTransform& parent, Vec2 parentSize,
                      const SDL_Rect* clip) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    // The root has no parent to be placed under, so it sits at the origin with its own scale,
    // rotation and alpha; the parent argument is not used for it.
    WorldTransform world = &node == mRoot.get() ? WorldTransform{{0, 0}, node.scale, node.rotation, node.alpha}
                                                : node.WorldUnder(parent);
    // Skips the children as well. HitNode has no such test, so a fully transparent node can still
    // take or block a tap.
    if (world.alpha <= 0) return;
    Vec2 size = node.stretch ? parentSize : node.size;
    RectF rect = ScreenRectOf(world, size);
    ++mDrawnNodes;

    if (Image* image = node.GetImage()) {
        Sprite* sprite = image->ShownSprite();
        SDL_FRect dest{rect.x, rect.y, rect.w, rect.h};
        float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
        if (image->fillMethod == FillMethod::Horizontal) dest.w *= fill;
        if (image->fillMethod == FillMethod::Vertical) {
            // A vertical fill keeps its bottom edge and grows upwards: at height 200 and fill
            // 0.25, y moves down 150 and the height becomes 50. A horizontal fill keeps its left
            // edge.
            dest.y += dest.h * (1 - fill);
            dest.h *= fill;
        }
        if (sprite && dest.w > 0 && dest.h > 0) {
            // The whole image drawn much smaller than its size comes from a copy of the drawn size.
            bool whole = image->sourceRect.w <= 0 && image->fillMethod == FillMethod::None && !image->tiled;
            int drawnW = static_cast<int>(std::lround(dest.w)), drawnH = static_cast<int>(std::lround(dest.h));
            SDL_Texture* texture = whole ? sprite->TextureForSize(renderer, drawnW, drawnH) : sprite->Texture(renderer);
            if (texture) {
                SDL_Rect source{0, 0, sprite->Width(), sprite->Height()};
                // The texture may be a reduced copy, so the source rectangle is measured from it
                // and not from the sprite. Cropped, filled and tiled images use the full texture,
                // since their source coordinates are in the sprite's own pixels.
                if (whole) SDL_QueryTexture(texture, nullptr, nullptr, &source.w, &source.h);
                if (image->sourceRect.w > 0)
                    source = {static_cast<int>(image->sourceRect.x), static_cast<int>(image->sourceRect.y),
                              static_cast<int>(image->sourceRect.w), static_cast<int>(image->sourceRect.h)};
                if (image->tiled) {
                    // A fill bar of tiles shows fewer tiles, each at its own size.
                    DrawTiled(renderer, texture, source, *image, {dest.x, dest.y, dest.w, dest.h}, world.scale, world.alpha,
                              sprite->Opaque());
                } else {
                    // The source is cut in the same proportion as dest, so the bar uncovers the
                    // picture and does not squeeze it. For a vertical fill of 0.25 on a source 64
                    // high, h is 16 and y moves down 48, matching the bottom part kept in dest.
                    if (image->fillMethod == FillMethod::Horizontal) source.w = static_cast<int>(source.w * fill + 0.5f);
                    if (image->fillMethod == FillMethod::Vertical) {
                        int h = static_cast<int>(source.h * fill + 0.5f);
                        source.y += source.h - h;
                        source.h = h;
                    }
                    DrawTexture(renderer, texture, &source, dest, world.rotation, image->color, world.alpha, sprite->Opaque());
                }
            }
        } else if (!sprite && image->color.a > 0 && dest.w > 0 && dest.h > 0) {
            DrawFill(renderer, *image, dest, world.alpha);
        }
    }

    if (Text* text = node.GetText()) {
        int width = static_cast<int>(size.x + 0.5f);
        // Made again when what it shows changed, or when its picture was made for another
        // renderer; a label that shows nothing has no picture and needs none.
        bool otherRenderer = text->textureWidth > 0 && !text->texture.Current(renderer);
        if (!text->CacheMatches(width) || otherRenderer) {
            SDL_Surface* surface = RenderTextSurface(*text, width, renderer.TextureFormat());
            text->texture.Replace(renderer, surface);
            // With no surface the width is 0, which keeps otherRenderer false, and the key is
            // stored all the same, so an empty label is not rendered again in each frame.
            text->textureWidth = surface ? surface->w : 0;
            text->textureHeight = surface ? surface->h : 0;
            if (surface) SDL_FreeSurface(surface);
            text->StoreCacheKey(width);
            ++text->renderCount;
        }
        if (SDL_Texture* texture = text->texture.Current(renderer)) {
            Vec2 picture{static_cast<float>(text->textureWidth), static_cast<float>(text->textureHeight)};
            // Each run's colour, its alpha included, is in the picture already.
            RectF at = PlaceTextPicture(*text, rect, picture, world.scale);
            DrawTexture(renderer, texture, nullptr, {at.x, at.y, at.w, at.h}, world.rotation, {255, 255, 255, 255}, world.alpha, false);
        }
    }

    if (node.ChildCount() == 0) return;
    SDL_Rect childClip;
    const SDL_Rect* clipForChildren = clip;
    if (node.clipChildren) {
        SDL_Rect own{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
                     static_cast<int>(std::ceil(rect.w)), static_cast<int>(std::ceil(rect.h))};
        // Intersecting with the inherited clip means a nested clipping node can narrow the visible
        // area but not widen it.
        if (clip) SDL_IntersectRect(clip, &own, &childClip);
        else childClip = own;
        // Returning here needs no restoring, because the renderer's clip has not been changed yet.
        if (childClip.w <= 0 || childClip.h <= 0) return;
        clipForChildren = &childClip;
        SDL_RenderSetClipRect(renderer.Native(), clipForChildren);
    }
    // Children may be added while drawing (never by drawing itself), so index-walk the list.
    const auto& children = node.Children();
    for (size_t i = 0; i < children.size(); ++i) DrawNode(renderer, *children[i], world, size, clipForChildren);
    // Puts back the clip this node was given, since its later siblings are drawn under that one.
    if (node.clipChildren) SDL_RenderSetClipRect(renderer.Native(), clip);
}

// Finds the topmost target by trying the children from last to first and the node itself after
// them. A child may be hit outside its parent's rectangle, unless the parent clips.
Node* UiRoot::HitNode(Node& node, const WorldTransform& parent, Vec2 parentSize, Vec2 screen) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return nullptr;
    WorldTransform world = &node == mRoot.get() ? WorldTransform{{0, 0}, node.scale, node.rotation, node.alpha}
                                                : node.WorldUnder(parent);
    Vec2 size = node.stretch ? parentSize : node.size;
    RectF rect = ScreenRectOf(world, size);
    bool inside = Contains(rect, screen);
    if (node.clipChildren && !inside) return nullptr;
    const auto& children = node.Children();
    for (size_t i = children.size(); i-- > 0;)
        if (Node* hit = HitNode(*children[i], world, size, screen)) return hit;
    // A button counts here even when it is not interactable, so it still covers what lies behind
    // it.
    if (inside && (node.raycastTarget || node.GetButton())) return &node;
    return nullptr;
}

Node* UiRoot::HitTest(Vec2 screen) { return HitNode(*mRoot, {}, mRoot->size, screen); }

// Climbs from the hit node to the nearest button, so a touch target inside a button presses that
// button. A disabled button ends the climb with null, and the tap does not reach a button further
// up.
Node* UiRoot::ButtonAt(Vec2 screen) {
    for (Node* node = HitTest(screen); node; node = node->Parent()) {
        Button* button = node->GetButton();
        if (button) return button->interactable ? node : nullptr;
    }
    return nullptr;
}

// The button's own onClick takes the press if there is one. Otherwise the parameter is offered to
// the behaviours of the button's node and then of each ancestor, until one returns true. False
// means that nobody took it, that the button is missing or disabled, or that a handler threw.
bool UiRoot::Press(Node& buttonNode) {
    Button* button = buttonNode.GetButton();
    if (!button || !button->interactable) return false;
    std::shared_ptr<Node> keep = buttonNode.Shared();  // the handler may destroy the dialog
    std::string parameter = button->parameter;
    try {
        if (button->onClick) {
            // Calls a copy, so a handler that replaces onClick or removes the button does not
            // destroy the function it is running in. The parameter is copied above for the same
            // reason.
            auto handler = button->onClick;
            handler(parameter);
            return true;
        }
        for (Node* node = &buttonNode; node; node = node->Parent()) {
            // A copy of the list, since OnButton may add or remove behaviours on this node.
            auto behaviours = node->Behaviours();
            for (const auto& behaviour : behaviours)
                if (behaviour->OnButton(parameter)) return true;
        }
    } catch (const std::exception& e) {
        LogError("button " + parameter + " failed: " + e.what());
    }
    return false;
}

bool UiRoot::Pointer(const PointerEvent& event) {
    Vec2 screen{event.x, event.y};
    mPointer = screen;
    // Found before any press, so the result tells what lay under the pointer when the event came,
    // even if the handler then closes the dialog.
    Node* target = HitTest(screen);
    if (event.kind == PointerEvent::Kind::Down) {
        Node* button = ButtonAt(screen);
        // A weak reference, so a button destroyed between down and up is simply not pressed.
        mPressed = button ? button->weak_from_this() : std::weak_ptr<Node>();
    } else if (event.kind == PointerEvent::Kind::Up) {
        std::shared_ptr<Node> pressed = mPressed.lock();
        mPressed.reset();
        // Releasing over anything but the button that was pressed cancels the tap. The button is
        // looked up again, so one disabled or covered in the meantime is not pressed either.
        if (pressed && pressed.get() == ButtonAt(screen)) Press(*pressed);
    }
    return target != nullptr;
}

}  // namespace platform::ui
