#pragma once
// The interface templates: each reads with the game's template loader without a warning, and
// every picture a node shows is a file of the tree that decodes.
#include <string>

#include "AssetFileChecker.h"
#include "LintReport.h"

class TemplateLinter {
public:
    TemplateLinter(LintReport& report, AssetFileChecker& files) : mReport(report), mFiles(files) {}
    void Run(const std::string& root);

private:
    LintReport& mReport;
    AssetFileChecker& mFiles;
};
