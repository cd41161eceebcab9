/*
 * Runs requests over libcurl, either to the end in the calling thread or side by side on one multi
 * handle. Both ways build a Transfer in Prepare, let the callbacks fill its response or file, and
 * settle the outcome in Complete. A request queued by Start moves only when Poll is called, and
 * Poll hands over the ended ones and forgets them. In the queue a null easy handle means ended,
 * which is why a failed start clears its handle too.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>

namespace platform {

// Lives behind a unique_ptr because curl keeps raw pointers to it, to its body and to errorBuffer;
// its address must not change while the queue grows.
struct HttpClient::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;            // request body; curl reads it while the transfer runs
    HttpResponse response;
    FILE* file = nullptr;
    std::string filePath;
    bool fileOpened = false;
    bool fileFailed = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first, since it still refers to the header list and its callbacks write
    // to the file.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
        if (file) std::fclose(file);
    }
};

namespace {
void GlobalInit() {
    // The initialiser of a local static runs once, even when several threads arrive together, so a
    // Perform on another thread may come first.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

// Curl may deliver the body in many pieces, hence the append. Returning a number other than the
// size given would abort the transfer.
size_t WriteToMemory(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpClient::Transfer*>(user);
    transfer->response.body.append(data, size * count);
    return size * count;
}

// Keeps the Date header: the world clock can be read from it where NTP cannot go.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    // The line belongs to curl and is gone after the callback, so the value is copied. A later
    // Date line replaces an earlier one.
    if (auto date = HttpClient::DateHeaderValue(std::string_view(data, size * count)))
        static_cast<HttpClient::Transfer*>(user)->response.date = std::string(*date);
    return size * count;
}

// Returning 0 for a non-empty piece makes curl end the transfer with a write error; fileFailed
// lets Complete name the file instead.
size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpClient::Transfer*>(user);
    if (!transfer->file) {
        // Opened on the first byte, so a request that never answers leaves no empty file.
        transfer->file = std::fopen(transfer->filePath.c_str(), "wb");
        transfer->fileOpened = true;
        if (!transfer->file) {
            transfer->fileFailed = true;
            return 0;
        }
    }
    if (std::fwrite(data, size, count, transfer->file) != count) {
        transfer->fileFailed = true;
        return 0;
    }
    return size * count;
}

// The result is never null, but its easy handle is when curl cannot make one; callers must check
// that before using it.
std::unique_ptr<HttpClient::Transfer> Prepare(const HttpRequest& request) {
    GlobalInit();
    auto transfer = std::make_unique<HttpClient::Transfer>();
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    if (!easy) return transfer;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Addresses from downloaded data reach only web servers; local files only when asked for.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, request.allowFiles ? "http,https,file" : "http,https");
    // Keeps curl from using signals for its time-outs, which would be trouble with Perform on
    // other threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    if (request.timeoutSeconds > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, request.timeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    if (request.method == "HEAD") curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    if (request.method == "POST") {
        // Curl does not copy POSTFIELDS, and the caller's request may be gone by the time Poll
        // sends it. The explicit size lets the body hold zero bytes.
        transfer->body = request.body;
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    }
    for (const auto& [name, value] : request.headers)
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (request.downloadPath.empty()) {
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteToMemory);
    } else {
        transfer->filePath = request.downloadPath;
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteToFile);
    }
    return transfer;
}

// Must run while the easy handle still exists, because the status is read from it.
void Complete(HttpClient::Transfer& transfer, CURLcode code) {
    HttpResponse& response = transfer.response;
    if (transfer.file) {
        // Closing flushes buffered bytes, so a full disk may show only here.
        if (std::fclose(transfer.file) != 0) transfer.fileFailed = true;
        transfer.file = nullptr;
    }
    if (code == CURLE_OK && !transfer.filePath.empty() && !transfer.fileOpened) {
        // An empty body still makes an (empty) file.
        FILE* empty = std::fopen(transfer.filePath.c_str(), "wb");
        if (empty) std::fclose(empty);
        else transfer.fileFailed = true;
    }
    // A file failure is tested first: curl's own text would speak only of a failed write, without
    // the path.
    if (code != CURLE_OK || transfer.fileFailed) {
        response.networkError = true;
        response.errorText = transfer.fileFailed ? "cannot write " + transfer.filePath
                             : transfer.errorBuffer[0] ? std::string(transfer.errorBuffer)
                                                       : std::string(curl_easy_strerror(code));
    }
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    // An HTTP error is still an answer: a 404 leaves networkError false, keeps the body and sets
    // the text to "HTTP/404".
    if (!response.networkError && response.HttpError()) response.errorText = "HTTP/" + std::to_string(status);
}
}  // namespace

HttpClient& HttpClient::GetInstance() {
    static HttpClient instance;
    return instance;
}

HttpClient::HttpClient() {
    GlobalInit();
    mMulti = curl_multi_init();
}

HttpClient::~HttpClient() {
    auto* multi = static_cast<CURLM*>(mMulti);
    // Handles leave the multi handle before they are freed, and the multi handle itself goes last.
    for (auto& transfer : mTransfers) curl_multi_remove_handle(multi, transfer->easy);
    mTransfers.clear();
    if (multi) curl_multi_cleanup(multi);
}

HttpClient::RequestId HttpClient::Start(const HttpRequest& request) {
    std::unique_ptr<Transfer> transfer = Prepare(request);
    transfer->id = mNextId++;
    RequestId id = transfer->id;
    if (!transfer->easy || curl_multi_add_handle(static_cast<CURLM*>(mMulti), transfer->easy) != CURLM_OK) {
        // Reported by the next Poll like any other failed request.
        transfer->response.networkError = true;
        transfer->response.errorText = "cannot start a request for " + request.url;
        // With no easy handle the next Poll takes this transfer for an ended one. Until then
        // IsRunning is true for its id.
        if (transfer->easy) {
            curl_easy_cleanup(transfer->easy);
            transfer->easy = nullptr;
        }
    }
    mTransfers.push_back(std::move(transfer));
    return id;
}

void HttpClient::Poll(std::vector<std::pair<RequestId, HttpResponse>>& finished) {
    if (mTransfers.empty()) return;
    auto* multi = static_cast<CURLM*>(mMulti);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        for (auto& transfer : mTransfers) {
            if (transfer->easy != message->easy_handle) continue;
            // The order matters: Complete reads the handle, removal detaches it, and only then may
            // it be freed. The message does not survive the removal, so its result is used before.
            Complete(*transfer, message->data.result);
            curl_multi_remove_handle(multi, transfer->easy);
            curl_easy_cleanup(transfer->easy);
            transfer->easy = nullptr;
            break;
        }
    }
    // Ended transfers (and those that never started) have no easy handle any more.
    for (auto& transfer : mTransfers)
        if (!transfer->easy) finished.emplace_back(transfer->id, std::move(transfer->response));
    // Erased only after the responses were moved out above; this also frees the header lists.
    std::erase_if(mTransfers, [](const std::unique_ptr<Transfer>& t) { return !t->easy; });
}

// An id that is unknown or already reported is ignored. A download dropped midway leaves on disk
// what was written so far.
void HttpClient::Abort(RequestId id) {
    auto it = std::find_if(mTransfers.begin(), mTransfers.end(), [id](const auto& t) { return t->id == id; });
    if (it == mTransfers.end()) return;
    if ((*it)->easy) curl_multi_remove_handle(static_cast<CURLM*>(mMulti), (*it)->easy);
    mTransfers.erase(it);
}

bool HttpClient::IsRunning(RequestId id) const {
    return std::any_of(mTransfers.begin(), mTransfers.end(), [id](const auto& t) { return t->id == id; });
}

// Uses neither the multi handle nor the queue, so Poll never sees this request and its result
// comes back only here.
HttpResponse HttpClient::Perform(const HttpRequest& request) {
    std::unique_ptr<Transfer> transfer = Prepare(request);
    if (!transfer->easy) {
        HttpResponse response;
        response.networkError = true;
        response.errorText = "cannot start a request for " + request.url;
        return response;
    }
    CURLcode code = curl_easy_perform(transfer->easy);
    Complete(*transfer, code);
    return std::move(transfer->response);
}

}  // namespace platform
