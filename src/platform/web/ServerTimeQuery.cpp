// The browser's query: a HEAD request through the page's fetch, answered on the main thread.
#include "platform/ServerTime.h"
#include "platform/web/Fetch.h"

namespace platform {

void QueryServerTime(const std::string& url, int timeoutMs, std::function<void(const ServerTimeResult&)> done) {
    HttpRequest request = ServerTimeRequest(url, timeoutMs);
    web::StartFetch(request, [done](HttpResponse&& response) { done(ServerTimeFromResponse(response)); });
}

}  // namespace platform
