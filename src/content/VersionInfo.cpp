/*
 * Turns the version XML into a VersionInfo and back. FromXml accepts a text only if it parses, has
 * a VersionInfo root and carries a Version that IsDottedNumbers passes; other missing attributes
 * just take a default. ToXml checks nothing and writes the same element and attribute names, so
 * FromXml can read its output as long as Version is valid.
 */
#include "content/VersionInfo.h"

#include <pugixml.hpp>

#include <sstream>

#include "platform/Log.h"

// Counts the digits of the current group, which must be 1 to 9 at each dot and at the end. "1.2.3"
// passes; "1..2" fails at the second dot and "1." at the end, both with a count of 0.
bool VersionInfo::IsDottedNumbers(std::string_view version) {
    if (version.empty()) return false;
    size_t digits = 0;
    for (char c : version) {
        if (c == '.') {
            if (digits == 0 || digits > 9) return false;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            ++digits;
        } else {
            return false;
        }
    }
    return digits > 0 && digits <= 9;
}

namespace {
// Nine significant digits bring any finite float back unchanged when read again; the stream's
// default of six would turn 1234567 into 1.23457e+06.
std::string FormatSize(float size) {
    std::ostringstream out;
    out.precision(9);
    out << size;
    return out.str();
}
}  // namespace

std::optional<VersionInfo> VersionInfo::FromXml(std::string_view text, const std::string& source) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    pugi::xml_node root = document.child("VersionInfo");
    // A failed parse can still leave a partial tree with a root in it, so the parse result is
    // tested as well.
    if (!parsed || !root) {
        platform::LogWarning("cannot read VersionInfo from " + source + ": " +
                             (parsed ? std::string("no VersionInfo element") : std::string(parsed.description())));
        return std::nullopt;
    }
    VersionInfo info;
    // A missing Enable reads as false, although a newly made VersionInfo starts with true.
    info.Enable = root.attribute("Enable").as_bool(false);
    info.DownloadUrl = root.attribute("DownloadUrl").value();
    info.Version = root.attribute("Version").value();
    info.HotFixUrl = root.attribute("HotFixUrl").value();
    if (!IsDottedNumbers(info.Version)) {
        platform::LogWarning("cannot read VersionInfo from " + source + ": Version \"" + info.Version +
                             "\" is not dotted decimal numbers");
        return std::nullopt;
    }
    // The entries sit directly under the root and keep their file order. One with missing
    // attributes is still added, with empty strings or size 0.
    for (pugi::xml_node node : root.children("Patches")) {
        Patch patch;
        patch.Name = node.attribute("Name").value();
        patch.MD5 = node.attribute("MD5").value();
        patch.Size = node.attribute("Size").as_float(0);
        info.Patches.push_back(std::move(patch));
    }
    return info;
}

std::string VersionInfo::ToXml() const {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = document.append_child("VersionInfo");
    root.append_attribute("Enable") = Enable ? "true" : "false";
    root.append_attribute("DownloadUrl") = DownloadUrl.c_str();
    root.append_attribute("Version") = Version.c_str();
    root.append_attribute("HotFixUrl") = HotFixUrl.c_str();
    for (const Patch& patch : Patches) {
        pugi::xml_node node = root.append_child("Patches");
        node.append_attribute("Name") = patch.Name.c_str();
        node.append_attribute("MD5") = patch.MD5.c_str();
        node.append_attribute("Size") = FormatSize(patch.Size).c_str();
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}
