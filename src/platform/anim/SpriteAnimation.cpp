/*
 * Turns the XML description of a sprite animation into clips of cell numbers and refuses the whole
 * description at the first malformed clip. Load fetches the text by path and hands it to Parse,
 * which expands each clip's frame list through ParseFrames. The outcome, a failure included, stays
 * in a cache, so callers asking for the same path share one object.
 */
#include "platform/anim/SpriteAnimation.h"

#include <pugixml.hpp>

#include <cmath>
#include <map>

#include "platform/Log.h"
#include "platform/ui/UiAssets.h"

namespace platform::anim {

namespace {
// "0-3,5,7-6": cell ranges (either direction) and single cells; at most
// SpriteAnimation::kMaxClipFrames of them, so that a range such as "0-700000000" is refused
// instead of filling the memory.
bool ParseFrames(std::string_view text, std::vector<int>& out) {
    size_t pos = 0;
    // The end position itself is let in, so that the empty part after a trailing comma, as in
    // "3,", is seen and refused.
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        std::string part(text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
        if (part.empty()) return false;
        // The search starts at 1 so that a leading minus is not taken for a range: "-3" is read as
        // one number and refused below as negative.
        size_t dash = part.find('-', 1);
        try {
            size_t used = 0;
            int from = std::stoi(part, &used);
            int to = from;
            if (dash != std::string::npos) to = std::stoi(part.substr(dash + 1));
            else if (used != part.size()) return false;
            if (from < 0 || to < 0) return false;
            // "7-6" counts as 2 cells. The subtraction below cannot wrap, because out never grows
            // past the limit.
            size_t count = static_cast<size_t>(from <= to ? to - from : from - to) + 1;
            if (count > SpriteAnimation::kMaxClipFrames - out.size()) return false;
            // The end is tested after the push, so a single cell is added once and "7-6" gives 7,
            // then 6.
            for (int f = from;; f += from <= to ? 1 : -1) {
                out.push_back(f);
                if (f == to) break;
            }
        } catch (const std::exception&) {
            // stoi throws when no number is found, as in the empty second half of "5-", and when a
            // value does not fit an int.
            return false;
        }
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    return !out.empty();
}
}  // namespace

// The first clip of a name wins. The pointer leads into clips, so it holds only while the
// animation lives and clips is unchanged.
const SpriteClip* SpriteAnimation::FindClip(std::string_view name) const {
    for (const SpriteClip& clip : clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

std::shared_ptr<SpriteAnimation> SpriteAnimation::Parse(const std::string& name, std::string_view xml) {
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size())) {
        LogError("animation " + name + " is not valid XML");
        return nullptr;
    }
    pugi::xml_node root = document.child("animation");
    auto animation = std::make_shared<SpriteAnimation>();
    animation->sheet = root.attribute("sheet").as_string();
    animation->cellWidth = root.attribute("cellWidth").as_int();
    animation->cellHeight = root.attribute("cellHeight").as_int();
    // pugixml gives defaults for attributes of a missing node, so the reads above work without a
    // root. The cell sizes must be positive because the animator divides by them.
    if (!root || animation->sheet.empty() || animation->cellWidth <= 0 || animation->cellHeight <= 0) {
        LogError("animation " + name + " needs <animation sheet cellWidth cellHeight>");
        return nullptr;
    }
    for (pugi::xml_node xmlClip : root.children("clip")) {
        SpriteClip clip;
        clip.name = xmlClip.attribute("name").as_string();
        clip.fps = xmlClip.attribute("fps").as_float(12);
        clip.times = xmlClip.attribute("times").as_int(1);
        // Written as a negation so that NaN is refused too. An infinite fps would make the frame
        // time 0, and the animator's catch-up loop would not end.
        if (clip.name.empty() || !(clip.fps > 0 && std::isfinite(clip.fps)) || !ParseFrames(xmlClip.attribute("frames").as_string(), clip.frames)) {
            LogError("animation " + name + ": clip \"" + clip.name + "\" needs a name, a finite fps > 0 and 1 to " +
                     std::to_string(kMaxClipFrames) + " frames");
            return nullptr;
        }
        animation->clips.push_back(std::move(clip));
    }
    return animation;
}

std::shared_ptr<SpriteAnimation> SpriteAnimation::Load(const std::string& path) {
    static std::map<std::string, std::shared_ptr<SpriteAnimation>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    std::string text = ui::UiAssets::GetInstance().LoadText(path);
    std::shared_ptr<SpriteAnimation> animation;
    if (text.empty()) LogError("animation " + path + " not found");
    else animation = Parse(path, text);
    // A null result is kept as well, so a missing or malformed description is loaded and logged
    // once.
    cache[path] = animation;
    return animation;
}

}  // namespace platform::anim
