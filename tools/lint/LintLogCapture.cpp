/*
 * Turns game log lines into report messages through a hook that captures this; the destructor
 * removes the hook, since a later log line would otherwise call into a destroyed object.
 */
#include "LintLogCapture.h"

LintLogCapture::LintLogCapture(LintReport& report, std::string file, std::string where)
    : mReport(report), mFile(std::move(file)), mWhere(std::move(where)) {
    mHook = platform::Log::GetInstance().AddHook([this](const platform::LogLine& line) {
        if (line.level == platform::LogLevel::Log) return;
        LintSeverity severity = line.level == platform::LogLevel::Error ? LintSeverity::Error : LintSeverity::Warning;
        mReport.Add({severity, mFile, "the game says \"" + line.text + "\"", mWhere});
    });
}

LintLogCapture::~LintLogCapture() { platform::Log::GetInstance().RemoveHook(mHook); }
