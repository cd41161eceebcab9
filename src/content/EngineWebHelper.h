#pragma once
// Web requests of the game, run over frames: each request is started at once and advanced by a
// per-frame timer on the scheduler; its callback gets the finished request (status, error, body)
// exactly once, on the main thread. The timer runs only while a request is in flight.
//
// Offered: Get, DownloadFile, Post with a raw body and headers, and Send for a request with a
// time-out. Not offered, since nothing in the game asks for them: texture, asset-bundle and
// audio-clip downloads, multipart form posts and uploads by PUT.
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/HttpClient.h"

class EngineWebHelper {
public:
    using RequestId = platform::HttpClient::RequestId;
    using ResultCallback = std::function<void(const platform::HttpResponse&)>;

    static EngineWebHelper& GetInstance();

    RequestId Get(const std::string& url, ResultCallback actionResult);
    // Streams the body into the file downloadFilePathAndName.
    RequestId DownloadFile(const std::string& url, const std::string& downloadFilePathAndName, ResultCallback actionResult);
    // postData is sent as the raw body; headers are set in map order.
    RequestId Post(const std::string& serverURL, const std::string& postData,
                   const std::map<std::string, std::string>& headers, ResultCallback actionResult);
    RequestId Send(const platform::HttpRequest& request, ResultCallback actionResult);

    // Drops a request; its callback is never called.
    void Abort(RequestId id);
    size_t PendingCount() const { return mCallbacks.size(); }

    // The per-frame step: delivers the results of requests that ended. Under record and replay
    // the frame at which each request ends is an input: recorded as the ids ended in the frame,
    // and in a replay each result waits for (or is waited for until) the frame it ended at then.
    void Update();

private:
    EngineWebHelper() = default;
    // The finished requests to deliver this frame, as the recording has them (replay).
    void TakeReplayed(std::vector<std::pair<RequestId, platform::HttpResponse>>& finished);
    std::vector<std::pair<RequestId, platform::HttpResponse>> mArrived;  // replay: ended, not yet due
    std::unordered_map<RequestId, ResultCallback> mCallbacks;
    std::vector<std::pair<RequestId, platform::HttpResponse>> mFinished;
};
