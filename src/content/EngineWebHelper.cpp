/*
 * Runs web requests over frames and hands each reply to the callback stored under its request id.
 * Send starts the request and schedules Update, which collects finished replies, calls their
 * callbacks and takes itself off the schedule when nothing is left. While a journal is recording,
 * Update notes which ids finished in a frame; in a replay, TakeReplayed holds replies back in
 * mArrived until the journal names them.
 */
#include "content/EngineWebHelper.h"

#include <algorithm>

#include <chrono>
#include <thread>

#include "platform/InputJournal.h"
#include "platform/Log.h"
#include "shell/SchedulerManager.h"

namespace {
// How long a replay waits for a request to end at the frame the recording ended it.
constexpr auto kReplayWait = std::chrono::seconds(30);
}  // namespace

EngineWebHelper& EngineWebHelper::GetInstance() {
    static EngineWebHelper instance;
    return instance;
}

EngineWebHelper::RequestId EngineWebHelper::Get(const std::string& url, ResultCallback actionResult) {
    platform::HttpRequest request;
    request.url = url;
    return Send(request, std::move(actionResult));
}

EngineWebHelper::RequestId EngineWebHelper::DownloadFile(const std::string& url, const std::string& downloadFilePathAndName,
                                                         ResultCallback actionResult) {
    platform::HttpRequest request;
    request.url = url;
    request.downloadPath = downloadFilePathAndName;
    return Send(request, std::move(actionResult));
}

EngineWebHelper::RequestId EngineWebHelper::Post(const std::string& serverURL, const std::string& postData,
                                                 const std::map<std::string, std::string>& headers, ResultCallback actionResult) {
    platform::HttpRequest request;
    request.url = serverURL;
    request.method = "POST";
    request.body = postData;
    // The map is copied into the request's list in key order.
    request.headers.assign(headers.begin(), headers.end());
    return Send(request, std::move(actionResult));
}

EngineWebHelper::RequestId EngineWebHelper::Send(const platform::HttpRequest& request, ResultCallback actionResult) {
    RequestId id = platform::HttpClient::GetInstance().Start(request);
    mCallbacks.emplace(id, std::move(actionResult));
    auto step = Callback::Bind<&EngineWebHelper::Update>(this);
    auto& scheduler = SchedulerManager::GetInstance();
    // Update removes itself when idle, so each new request has to make sure it is scheduled, but
    // only once.
    if (!scheduler.IsScheduled(step)) scheduler.Scheduler(step, 0.0f, -1);
    return id;
}

void EngineWebHelper::Abort(RequestId id) {
    // An id that is unknown or already answered ends here. With its callback gone, a reply that
    // was already collected is skipped by Update.
    if (mCallbacks.erase(id) == 0) return;
    platform::HttpClient::GetInstance().Abort(id);
}

void EngineWebHelper::TakeReplayed(std::vector<std::pair<RequestId, platform::HttpResponse>>& finished) {
    platform::HttpClient::GetInstance().Poll(mArrived);
    std::optional<nlohmann::json> due = platform::InputJournal::GetInstance().NetworkResult("http");
    // Nothing is due in this frame; replies that came early stay in mArrived.
    if (!due || !due->is_array()) return;
    // One deadline covers all ids of the frame. Once it has passed, replies already here are still
    // delivered, but no more waiting is done.
    const auto deadline = std::chrono::steady_clock::now() + kReplayWait;
    for (const nlohmann::json& value : *due) {
        RequestId id = value.is_number_unsigned() ? value.get<RequestId>() : 0;
        auto arrived = [&] { return std::find_if(mArrived.begin(), mArrived.end(), [&](const auto& entry) { return entry.first == id; }); };
        while (arrived() == mArrived.end() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            platform::HttpClient::GetInstance().Poll(mArrived);
        }
        auto it = arrived();
        if (it == mArrived.end()) {
            platform::LogError("the replay waited in vain for web request " + std::to_string(id));
            continue;
        }
        // Replies are delivered in the recorded order: for recorded ids 3, 2 a reply to 2 that
        // came first waits in mArrived until 3 has been taken.
        finished.push_back(std::move(*it));
        mArrived.erase(it);
    }
}

void EngineWebHelper::Update() {
    // Borrows the member's storage for this call and gives it back below, so the buffer can be
    // reused from frame to frame.
    std::vector<std::pair<RequestId, platform::HttpResponse>> finished = std::move(mFinished);
    finished.clear();
    platform::InputJournal& journal = platform::InputJournal::GetInstance();
    if (journal.Replaying()) {
        TakeReplayed(finished);
    } else {
        platform::HttpClient::GetInstance().Poll(finished);
        if (journal.Recording() && !finished.empty()) {
            nlohmann::json ids = nlohmann::json::array();
            // The replay looks replies up by these ids, so a request must get the same id in both
            // runs.
            for (const auto& entry : finished) ids.push_back(entry.first);
            journal.RecordNetworkResult("http", ids);
        }
    }
    for (auto& [id, response] : finished) {
        auto it = mCallbacks.find(id);
        if (it == mCallbacks.end()) continue;
        // Moved out and erased before the call, so the running function does not live in a map
        // that the callback may change.
        ResultCallback callback = std::move(it->second);
        mCallbacks.erase(it);
        // A callback may start the next request or abort others; both only touch mCallbacks.
        if (callback) callback(response);
    }
    finished.clear();
    mFinished = std::move(finished);
    // Replies held for a later frame of a replay keep the step scheduled even when no callback is
    // waiting.
    if (mCallbacks.empty() && mArrived.empty()) SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&EngineWebHelper::Update>(this));
}
