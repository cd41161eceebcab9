/*
 * Turns the XML text of a template into a prototype node tree. Parse checks that the document is
 * well formed, has a root node and is not nested too deeply, and then hands the root to
 * TemplateReader, which builds the nodes recursively. Failing one of those checks refuses the
 * template with an error, while a bad attribute or unknown element inside it gives a warning and
 * reading goes on. The depth check has to come before the reader, whose recursion has no limit of
 * its own.
 */
#include "platform/ui/UiTemplate.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/Log.h"
#include "platform/ui/RichText.h"
#include "platform/NumberText.h"

namespace platform::ui {

namespace {

constexpr int kMaxFontSize = 1000;

// Builds nodes from XML and puts the template's name in front of each warning. It holds a
// reference to that name, so the string must outlive the reader.
class TemplateReader {
public:
    explicit TemplateReader(const std::string& name) : mName(name) {}

    // Calls itself for nested nodes, and since AddChild follows document order, later nodes are
    // drawn over earlier ones. Text, image and button belong to the node itself, so their place
    // among the child nodes does not affect drawing.
    std::shared_ptr<Node> ReadNode(const pugi::xml_node& xml) {
        auto node = Node::Create(xml.attribute("name").as_string("Node"));
        for (const pugi::xml_attribute& attr : xml.attributes()) ReadNodeAttribute(*node, attr);
        for (const pugi::xml_node& child : xml.children()) {
            if (child.type() != pugi::node_element) continue;
            std::string_view tag = child.name();
            if (tag == "node") node->AddChild(ReadNode(child));
            else if (tag == "text") ReadText(node->AddText(), child);
            else if (tag == "image") ReadImage(node->AddImage(), child);
            else if (tag == "button") {
                Button& button = node->AddButton();
                button.parameter = child.attribute("parameter").as_string();
                button.interactable = child.attribute("interactable").as_bool(true);
            } else if (tag == "behaviour") {
                BehaviourSpec spec{child.attribute("name").as_string(), {}};
                // Attributes other than the name are passed on as text in document order; whether
                // a behaviour knows them is not checked here.
                for (const pugi::xml_attribute& attr : child.attributes())
                    if (std::strcmp(attr.name(), "name") != 0) spec.properties.emplace_back(attr.name(), attr.value());
                if (spec.name.empty()) Warn("behaviour without a name in node " + node->Name());
                else node->AddBehaviourSpec(std::move(spec));
            } else Warn("unknown element <" + std::string(tag) + "> in node " + node->Name());
        }
        return node;
    }

private:
    void Warn(const std::string& text) const { LogWarning("template " + mName + ": " + text); }

    // The whole value has to be a number: "12px" stops at the p, gives a warning and reads as 0.
    // The result is 0 and not the field's earlier value, so a mistyped w makes the node zero wide.
    float Number(const pugi::xml_attribute& attr) const {
        float value = 0;
        std::string_view text = attr.value();
        auto result = FromChars(text.data(), text.data() + text.size(), value);
        // "inf" and "nan" read too, but no position, size or amount can be one.
        if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
            Warn(std::string("attribute ") + attr.name() + "=\"" + attr.value() + "\" is not a number");
            return 0;
        }
        return value;
    }

    // A font size in whole points; outside 1 to kMaxFontSize the fallback stays.
    int FontSize(const pugi::xml_attribute& attr, int fallback) const {
        float value = Number(attr);
        // Checked before the cast, which drops the fraction: 24.9 becomes 24. A value that is no
        // number arrives as 0 and so keeps the fallback too, with a second warning.
        if (value < 1 || value > static_cast<float>(kMaxFontSize)) {
            Warn(std::string("text size \"") + attr.value() + "\" is not 1 to " + std::to_string(kMaxFontSize));
            return fallback;
        }
        return static_cast<int>(value);
    }

    Color ColorOf(const pugi::xml_attribute& attr, Color fallback) const {
        // Parses into a copy, so a failed parse cannot leave a half-changed colour behind.
        Color color = fallback;
        if (!ParseColor(attr.value(), color)) {
            Warn(std::string("attribute ") + attr.name() + "=\"" + attr.value() + "\" is not a colour");
            return fallback;
        }
        return color;
    }

    // Attributes apply in document order, so scaleX after scale overrides one axis, while scale
    // after scaleX sets both again. For the flags, pugixml takes a value starting with 1, t, T, y
    // or Y as true and anything else as false, so "on" turns a flag off without a warning.
    void ReadNodeAttribute(Node& node, const pugi::xml_attribute& attr) const {
        std::string_view key = attr.name();
        if (key == "name") return;
        if (key == "x") node.localPosition.x = Number(attr);
        else if (key == "y") node.localPosition.y = Number(attr);
        else if (key == "w") node.size.x = Number(attr);
        else if (key == "h") node.size.y = Number(attr);
        else if (key == "scale") node.scale = {Number(attr), Number(attr)};
        else if (key == "scaleX") node.scale.x = Number(attr);
        else if (key == "scaleY") node.scale.y = Number(attr);
        else if (key == "rotation") node.rotation = Number(attr);
        else if (key == "alpha") node.alpha = Number(attr);
        else if (key == "active") node.SetActive(attr.as_bool(true));
        else if (key == "raycast") node.raycastTarget = attr.as_bool();
        else if (key == "clip") node.clipChildren = attr.as_bool();
        else if (key == "stretch") node.stretch = attr.as_bool();
        else Warn("unknown attribute " + std::string(key) + " of node " + node.Name());
    }

    void ReadText(Text& text, const pugi::xml_node& xml) const {
        // child_value gives the first run of text or CDATA, so rich text tags have to be escaped
        // or put in CDATA; written as plain XML elements they would cut the text short.
        text.SetText(xml.child_value());
        for (const pugi::xml_attribute& attr : xml.attributes()) {
            std::string_view key = attr.name();
            std::string_view value = attr.value();
            if (key == "size") text.fontSize = FontSize(attr, text.fontSize);
            else if (key == "color") text.color = ColorOf(attr, text.color);
            else if (key == "align") {
                // An unknown word gives a warning and leaves the alignment as it was.
                if (value == "left") text.align = HAlign::Left;
                else if (value == "center") text.align = HAlign::Center;
                else if (value == "right") text.align = HAlign::Right;
                else Warn("text align \"" + std::string(value) + "\"");
            } else if (key == "valign") {
                if (value == "top") text.valign = VAlign::Top;
                else if (value == "middle") text.valign = VAlign::Middle;
                else if (value == "bottom") text.valign = VAlign::Bottom;
                else Warn("text valign \"" + std::string(value) + "\"");
            } else if (key == "wrap") text.wrap = attr.as_bool(true);
            else if (key == "rich") text.richText = attr.as_bool(true);
            else if (key == "fit") text.fit = attr.as_bool(true);
            else Warn("unknown text attribute " + std::string(key));
        }
    }

    void ReadImage(Image& image, const pugi::xml_node& xml) const {
        for (const pugi::xml_attribute& attr : xml.attributes()) {
            std::string_view key = attr.name();
            std::string_view value = attr.value();
            if (key == "sprite") image.SetSpritePath(attr.value());
            else if (key == "color") image.color = ColorOf(attr, image.color);
            else if (key == "fill") {
                if (value == "horizontal") image.fillMethod = FillMethod::Horizontal;
                else if (value == "vertical") image.fillMethod = FillMethod::Vertical;
                else if (value == "none") image.fillMethod = FillMethod::None;
                else Warn("image fill \"" + std::string(value) + "\"");
            } else if (key == "fillAmount") image.fillAmount = Number(attr);
            else if (key == "tiled") image.tiled = attr.as_bool();
            else if (key == "tileW") image.tileSize.x = std::max(Number(attr), 0.0f);
            else if (key == "tileH") image.tileSize.y = std::max(Number(attr), 0.0f);
            else if (key == "border") image.tileBorder = static_cast<int>(std::clamp(Number(attr), 0.0f, 4096.0f));
            else Warn("unknown image attribute " + std::string(key));
        }
    }

    const std::string& mName;
};

}  // namespace

std::unique_ptr<UiTemplate> UiTemplate::Parse(const std::string& name, std::string_view xml) {
    pugi::xml_document document;
    // load_buffer works on its own copy, so the caller's bytes stay unchanged and need not outlive
    // the call.
    pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        LogError("template " + name + " is not valid XML: " + result.description() + " at offset " +
                 std::to_string(result.offset));
        return nullptr;
    }
    // Takes the first node under prefab; further ones beside it are not read. If prefab is
    // missing, child on the empty handle gives another empty one, so a single test covers both
    // cases.
    pugi::xml_node root = document.child("prefab").child("node");
    if (!root) {
        LogError("template " + name + " has no <prefab><node>");
        return nullptr;
    }
    // The node tree is read, cloned, updated and drawn level by level on the call stack: a
    // template nested deeper than any screen needs is refused before it could exhaust the stack.
    size_t depth = 0, deepest = 0;
    // Walks the tree without recursion, going down first, then to the next sibling, then back up.
    // For A holding B and D, with C inside B, depth runs 1, 2, 3 at C, drops to 2 on climbing to B
    // and to 1 on the step to D, and the loop head makes it 2 again; deepest stays 3. The loop
    // ends early once the limit is passed.
    for (pugi::xml_node node = root; node && deepest <= kMaxNodeDepth;) {
        deepest = std::max(deepest, ++depth);
        if (pugi::xml_node child = node.child("node")) {
            node = child;
            continue;
        }
        // Climbs until a node has a sibling still to visit. Stopping at the root keeps the walk
        // from going on to nodes beside it.
        while (node != root && !node.next_sibling("node")) {
            node = node.parent();
            --depth;
        }
        if (node == root) break;
        node = node.next_sibling("node");
        --depth;
    }
    // 128 levels are accepted and 129 are refused.
    if (deepest > kMaxNodeDepth) {
        LogError("template " + name + " nests its nodes deeper than " + std::to_string(kMaxNodeDepth) + " levels");
        return nullptr;
    }
    TemplateReader reader(name);
    return std::make_unique<UiTemplate>(reader.ReadNode(root));
}

}  // namespace platform::ui
