#include "services/PlatformHelper.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

#include "platform/Log.h"
#include "services/InAppReviewFlow.h"
#include "services/ReviewManager.h"
#include "shell/Config.h"

extern char** environ;

namespace {
bool gBrowserEnabled = false;
std::vector<pid_t> gBrowsers;  // started browsers, reaped when they have ended

// Only a plain web address: http or https, no spaces or control characters.
bool IsWebAddress(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

void ReapBrowsers() {
    std::erase_if(gBrowsers, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}
}  // namespace

ReviewManager& PlatformHelper::GetReviewInstance() {
    static ReviewManager reviewManager(FailurePlan::Parse("REVIEW_REQUEST_FAILURE", Config::REVIEW_REQUEST_FAILURE),
                                       FailurePlan::Parse("REVIEW_LAUNCH_FAILURE", Config::REVIEW_LAUNCH_FAILURE));
    return reviewManager;
}

std::unique_ptr<InAppReviewFlow> PlatformHelper::InAppReviews() {
    auto flow = std::make_unique<InAppReviewFlow>(GetReviewInstance());
    flow->Start();
    return flow;
}

void PlatformHelper::SetBrowserEnabled(bool enabled) { gBrowserEnabled = enabled; }

bool PlatformHelper::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        platform::LogWarning("link refused, not an http(s) address: \"" + url + "\"");
        return false;
    }
    if (!gBrowserEnabled) {
        platform::LogInfo("link (no browser in this run, not opened): " + url);
        return true;
    }
    ReapBrowsers();
    // The address is one argument of xdg-open; no shell ever sees it.
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ); error != 0) {
        platform::LogWarning("link not opened, xdg-open could not start (error " + std::to_string(error) + "): " + url);
        return false;
    }
    gBrowsers.push_back(pid);
    platform::LogInfo("link opened: " + url);
    return true;
}
