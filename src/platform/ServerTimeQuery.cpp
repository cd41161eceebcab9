// The desktop's query: a HEAD request on a background thread of its own.
#include <system_error>
#include <thread>

#include "platform/HttpClient.h"
#include "platform/ServerTime.h"

namespace platform {

void QueryServerTime(const std::string& url, int timeoutMs, std::function<void(const ServerTimeResult&)> done) {
    HttpRequest request = ServerTimeRequest(url, timeoutMs);
    try {
        std::thread([request, done] { done(ServerTimeFromResponse(HttpClient::Perform(request))); }).detach();
    } catch (const std::system_error& error) {
        ServerTimeResult result;
        result.error = std::string("no thread for the query: ") + error.what();
        done(result);
    }
}

}  // namespace platform
