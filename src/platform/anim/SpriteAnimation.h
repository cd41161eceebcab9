#pragma once
// The description of a sprite animation: a sprite sheet cut into equal cells and named clips of
// cell numbers played at a frame rate (docs/templates.md shows the XML). It stands in for the
// skeletal animations of the original engine: what the game needs is named clips, a play count
// and a "complete" notification.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::anim {

struct SpriteClip {
    std::string name;
    std::vector<int> frames;  // cell numbers, row by row from the top left
    float fps = 12;
    int times = 1;  // the default play count
};

struct SpriteAnimation {
    std::string sheet;  // sprite resource path
    int cellWidth = 0, cellHeight = 0;
    std::vector<SpriteClip> clips;

    const SpriteClip* FindClip(std::string_view name) const;
    // nullptr (and an error naming the description) when the XML is malformed.
    static std::shared_ptr<SpriteAnimation> Parse(const std::string& name, std::string_view xml);
    // No clip has more frames (the game's have under 10).
    static constexpr size_t kMaxClipFrames = 4096;
    // Loaded through UiAssets' text loader and kept per path for the rest of the run.
    static std::shared_ptr<SpriteAnimation> Load(const std::string& path);
};

}  // namespace platform::anim
