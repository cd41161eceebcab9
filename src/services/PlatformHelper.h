#pragma once
// The platform's helpers the settings dialog uses: the store's in-app review flow and opening a
// web page in the system browser.
#include <memory>
#include <string>

class InAppReviewFlow;
class ReviewManager;

class PlatformHelper {
public:
    // The review service's client, created on first use.
    static ReviewManager& GetReviewInstance();

    // Starts the review flow (ask the store for a flow, launch it, log how it ended). The flow
    // runs frame by frame while the returned object lives; dropping it ends the flow silently.
    [[nodiscard]] static std::unique_ptr<InAppReviewFlow> InAppReviews();

    // Opens an http(s) address with the desktop's browser (xdg-open, given the address as one
    // argument, never through a shell). Without a window the address is only logged. False when
    // the address is refused or the browser could not be started.
    static bool OpenURL(const std::string& url);
    // Whether OpenURL starts the browser; off in headless and automated runs.
    static void SetBrowserEnabled(bool enabled);
};
