#pragma once
// HTTP(S) and file:// requests: libcurl on the desktop, the browser's fetch in the web build.
// Requests started with Start run without blocking and are advanced by Poll, which the owner
// calls once per frame on the main thread; Perform runs one request to its end in the calling
// thread (in the browser: file:// only, a page cannot wait for the network). TLS certificates and
// host names are always verified.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct HttpRequest {
    std::string url;
    std::string method = "GET";  // GET, HEAD or POST
    std::string body;            // POST body, sent as is
    std::vector<std::pair<std::string, std::string>> headers;
    long timeoutSeconds = 0;     // whole transfer; 0 means none
    std::string downloadPath;    // when set, the body is streamed into this file instead of memory
    bool allowFiles = false;     // file:// addresses too; otherwise only http and https
};

struct HttpResponse {
    bool networkError = false;   // no answer: refused, timed out, unreadable file, ...
    std::string errorText;       // what went wrong, for the log
    long status = 0;             // HTTP status; 0 for file:// and on network errors
    std::string body;
    std::string date;            // the Date header, when the server sent one
    bool HttpError() const { return status >= 400; }
    bool Ok() const { return !networkError && !HttpError(); }
};

class HttpClient {
public:
    using RequestId = uint64_t;

    static HttpClient& GetInstance();
    ~HttpClient();

    // Starts a request; its result comes out of Poll. Never 0.
    RequestId Start(const HttpRequest& request);
    // Advances every running request without waiting and appends those that ended.
    void Poll(std::vector<std::pair<RequestId, HttpResponse>>& finished);
    // Drops a running request; its result is never reported.
    void Abort(RequestId id);
    // No request in flight (a frame loop at rest may then sleep).
    bool Idle() const { return mTransfers.empty(); }
    bool IsRunning(RequestId id) const;

    // Runs one request to its end, blocking the caller (at most its time-out).
    static HttpResponse Perform(const HttpRequest& request);

    // "file://" + the path, with the characters an address cannot hold percent-encoded.
    static std::string FileUrl(const std::string& path);
    // The path of a file:// address (percent-decoding undone); none for other addresses.
    static std::optional<std::string> FilePath(const std::string& url);
    // The value of a "Date:" response header line (the name in any case, the value trimmed); none
    // for any other line.
    static std::optional<std::string_view> DateHeaderValue(std::string_view line);
    // Milliseconds since 1970 of an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT"); none when the
    // text is not one.
    static std::optional<int64_t> ParseHttpDate(std::string_view text);

    struct Transfer;

private:
    HttpClient();
    void* mMulti = nullptr;
    RequestId mNextId = 1;
    std::vector<std::unique_ptr<Transfer>> mTransfers;
};

}  // namespace platform
