#include "platform/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>

namespace platform {

namespace {
// Everything the handler needs is prepared at attach time: a signal handler may not allocate.
char gReportDir[1024];
char gHeader[2048];

void WriteText(int fd, const char* text) {
    size_t length = std::strlen(text);
    while (length > 0) {
        ssize_t written = ::write(fd, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void AppendNumber(char* out, size_t capacity, long value) {
    char digits[24];
    int count = 0;
    unsigned long v = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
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
    std::strncat(path, gReportDir, sizeof path - 1);
    std::strncat(path, "/crash-", sizeof path - std::strlen(path) - 1);
    AppendNumber(path, sizeof path, static_cast<long>(std::time(nullptr)));
    std::strncat(path, ".txt", sizeof path - std::strlen(path) - 1);
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        char line[64] = "signal ";
        AppendNumber(line, sizeof line, signalNumber);
        std::strncat(line, "\nstack:\n", sizeof line - std::strlen(line) - 1);
        WriteText(fd, gHeader);
        WriteText(fd, line);
        void* frames[64];
        int depth = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, depth, fd);
        ::close(fd);
    }
    WriteText(STDERR_FILENO, "tapmarch: fatal signal, crash report written\n");
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

// Signal handlers that also run on a stack overflow, which leaves no stack for them: they get a
// stack of their own (the alternate signal stack of the main thread, where the game runs).
void InstallHandlers() {
    static char alternateStack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_handler = OnFatalSignal;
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
    std::error_code ec;
    std::filesystem::create_directories(reportDir, ec);
    gReportDir[0] = '\0';
    std::strncat(gReportDir, reportDir.c_str(), sizeof gReportDir - 1);
    std::string header = "project: " + endpoint + "\nrelease: " + release + "\n";
    gHeader[0] = '\0';
    std::strncat(gHeader, header.c_str(), sizeof gHeader - 1);
    void* warmUp[1];
    ::backtrace(warmUp, 1);  // loads the unwinder now, not inside the handler
    InstallHandlers();
}

}  // namespace platform
