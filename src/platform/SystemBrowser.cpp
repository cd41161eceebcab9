/*
 * Starts xdg-open as a child process and keeps its pid, so that a later call can reap it without
 * waiting for it.
 */
#include "platform/SystemBrowser.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

extern char** environ;

namespace platform {

namespace {
std::vector<pid_t> gBrowsers;  // started browsers, reaped when they have ended

void ReapBrowsers() {
    // waitpid gives 0 while the child runs; its pid (ended) or -1 (no such child) drops it from
    // the list.
    std::erase_if(gBrowsers, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}
}  // namespace

bool OpenInSystemBrowser(const std::string& url, std::string& error) {
    ReapBrowsers();
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error code itself, so errno is not consulted.
    if (int code = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ); code != 0) {
        error = "xdg-open could not start (error " + std::to_string(code) + ")";
        return false;
    }
    gBrowsers.push_back(pid);
    return true;
}

}  // namespace platform
