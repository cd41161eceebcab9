#pragma once
// The current UTC time read from a web server's Date response header (whole seconds), where the
// UDP of NTP cannot go (a browser page). The query never blocks its caller: done runs once, on a
// background thread on the desktop, on the main thread in a later frame in the browser.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct ServerTimeResult {
    bool ok = false;
    int64_t unixMs = 0;  // the server's time when ok
    std::string error;   // why not, for the log
};

void QueryServerTime(const std::string& url, int timeoutMs, std::function<void(const ServerTimeResult&)> done);

// The request both platforms send: a HEAD on url, its timeout rounded up to whole seconds.
struct HttpRequest ServerTimeRequest(const std::string& url, int timeoutMs);

// The result of one answer: its Date header, or why it cannot serve as the time.
ServerTimeResult ServerTimeFromResponse(const struct HttpResponse& response);

}  // namespace platform
