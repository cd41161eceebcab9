#pragma once
// The crash reporter's local stand-in: on a fatal signal it writes a report (project endpoint,
// release, signal, stack) into the data directory's crash folder, then lets the process die.
// The next start logs each report it has not mentioned before, with its path, and keeps only
// the newest ten reports.
#include <cstddef>
#include <string>

namespace platform {

class CrashReporter {
public:
    static CrashReporter& GetInstance();

    // Installs the handlers; reports go to reportDir/crash-<time>.txt. debug adds nothing here
    // (kept for parity with reporters that upload in debug builds).
    void Attach(const std::string& endpoint, const std::string& release, const std::string& reportDir, bool debug);

    static constexpr size_t kKeptReports = 10;

private:
    CrashReporter() = default;
    // Removes the oldest reports beyond kKeptReports and logs the ones not yet mentioned.
    void ReviewReports(const std::string& reportDir);
};

}  // namespace platform
