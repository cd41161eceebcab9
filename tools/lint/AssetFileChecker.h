#pragma once
// Whether a picture or a sound that content names is a file of the authoring tree that the game
// can decode. Each file is read and decoded once; every reference to a bad file is reported at
// the place that names it.
#include <map>
#include <string>

#include "LintReport.h"

class AssetFileChecker {
public:
    enum class Kind { Image, Sound };

    AssetFileChecker(std::string root, LintReport& report) : mRoot(std::move(root)), mReport(report) {}

    // True when path names a file that decodes as kind; otherwise an error at file/where, with
    // what saying who names the path ("ImageRes img_tree").
    bool Check(Kind kind, const std::string& path, const std::string& file, const std::string& where, const std::string& what);
    bool Exists(const std::string& path) const;

private:
    // The empty text when the file is good, else why it is not.
    const std::string& Problem(Kind kind, const std::string& path);

    std::string mRoot;
    LintReport& mReport;
    std::map<std::string, std::string> mProblems;
};
