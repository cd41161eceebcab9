// HttpClient on the browser's fetch. A file:// address reads the page's memory file system; a
// packaged file that is not preloaded there (the asset bundles, kept out of the first download)
// is fetched from the page's own server at the same path, the package's folder being served
// beside the page.
#include "platform/HttpClient.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <emscripten.h>

#include "platform/FileSystem.h"
#include "platform/web/Fetch.h"

namespace platform {

struct HttpClient::Transfer {
    RequestId id = 0;
    void* fetch = nullptr;
    bool done = false;
    std::string downloadPath;
    HttpResponse response;
};

namespace {

HttpResponse Refused(const std::string& text) {
    HttpResponse response;
    response.networkError = true;
    response.errorText = text;
    return response;
}

// A packaged file the page fetched ahead of the game (the bundles of a first start, web/pre.js).
std::optional<std::string> TakePrefetched(const std::string& path) {
    int size = EM_ASM_INT({
        var bytes = Module.tapmarchPrefetched && Module.tapmarchPrefetched[UTF8ToString($0)];
        return bytes ? bytes.length : -1;
    }, path.c_str());
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    EM_ASM({
        var path = UTF8ToString($0);
        HEAPU8.set(Module.tapmarchPrefetched[path], $1);
        delete Module.tapmarchPrefetched[path];
    }, path.c_str(), bytes.data());
    return bytes;
}

// The answer to a file:// request that the memory file system or the page's prefetch can give.
std::optional<HttpResponse> LocalAnswer(const HttpRequest& request) {
    std::optional<std::string> path = HttpClient::FilePath(request.url);
    if (!path) return std::nullopt;
    if (!request.allowFiles) return Refused("file addresses are not allowed here: " + request.url);
    std::optional<std::string> bytes = FileSystem::GetInstance().ReadFile(*path);
    if (!bytes) bytes = TakePrefetched(*path);
    if (!bytes) return std::nullopt;
    HttpResponse response;
    response.body = std::move(*bytes);
    return response;
}

void Deliver(HttpClient::Transfer& transfer, HttpResponse&& response) {
    transfer.fetch = nullptr;
    transfer.done = true;
    transfer.response = std::move(response);
    if (transfer.response.networkError || transfer.downloadPath.empty()) return;
    std::ofstream out(transfer.downloadPath, std::ios::binary | std::ios::trunc);
    out.write(transfer.response.body.data(), static_cast<std::streamsize>(transfer.response.body.size()));
    out.close();
    if (!out) transfer.response = Refused("cannot write " + transfer.downloadPath);
    else transfer.response.body.clear();
}

}  // namespace

HttpClient& HttpClient::GetInstance() {
    static HttpClient instance;
    return instance;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    for (auto& transfer : mTransfers) web::CancelFetch(transfer->fetch);
}

HttpClient::RequestId HttpClient::Start(const HttpRequest& request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = mNextId++;
    transfer->downloadPath = request.downloadPath;
    Transfer* raw = transfer.get();
    mTransfers.push_back(std::move(transfer));
    if (std::optional<HttpResponse> local = LocalAnswer(request)) {
        Deliver(*raw, std::move(*local));  // reported by the next Poll, as on the desktop
        return raw->id;
    }
    HttpRequest remote = request;
    if (std::optional<std::string> path = FilePath(request.url)) {
        // Not preloaded: the same path on the page's server. A missing file stays a read error.
        remote.url = path->substr(path->find_first_not_of('/'));
    }
    const bool packagedFile = remote.url != request.url;
    raw->fetch = web::StartFetch(remote, [raw, packagedFile, url = request.url](HttpResponse&& response) {
        if (packagedFile && response.HttpError()) response = Refused("cannot read " + url + " (HTTP/" + std::to_string(response.status) + ")");
        if (packagedFile) response.status = 0;
        Deliver(*raw, std::move(response));
    });
    return raw->id;
}

void HttpClient::Poll(std::vector<std::pair<RequestId, HttpResponse>>& finished) {
    for (auto& transfer : mTransfers)
        if (transfer->done) finished.emplace_back(transfer->id, std::move(transfer->response));
    std::erase_if(mTransfers, [](const std::unique_ptr<Transfer>& t) { return t->done; });
}

void HttpClient::Abort(RequestId id) {
    auto it = std::find_if(mTransfers.begin(), mTransfers.end(), [id](const auto& t) { return t->id == id; });
    if (it == mTransfers.end()) return;
    web::CancelFetch((*it)->fetch);
    mTransfers.erase(it);
}

bool HttpClient::IsRunning(RequestId id) const {
    return std::any_of(mTransfers.begin(), mTransfers.end(), [id](const auto& t) { return t->id == id; });
}

HttpResponse HttpClient::Perform(const HttpRequest& request) {
    if (std::optional<HttpResponse> local = LocalAnswer(request)) return std::move(*local);
    // A page cannot wait for the network without freezing; the game asks only for local files so.
    if (FilePath(request.url)) return Refused("cannot read " + request.url);
    return Refused("a blocking request is not available in the browser: " + request.url);
}

}  // namespace platform
