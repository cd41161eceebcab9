/*
 * Converts the bundle index between its XML text and an AssetBundleConfig. FromXml accepts the
 * whole index or none of it: one bad Crc discards the entries read before it, whereas other
 * missing attributes become empty strings. ToXml writes the same element and attribute names, so
 * that FromXml can read its output back.
 */
#include "content/AssetBundleConfig.h"

#include <pugixml.hpp>

#include <charconv>
#include <sstream>

#include "platform/Log.h"

namespace {
// Accepts just decimal digits that fit 32 bits and fill the whole text: "2999844297" passes, while
// "12x" stops before the end, "4294967296" is out of range, and an empty text, which a missing
// attribute gives, has no digits.
bool ParseCrc(const char* text, uint32_t& out) {
    std::string_view view(text);
    auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), out);
    return ec == std::errc() && end == view.data() + view.size() && !view.empty();
}
}  // namespace

std::optional<AssetBundleConfig> AssetBundleConfig::FromXml(std::string_view text, const std::string& source) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    // After a failed parse the root may still be found, as pugixml keeps what it had read up to
    // the error, so both are tested.
    pugi::xml_node root = document.child("AssetBundleConfig");
    if (!parsed || !root) {
        platform::LogWarning("cannot read AssetBundleConfig from " + source + ": " +
                             (parsed ? std::string("no AssetBundleConfig element") : std::string(parsed.description())));
        return std::nullopt;
    }
    AssetBundleConfig config;
    config.Version = root.attribute("Version").value();
    for (pugi::xml_node node : root.children("ABList")) {
        ABBase entry;
        entry.Path = node.attribute("Path").value();
        if (!ParseCrc(node.attribute("Crc").value(), entry.Crc)) {
            platform::LogWarning("cannot read AssetBundleConfig from " + source + ": bad Crc \"" +
                                 node.attribute("Crc").value() + "\" of " + entry.Path);
            return std::nullopt;
        }
        entry.ABName = node.attribute("ABName").value();
        entry.AssetName = node.attribute("AssetName").value();
        for (pugi::xml_node dependency : node.children("ABDependce")) entry.ABDependce.emplace_back(dependency.text().get());
        config.ABList.push_back(std::move(entry));
    }
    return config;
}

std::string AssetBundleConfig::ToXml() const {
    pugi::xml_document document;
    // The declaration must be appended before the root, because the document is saved in child
    // order.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = document.append_child("AssetBundleConfig");
    root.append_attribute("Version") = Version.c_str();
    for (const ABBase& entry : ABList) {
        pugi::xml_node node = root.append_child("ABList");
        node.append_attribute("Path") = entry.Path.c_str();
        node.append_attribute("Crc") = std::to_string(entry.Crc).c_str();
        node.append_attribute("ABName") = entry.ABName.c_str();
        node.append_attribute("AssetName") = entry.AssetName.c_str();
        for (const std::string& dependency : entry.ABDependce) node.append_child("ABDependce").text() = dependency.c_str();
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}
