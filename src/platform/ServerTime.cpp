/*
 * Builds the time query's request and turns its answer into a result; neither function sends
 * anything itself.
 */
#include "platform/ServerTime.h"

#include "platform/HttpClient.h"

namespace platform {

HttpRequest ServerTimeRequest(const std::string& url, int timeoutMs) {
    HttpRequest request;
    request.url = url;
    request.method = "HEAD";
    // Rounds up: 1500 ms gives 2499 / 1000 = 2 s, and 1 ms gives 1 s rather than 0.
    request.timeoutSeconds = (timeoutMs + 999) / 1000;
    return request;
}

ServerTimeResult ServerTimeFromResponse(const HttpResponse& response) {
    ServerTimeResult result;
    if (response.networkError) {
        result.error = response.errorText;
    } else if (response.date.empty()) {
        // The status is only reported, not judged: an error page with a Date header still gives
        // the time.
        result.error = "no Date header (HTTP " + std::to_string(response.status) + ")";
    } else if (auto stamp = HttpClient::ParseHttpDate(response.date)) {
        result.ok = true;
        result.unixMs = *stamp;
    } else {
        result.error = "unreadable Date header \"" + response.date + "\"";
    }
    return result;
}

}  // namespace platform
