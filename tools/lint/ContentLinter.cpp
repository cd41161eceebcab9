/*
 * Runs the checkers over one authoring tree in a fixed order, all writing to one report, and
 * returns a copy grouped by file. The table and map passes come first because the economy pass
 * needs the static tables loaded and the maps read.
 */
#include "ContentLinter.h"

#include <algorithm>

#include "AssetFileChecker.h"
#include "CoverageSummary.h"
#include "EconomyLinter.h"
#include "MapLinter.h"
#include "ShownTextChecker.h"
#include "TableLinter.h"
#include "TemplateLinter.h"
#include "content/ResourceManager.h"
#include "data/StaticDataInterface.h"

LintReport ContentLinter::Check(const std::string& root, const Options& options) {
    LintReport report;
    ResourceManager& resources = ResourceManager::GetInstance();
    const std::string previousRoot = resources.DevelopmentRoot();
    resources.SetDevelopmentRoot(root);

    AssetFileChecker files(root, report);
    ShownTextChecker texts(report, options.listUntranslatedTexts);
    TableLinter(report, files, texts).Run(root);
    MapLinter maps(report, files, texts);
    maps.Run(root);
    EconomyLinter(report, maps).Run();
    CoverageSummary(report, maps).Run();
    TemplateLinter(report, files).Run(root);
    texts.Finish();

    // Emptied only after the economy pass, which still reads the tables.
    StaticDataInterface::Deinit();
    resources.SetDevelopmentRoot(previousRoot);

    LintReport sorted;
    std::vector<LintMessage> messages = report.Messages();
    // A stable sort keeps the checkers' order within a file: b1, a1, b2 becomes a1, b1, b2.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const LintMessage& a, const LintMessage& b) { return a.file < b.file; });
    for (LintMessage& message : messages) sorted.Add(std::move(message));
    for (const std::string& note : report.Notes()) sorted.Note(note);
    return sorted;
}
