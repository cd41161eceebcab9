/*
 * Looks a shown text up in the texts table and walks its placeholder tags, reporting what would
 * not display properly. Check does both for one text; when texts are not listed singly, it only
 * collects those without a row, and Finish turns that collection into one warning per file. Finish
 * therefore has to run after the last Check, or the collected texts are never reported.
 */
#include "ShownTextChecker.h"

#include <array>
#include <vector>

#include "data/StaticDataInterface.h"
#include "data/StaticTableLoader.h"
#include "shell/PlayerPropertyType.h"
#include "shell/Utils.h"

void ShownTextChecker::Check(const std::string& text, const std::string& file, const std::string& where,
                             const std::string& what) {
    if (text.empty()) return;
    if (!StaticDataInterface::TextInfo().GetData(text)) {
        if (mListEach)
            mReport.Warning(file, what + " \"" + text + "\" has no row in the texts table, so the other languages show nothing",
                            where);
        else
            mUntranslated[file].insert(text);
    }
    CheckTags(text, file, where, what);
}

void ShownTextChecker::Finish() {
    // A file enters the map only together with a text, so its set is never empty and begin() can
    // be read. The set drops repeats, so the count is of distinct texts.
    for (const auto& [file, texts] : mUntranslated)
        mReport.Warning(file, std::to_string(texts.size()) +
                                  " shown texts have no row in the texts table, so the other languages show nothing (" +
                                  "one is \"" + *texts.begin() + "\"; --texts lists each)");
    mUntranslated.clear();
}

void ShownTextChecker::CheckTags(const std::string& text, const std::string& file, const std::string& where,
                                 const std::string& what) {
    static constexpr std::array<std::string_view, 4> kKinds = {"parameter", "globalParameter", "playerPropertyType",
                                                               "buildingLevel"};
    for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
        std::string_view rest = std::string_view(text).substr(open + 1);
        std::string_view kind;
        for (std::string_view candidate : kKinds)
            if (rest.starts_with(candidate) && rest.substr(candidate.size()).starts_with(":")) kind = candidate;
        // Any other "<" is plain text. The colon must follow the kind directly, so
        // "<parameters:1>" is skipped too.
        if (kind.empty()) continue;
        size_t close = text.find('>', open);
        if (close == std::string::npos) {
            mReport.Error(file,
                          what + " \"" + text + "\": the tag <" + std::string(kind) +
                              ": has no \">\", so it and the tags after it show as written",
                          where);
            // No ">" follows this point, so no later tag in the text could close either; one error
            // covers them.
            return;
        }
        std::vector<std::string> parts;
        Utils::ParseStrings(std::string_view(text).substr(open + 1, close - open - 1), parts, ':');
        std::string argument = parts.size() > 1 ? parts[1] : std::string();
        int32_t number = 0;
        bool isNumber = ParseTableInt(argument, number);
        std::string tag = text.substr(open, close - open + 1);
        if (kind == "buildingLevel") {
            if (!StaticDataInterface::UpGradeInfo().GetMaxDataByID(argument))
                mReport.Error(file, what + " \"" + text + "\": " + tag + " names a building the upgrade table lacks", where);
        } else if (kind == "playerPropertyType") {
            if (!isNumber || number < 1 || number >= kPlayerPropertyTypeCount)
                mReport.Error(file, what + " \"" + text + "\": " + tag + " is not a player property number", where);
        } else if (!isNumber) {
            mReport.Error(file, what + " \"" + text + "\": " + tag + " is not a parameter key (a whole number)", where);
        }
    }
}
