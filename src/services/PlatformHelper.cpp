/*
 * Hands out one shared review client and passes checked web addresses to the system browser.
 * OpenURL tests the address before it looks at the browser switch, so a bad address is refused in
 * runs without a browser too.
 */
#include "services/PlatformHelper.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/SystemBrowser.h"
#include "services/InAppReviewFlow.h"
#include "services/ReviewManager.h"
#include "shell/Config.h"

namespace {
bool gBrowserEnabled = false;

// Only a plain web address: http or https, no spaces or control characters.
bool IsWebAddress(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, count as
    // below the space and be refused.
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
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
        // Counts as success, so callers behave the same with the browser switched off.
        return true;
    }
    std::string error;
    if (!platform::OpenInSystemBrowser(url, error)) {
        platform::LogWarning("link not opened, " + error + ": " + url);
        return false;
    }
    platform::LogInfo("link opened: " + url);
    return true;
}
