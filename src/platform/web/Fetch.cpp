/*
 * Runs HTTP requests through Emscripten's fetch and hands each outcome to a callback as an
 * HttpResponse. StartFetch gathers the callback and the memory the request points at in a Pending,
 * whose address travels in the fetch's userData. Success and error both end in Finish, which
 * builds the response, takes the Pending back, closes the fetch and only then calls done.
 * CancelFetch frees the Pending without calling done.
 */
#include "platform/web/Fetch.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

namespace {

struct Pending {
    std::function<void(HttpResponse&&)> done;
    std::string body;                    // request body; fetch reads it while the request runs
    std::vector<std::string> headerTexts;
    std::vector<const char*> headers;    // name, value, ..., nullptr
};

std::string DateHeader(emscripten_fetch_t* fetch) {
    size_t length = emscripten_fetch_get_response_headers_length(fetch);
    std::string all(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, all.data(), all.size());
    all.resize(length);
    // Lines "name: value\r\n".
    std::string_view rest(all);
    while (!rest.empty()) {
        size_t end = std::min(rest.find('\n'), rest.size());
        if (auto date = HttpClient::DateHeaderValue(rest.substr(0, end))) return std::string(*date);
        // The min covers a last line without '\n', where end + 1 would pass the end of rest.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return {};
}

void Finish(emscripten_fetch_t* fetch, bool succeeded) {
    // No owner: the fetch is being closed (by CancelFetch, or below), and emscripten_fetch_close
    // reports a fetch still in flight as failed from inside the close. Closing it again here
    // would report it again, without end.
    auto* pending = static_cast<Pending*>(fetch->userData);
    if (!pending) return;
    HttpResponse response;
    response.status = fetch->status;
    // An answer such as 404 arrives through onerror with a non-zero status; it keeps its body and
    // date and is not a network error.
    if (succeeded || fetch->status != 0) {
        response.body.assign(fetch->data ? fetch->data : "", static_cast<size_t>(fetch->numBytes));
        response.date = DateHeader(fetch);
        if (response.HttpError()) response.errorText = "HTTP/" + std::to_string(fetch->status);
    } else {
        // Refused, unreachable, timed out or blocked: the browser says little more than that.
        response.networkError = true;
        response.errorText = fetch->statusText[0] ? std::string(fetch->statusText) : std::string("network error");
    }
    // The Pending must outlive the call of done, which is stored in it. The response is already
    // copied out, because closing frees the fetch's own data.
    std::unique_ptr<Pending> owned(pending);
    fetch->userData = nullptr;
    emscripten_fetch_close(fetch);
    owned->done(std::move(response));
}

void OnSuccess(emscripten_fetch_t* fetch) { Finish(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { Finish(fetch, false); }

}  // namespace

void* StartFetch(const HttpRequest& request, std::function<void(HttpResponse&&)> done) {
    auto pending = std::make_unique<Pending>();
    pending->done = std::move(done);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    // 15 seconds become 15000 ms; zero or less gives 0, which sets no limit.
    attr.timeoutMSecs = request.timeoutSeconds > 0 ? static_cast<unsigned long>(request.timeoutSeconds) * 1000 : 0;
    for (const auto& [name, value] : request.headers) {
        pending->headerTexts.push_back(name);
        pending->headerTexts.push_back(value);
    }
    // Pointers are taken only once all texts are in, since a growing vector moves its strings. Two
    // headers give four texts and five pointers.
    for (const std::string& text : pending->headerTexts) pending->headers.push_back(text.c_str());
    pending->headers.push_back(nullptr);
    attr.requestHeaders = pending->headers.data();
    if (request.method == "POST") {
        // Copied because the caller's request may be gone once StartFetch returns, as the local
        // one in QueryServerTime is.
        pending->body = request.body;
        attr.requestData = pending->body.data();
        attr.requestDataSize = pending->body.size();
    }
    attr.userData = pending.get();
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
    if (!fetch) {
        HttpResponse response;
        response.networkError = true;
        response.errorText = "cannot start a request for " + request.url;
        // Here done runs before StartFetch returns, so a callback cannot count on the caller
        // having the handle yet.
        pending->done(std::move(response));
        return nullptr;
    }
    pending.release();  // owned by the fetch until Finish
    return fetch;
}

// The handle is dead once done has run, so callers must drop it by then, as Deliver does.
void CancelFetch(void* handle) {
    if (!handle) return;
    auto* fetch = static_cast<emscripten_fetch_t*>(handle);
    delete static_cast<Pending*>(fetch->userData);
    fetch->userData = nullptr;
    emscripten_fetch_close(fetch);
}

}  // namespace platform::web
