#pragma once
// While it lives, every warning and error the game's own readers log becomes a message of the
// report about one file: the readers say what is wrong, the capture says in which file.
#include <string>

#include "LintReport.h"
#include "platform/Log.h"

class LintLogCapture {
public:
    LintLogCapture(LintReport& report, std::string file, std::string where = {});
    ~LintLogCapture();
    LintLogCapture(const LintLogCapture&) = delete;
    LintLogCapture& operator=(const LintLogCapture&) = delete;

private:
    LintReport& mReport;
    std::string mFile;
    std::string mWhere;
    platform::Log::HookId mHook;
};
