/*
 * Collects lint messages in the order they are added, counts them by severity and formats a
 * message as one line of text.
 */
#include "LintReport.h"

#include <algorithm>

std::string LintMessage::Line() const {
    std::string line = file + ": " + (severity == LintSeverity::Error ? "error: " : "warning: ") + text;
    // The place is appended before line breaks are escaped, so breaks in it are replaced too; the
    // search resumes past the two characters just written.
    if (!where.empty()) line += " (" + where + ")";
    // One problem, one line: a quoted text's line breaks are written as \n.
    for (size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at + 2)) line.replace(at, 1, "\\n");
    return line;
}

void LintReport::Error(const std::string& file, const std::string& text, const std::string& where) {
    mMessages.push_back({LintSeverity::Error, file, text, where});
}

void LintReport::Warning(const std::string& file, const std::string& text, const std::string& where) {
    mMessages.push_back({LintSeverity::Warning, file, text, where});
}

size_t LintReport::Count(LintSeverity severity) const {
    return static_cast<size_t>(
        std::count_if(mMessages.begin(), mMessages.end(), [severity](const LintMessage& m) { return m.severity == severity; }));
}
