#pragma once
// Texts the player sees: each should have its row in the texts table (the other languages show
// nothing without one), and each placeholder tag should be closed and read a value that exists.
#include <map>
#include <set>
#include <string>

#include "LintReport.h"

class ShownTextChecker {
public:
    // listEach: one warning per text without a row; otherwise one summary per file.
    ShownTextChecker(LintReport& report, bool listEach) : mReport(report), mListEach(listEach) {}

    // what says which field holds the text ("talk text"); an empty text is not checked.
    void Check(const std::string& text, const std::string& file, const std::string& where, const std::string& what);
    // Writes the summaries of the texts without a row.
    void Finish();

private:
    void CheckTags(const std::string& text, const std::string& file, const std::string& where, const std::string& what);

    LintReport& mReport;
    bool mListEach;
    std::map<std::string, std::set<std::string>> mUntranslated;  // file -> texts without a row
};
