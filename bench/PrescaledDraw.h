/*
 * Takes a snapshot of a UI tree and replays it as a flat list of texture copies. Construction
 * renders the tree once, then walks it in paint order, recording a texture, rectangle and opacity
 * per picture; Draw just replays that list. Later changes to the nodes are not followed, and
 * borrowed label textures must outlive the drawing.
 */
#pragma once
// The reference of the draw benchmarks: the same frame drawn as bare SDL copies, one per drawing
// node, each from a texture made beforehand at exactly the node's drawn size (sprites scaled into
// it, fills filled, labels' own pictures), with the node's opacity and blending.
#include <SDL.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/Renderer.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRoot.h"

class PrescaledDraw {
public:
    PrescaledDraw(platform::ui::UiRoot& ui, platform::Renderer& renderer) : mRenderer(renderer) {
        ui.Render(renderer);  // sprites loaded, labels' pictures made
        Collect(ui.Root());
        // Draw selects no target itself, so the default one is left current here.
        SDL_SetRenderTarget(renderer.Native(), nullptr);
    }
    ~PrescaledDraw() {
        // Borrowed label textures are left alone; the renderer must still exist when the owned
        // ones are destroyed.
        for (Copy& copy : mCopies)
            if (copy.owned) SDL_DestroyTexture(copy.texture);
    }
    PrescaledDraw(const PrescaledDraw&) = delete;
    PrescaledDraw& operator=(const PrescaledDraw&) = delete;

    void Draw() {
        for (const Copy& copy : mCopies) {
            SDL_SetTextureAlphaMod(copy.texture, copy.alpha);
            SDL_RenderCopy(mRenderer.Native(), copy.texture, nullptr, &copy.dest);
        }
    }
    size_t Copies() const { return mCopies.size(); }

private:
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect dest;
        uint8_t alpha;
        bool owned;
    };

    void Collect(platform::ui::Node& node) {
        // Returning here drops the whole subtree, whereas a transparent or empty node below loses
        // only its own pictures.
        if (!node.ActiveInHierarchy() || node.IsDestroyed()) return;
        platform::ui::WorldTransform world = node.World();
        platform::RectF rect = node.ScreenRect();
        // Position and size round separately, halves away from zero: x 10.4 with w 20.5 gives 10
        // and 21.
        SDL_Rect dest{static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
                      static_cast<int>(std::lround(rect.w)), static_cast<int>(std::lround(rect.h))};
        // Opacity 0.5 becomes 127.5 and so 128; values that round to 0 are not recorded.
        auto alpha = static_cast<uint8_t>(std::lround(std::clamp(world.alpha, 0.0f, 1.0f) * 255));
        if (alpha > 0 && dest.w > 0 && dest.h > 0) {
            if (platform::ui::Image* image = node.GetImage()) {
                platform::ui::Sprite* sprite = image->ShownSprite();
                if (sprite || image->color.a > 0) mCopies.push_back({Prescaled(sprite, image->color, dest), dest, alpha, true});
            }
            // The label follows the image so that it paints over it, at its texture's own size
            // rather than the node's.
            if (platform::ui::Text* text = node.GetText())
                if (SDL_Texture* picture = text->texture.Current(mRenderer))
                    mCopies.push_back({picture, {dest.x, dest.y, text->textureWidth, text->textureHeight}, alpha, false});
        }
        for (const auto& child : node.Children()) Collect(*child);
    }

    SDL_Texture* Prescaled(platform::ui::Sprite* sprite, platform::Color color, const SDL_Rect& dest) {
        SDL_Texture* texture = SDL_CreateTexture(mRenderer.Native(), mRenderer.TextureFormat(), SDL_TEXTUREACCESS_TARGET, dest.w, dest.h);
        SDL_SetRenderTarget(mRenderer.Native(), texture);
        SDL_SetRenderDrawBlendMode(mRenderer.Native(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(mRenderer.Native(), color.r, color.g, color.b, sprite ? 0 : color.a);
        SDL_RenderClear(mRenderer.Native());
        if (sprite) {
            SDL_Texture* whole = sprite->Texture(mRenderer);
            // Copies the sprite's alpha unchanged; blending here would apply it now and again in
            // Draw. The texture belongs to the sprite, hence the return to blending afterwards.
            SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(mRenderer.Native(), whole, nullptr, nullptr);
            SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_BLEND);
        }
        SDL_SetRenderTarget(mRenderer.Native(), nullptr);
        SDL_SetRenderDrawBlendMode(mRenderer.Native(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return texture;
    }

    platform::Renderer& mRenderer;
    std::vector<Copy> mCopies;
};
