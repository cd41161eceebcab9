#pragma once
// What the content checker found: one message per problem, naming the file of the authoring
// tree, what is wrong and where in the file (child map, element, event, step or row).
#include <cstddef>
#include <string>
#include <vector>

enum class LintSeverity { Warning, Error };

struct LintMessage {
    LintSeverity severity;
    std::string file;   // path in the authoring tree, "Assets/Game/MapData/map1.xml"
    std::string text;   // what is wrong
    std::string where;  // where in the file; empty for the file as a whole

    // "file: error: text (where)"
    std::string Line() const;
};

class LintReport {
public:
    void Error(const std::string& file, const std::string& text, const std::string& where = {});
    void Warning(const std::string& file, const std::string& text, const std::string& where = {});
    void Add(LintMessage message) { mMessages.push_back(std::move(message)); }
    // A line of the coverage summary (what the content uses), not a problem.
    void Note(std::string line) { mNotes.push_back(std::move(line)); }

    const std::vector<LintMessage>& Messages() const { return mMessages; }
    const std::vector<std::string>& Notes() const { return mNotes; }
    size_t Count(LintSeverity severity) const;
    bool HasErrors() const { return Count(LintSeverity::Error) > 0; }

private:
    std::vector<LintMessage> mMessages;
    std::vector<std::string> mNotes;
};
