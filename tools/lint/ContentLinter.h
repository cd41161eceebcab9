#pragma once
// The content checker: reads an authoring tree with the game's own readers (tables, maps, common
// events, templates, pictures, sounds) and reports every problem an author would want to know of
// before shipping. Leaves the process as it found it: the loader's root is restored and the
// static tables are emptied again.
#include <string>

#include "LintReport.h"

class ContentLinter {
public:
    struct Options {
        // One warning per shown text without a row in the texts table, instead of one per file.
        bool listUntranslatedTexts = false;
    };

    // root: the directory holding Assets/ (the repository's assets/).
    static LintReport Check(const std::string& root, const Options& options);
};
