#pragma once
// The bundle map of the authoring tree (assets/BundleMap.txt): rules over resource paths that say
// which bundle each file goes into, so new content lands in a bundle without editing the map.
//
//   # comment
//   ui_            Assets/UI/Prefab/**        first matching rule wins
//   csv_{stem}     Assets/Game/Csv/*.csv      {stem}: the file name without its extension
//   intro_         Assets/Game/Intro.xml      no wildcard: names one file, which must exist
//   depend ui_ image_                         assets of ui_ need image_ opened first
//
// "*" matches any characters within one path segment, "**" any number of whole segments.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BundleRule {
    std::string bundle;   // may hold {stem}
    std::string pattern;
    int line = 0;
    bool HasWildcard() const { return pattern.find('*') != std::string::npos; }
};

struct BundleDependency {
    std::string bundle;
    std::vector<std::string> dependencies;
};

class BundleMap {
public:
    // Nullopt with every problem in errors (line numbers included) for a map that cannot be used.
    static std::optional<BundleMap> Parse(std::string_view text, const std::string& source, std::vector<std::string>& errors);

    // The bundle of a resource path, or nullopt when no rule matches.
    std::optional<std::string> BundleFor(const std::string& resourcePath) const;
    // The dependency bundles declared for a bundle (empty when none).
    std::vector<std::string> DependenciesOf(const std::string& bundle) const;

    const std::vector<BundleRule>& Rules() const { return mRules; }
    static bool Matches(std::string_view pattern, std::string_view path);

private:
    std::vector<BundleRule> mRules;
    std::vector<BundleDependency> mDependencies;
};
