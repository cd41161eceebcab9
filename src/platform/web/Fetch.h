#pragma once
// The browser's fetch behind HttpRequest/HttpResponse: what HttpClient and the server-time query
// of the web build share.
#include <functional>

#include "platform/HttpClient.h"

namespace platform::web {

// Starts request (http, https, or an address relative to the page); done runs once on the main
// thread unless the fetch is cancelled first. Returns a handle for CancelFetch.
void* StartFetch(const HttpRequest& request, std::function<void(HttpResponse&&)> done);
void CancelFetch(void* handle);

}  // namespace platform::web
