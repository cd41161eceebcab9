#pragma once
// The version file (Version.xml): the content version, where the content server keeps its copy,
// and every bundle file with its MD5 and size.
//
//   <VersionInfo Enable="true" DownloadUrl="" Version="1.0.0" HotFixUrl="http://host/dir">
//     <Patches Name="ui_" MD5="0123456789abcdef0123456789abcdef" Size="1024" />
//   </VersionInfo>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Patch {
    std::string Name;  // bundle file name; in a work list, the address to fetch
    std::string MD5;   // 32 lower-case hexadecimal digits
    float Size = 0;    // bytes, only summed for the log
};

struct VersionInfo {
    bool Enable = true;
    std::string DownloadUrl;
    std::string Version;
    std::string HotFixUrl;
    std::vector<Patch> Patches;

    // Dotted decimal numbers of at most nine digits each ("1.2.3"): what the version comparison
    // can order.
    static bool IsDottedNumbers(std::string_view version);
    // Nullopt (and a warning naming source) for text that is no version file, or whose Version is
    // not dotted decimal numbers.
    static std::optional<VersionInfo> FromXml(std::string_view text, const std::string& source);
    std::string ToXml() const;
};
