/*
 * Reads the bundle map text and answers from it which bundle a resource path belongs to. Parse
 * splits each line into words, keeps the pattern rules and the "depend" lines in two lists in file
 * order, and returns a map only if no line was refused. BundleFor then walks the rules and fills
 * the file's stem into the name of the bundle it finds. Matching is recursive on two levels: whole
 * segments first, then the characters within one segment.
 */
#include "content/BundleMap.h"

#include <sstream>

#include "content/FileTool.h"

namespace {
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Cuts at every slash and keeps empty pieces, so there is always at least one segment: "a//b"
// gives "a", "" and "b".
std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> segments;
    size_t start = 0;
    while (true) {
        size_t end = path.find('/', start);
        segments.push_back(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return segments;
        start = end + 1;
    }
}

// "*" within one segment.
bool SegmentMatches(std::string_view pattern, std::string_view text) {
    if (pattern.empty()) return text.empty();
    if (pattern.front() == '*') {
        // Tries the star against no character, then one, and so on: "*.csv" on "a.csv" fails at
        // skip 0 and matches at skip 1.
        for (size_t skip = 0; skip <= text.size(); ++skip)
            if (SegmentMatches(pattern.substr(1), text.substr(skip))) return true;
        return false;
    }
    return !text.empty() && pattern.front() == text.front() && SegmentMatches(pattern.substr(1), text.substr(1));
}

bool SegmentsMatch(const std::vector<std::string_view>& pattern, size_t p, const std::vector<std::string_view>& path, size_t s) {
    if (p == pattern.size()) return s == path.size();
    if (pattern[p] == "**") {
        // The last "**" needs at least the file itself.
        for (size_t next = s; next <= path.size(); ++next) {
            if (p + 1 == pattern.size() && next == s) continue;
            if (SegmentsMatch(pattern, p + 1, path, next)) return true;
        }
        return false;
    }
    return s < path.size() && SegmentMatches(pattern[p], path[s]) && SegmentsMatch(pattern, p + 1, path, s + 1);
}

// "{stem}" in a bundle name replaced by stem.
std::string WithStem(const std::string& bundle, const std::string& stem) {
    // Only the first "{stem}" is replaced, 6 being its length: "csv_{stem}" with the stem "Item"
    // becomes "csv_Item".
    size_t at = bundle.find("{stem}");
    if (at == std::string::npos) return bundle;
    return bundle.substr(0, at) + stem + bundle.substr(at + 6);
}

std::string Stem(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    // Only the last extension goes, so "a.b.csv" gives "a.b"; a name whose only dot comes first,
    // such as ".keep", stays whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}
}  // namespace

bool BundleMap::Matches(std::string_view pattern, std::string_view path) {
    return SegmentsMatch(Segments(pattern), 0, Segments(path), 0);
}

std::optional<BundleMap> BundleMap::Parse(std::string_view text, const std::string& source, std::vector<std::string>& errors) {
    BundleMap map;
    std::istringstream in{std::string(text)};
    int lineNumber = 0;
    // The caller's list may already hold errors, so only growth from here on makes this map fail.
    size_t errorsBefore = errors.size();
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        std::string where = source + ":" + std::to_string(lineNumber) + ": ";
        if (words[0] == "depend") {
            if (words.size() < 3) {
                errors.push_back(where + "\"depend\" needs a bundle and at least one bundle it depends on");
                continue;
            }
            BundleDependency dependency{words[1], {words.begin() + 2, words.end()}};
            for (const std::string& name : words) {
                // Comparing addresses skips just the leading keyword, so a bundle that is itself
                // named "depend" is still checked.
                if (&name != &words[0] && !FileTool::IsPlainFileName(name))
                    errors.push_back(where + "bundle name \"" + name + "\" is no plain file name");
            }
            map.mDependencies.push_back(std::move(dependency));
            continue;
        }
        if (words.size() != 2) {
            errors.push_back(where + "expected \"BUNDLE PATTERN\", got \"" + line + "\"");
            continue;
        }
        // The probe takes the place of a name with a real stem. A second "{stem}" or any other
        // brace survives the replacement and is refused by the brace test.
        std::string probe = WithStem(words[0], "x");
        if (!FileTool::IsPlainFileName(probe) || probe.find_first_of("{}") != std::string::npos) {
            errors.push_back(where + "bundle name \"" + words[0] + "\" is no plain file name");
            continue;
        }
        if (words[1].rfind("Assets/", 0) != 0) {
            errors.push_back(where + "pattern \"" + words[1] + "\" does not start with Assets/");
            continue;
        }
        map.mRules.push_back({words[0], words[1], lineNumber});
    }
    if (errors.size() != errorsBefore) return std::nullopt;
    return map;
}

std::optional<std::string> BundleMap::BundleFor(const std::string& resourcePath) const {
    for (const BundleRule& rule : mRules) {
        if (!Matches(rule.pattern, resourcePath)) continue;
        return WithStem(rule.bundle, Stem(resourcePath));
    }
    return std::nullopt;
}

// Joins all "depend" lines of the bundle in file order. Only direct dependencies are listed, and a
// name given twice appears twice.
std::vector<std::string> BundleMap::DependenciesOf(const std::string& bundle) const {
    std::vector<std::string> all;
    for (const BundleDependency& dependency : mDependencies)
        if (dependency.bundle == bundle) all.insert(all.end(), dependency.dependencies.begin(), dependency.dependencies.end());
    return all;
}
