/*
 * Prepares all crash report text at start-up and, on a fatal signal, writes it out with the signal
 * number and, where available, the stack. Attach reviews the reports already in the folder, fills
 * gReportDir and gHeader, and installs the handlers last, so the handler finds both buffers ready.
 * Those two static buffers are the only data passed to the handler, which works with fixed arrays
 * and raw descriptors. The review is separate from crashing: it trims old reports, logs unseen
 * ones and remembers their names in a text file beside them.
 */
#include "platform/CrashReporter.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

// The stack of a report, where the C library can walk it (glibc; not the browser's).
#if __has_include(<execinfo.h>)
#include <execinfo.h>
// Guards both the stack dump in the handler and the warm-up call in Attach, so the two are built
// together or not at all.
#define TAPMARCH_HAS_BACKTRACE 1
#endif

#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace platform {

namespace {
// Everything the handler needs is prepared at attach time: a signal handler may not allocate.
char gReportDir[1024];
char gHeader[2048];

// Loops because write may accept only part of the text. An error or a zero result ends it
// silently, as the handler has nowhere to report it.
void WriteText(int fd, const char* text) {
    size_t length = std::strlen(text);
    while (length > 0) {
        ssize_t written = ::write(fd, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

// Appends value in decimal at the terminator of out, which must already hold a terminated string.
// Digits are gathered from the lowest up and copied backwards: 305 is stored as 5, 0, 3 and
// written as "305". When space runs out the last digits are dropped, but the text stays
// terminated.
void AppendNumber(char* out, size_t capacity, long value) {
    char digits[24];
    int count = 0;
    // Negating in unsigned arithmetic also works for the smallest long, whose positive value does
    // not fit in a long.
    unsigned long v = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // The body runs once before the test, so that 0 gives "0" and not an empty text.
    do {
        digits[count++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && count < 23);
    size_t at = std::strlen(out);
    if (value < 0 && at + 1 < capacity) out[at++] = '-';
    while (count > 0 && at + 1 < capacity) out[at++] = digits[--count];
    out[at] = '\0';
}

void OnFatalSignal(int signalNumber) {
    char path[1200];
    path[0] = '\0';
    // The bound of strncat leaves out the terminator, hence the 1 taken off here and below. The
    // folder takes at most 1023 characters, so 1200 bytes also hold the prefix, the number and the
    // suffix.
    std::strncat(path, gReportDir, sizeof path - 1);
    std::strncat(path, "/crash-", sizeof path - std::strlen(path) - 1);
    AppendNumber(path, sizeof path, static_cast<long>(std::time(nullptr)));
    std::strncat(path, ".txt", sizeof path - std::strlen(path) - 1);
    // The name has a resolution of one second, so a second crash within it replaces the first
    // report.
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        char line[64] = "signal ";
        AppendNumber(line, sizeof line, signalNumber);
        std::strncat(line, "\nstack:\n", sizeof line - std::strlen(line) - 1);
        WriteText(fd, gHeader);
        WriteText(fd, line);
#ifdef TAPMARCH_HAS_BACKTRACE
        // At most 64 frames are kept. They are printed straight to the descriptor, because the
        // variant that returns strings allocates memory.
        void* frames[64];
        int depth = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, depth, fd);
#endif
        ::close(fd);
    }
    // The signal stays blocked while its handler runs, so the one raised below waits until the
    // handler returns. It then meets the default action, and the process ends with the original
    // signal.
    WriteText(STDERR_FILENO, "tapmarch: fatal signal, crash report written\n");
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

// Signal handlers that also run on a stack overflow, which leaves no stack for them: they get a
// stack of their own (the alternate signal stack of the main thread, where the game runs).
void InstallHandlers() {
#ifdef __EMSCRIPTEN__
    // A fault in the browser ends the page's module, not in a signal: nothing to catch.
    return;
#endif
    // Static because the kernel uses this memory long after the function has returned.
    static char alternateStack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_handler = OnFatalSignal;
    // Without this flag the handler would run on the overflowed stack and fault again.
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) ::sigaction(signalNumber, &action, nullptr);
}
}  // namespace

CrashReporter& CrashReporter::GetInstance() {
    static CrashReporter instance;
    return instance;
}

void CrashReporter::Attach(const std::string& endpoint, const std::string& release, const std::string& reportDir, bool) {
    // A folder that cannot be created is no error here; later reads and writes in it simply fail.
    std::error_code ec;
    std::filesystem::create_directories(reportDir, ec);
    ReviewReports(reportDir);
    // Emptying the buffer and then appending gives a cut but terminated copy of a long path.
    gReportDir[0] = '\0';
    std::strncat(gReportDir, reportDir.c_str(), sizeof gReportDir - 1);
    std::string header = "project: " + endpoint + "\nrelease: " + release + "\n";
    gHeader[0] = '\0';
    std::strncat(gHeader, header.c_str(), sizeof gHeader - 1);
#ifdef TAPMARCH_HAS_BACKTRACE
    void* warmUp[1];
    ::backtrace(warmUp, 1);  // loads the unwinder now, not inside the handler
#endif
    InstallHandlers();
}

}  // namespace platform

namespace platform {

namespace {
// Lacks the "crash-" prefix, so ReportTime rejects it and it is neither counted nor removed as a
// report.
constexpr const char* kAnnouncedFile = "announced.txt";

// The time stamp of a report's name ("crash-<seconds>.txt"), or -1 for any other file.
long long ReportTime(const std::string& name) {
    const std::string prefix = "crash-", suffix = ".txt";
    // The length test asks for at least one character between prefix and suffix, so "crash-.txt"
    // is refused.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    long long seconds = 0;
    for (size_t i = prefix.size(); i < name.size() - suffix.size(); ++i) {
        // Checking the size before multiplying keeps seconds near 10^13 at most, far from
        // overflow.
        if (name[i] < '0' || name[i] > '9' || seconds > 1'000'000'000'000LL) return -1;
        seconds = seconds * 10 + (name[i] - '0');
    }
    return seconds;
}
}  // namespace

void CrashReporter::ReviewReports(const std::string& reportDir) {
    FileSystem& files = FileSystem::GetInstance();
    std::vector<std::pair<long long, std::string>> reports;
    for (const std::string& name : files.ListDirectory(reportDir))
        if (long long time = ReportTime(name); time >= 0) reports.emplace_back(time, name);
    // Pairs compare by the numeric time first, so "crash-9.txt" comes before "crash-10.txt",
    // unlike in a sort by name.
    std::sort(reports.begin(), reports.end());  // oldest first
    // With 12 reports the two oldest go. The entry leaves the list even when its file could not be
    // removed, otherwise the loop would not end.
    while (reports.size() > kKeptReports) {
        const std::string path = reportDir + "/" + reports.front().second;
        if (files.Remove(path)) LogInfo("crash report removed (more than " + std::to_string(kKeptReports) + " kept): " + path);
        else LogWarning("crash report could not be removed: " + path);
        reports.erase(reports.begin());
    }

    const std::string announcedPath = reportDir + "/" + kAnnouncedFile;
    std::set<std::string> announced;
    if (auto text = files.ReadFile(announcedPath)) {
        std::istringstream lines(*text);
        for (std::string line; std::getline(lines, line);) announced.insert(line);
    }
    // Rebuilt from the reports still listed, so names of removed ones drop out of the record.
    std::string kept;
    bool anyNew = false;
    for (const auto& [time, name] : reports) {
        if (!announced.count(name)) {
            LogWarning("a crash report exists from an earlier run: " + reportDir + "/" + name);
            anyNew = true;
        }
        kept += name + "\n";
    }
    // With nothing new, every listed report is already in the announced set, so equal counts mean
    // equal sets and the write can be skipped.
    if ((anyNew || announced.size() != reports.size()) && !files.WriteFileAtomic(announcedPath, kept))
        LogWarning("crash reports: cannot record which were mentioned in " + announcedPath);
}

}  // namespace platform
