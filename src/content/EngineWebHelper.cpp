#include "content/EngineWebHelper.h"

#include "shell/SchedulerManager.h"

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
    request.headers.assign(headers.begin(), headers.end());
    return Send(request, std::move(actionResult));
}

EngineWebHelper::RequestId EngineWebHelper::Send(const platform::HttpRequest& request, ResultCallback actionResult) {
    RequestId id = platform::HttpClient::GetInstance().Start(request);
    mCallbacks.emplace(id, std::move(actionResult));
    auto step = Callback::Bind<&EngineWebHelper::Update>(this);
    auto& scheduler = SchedulerManager::GetInstance();
    if (!scheduler.IsScheduled(step)) scheduler.Scheduler(step, 0.0f, -1);
    return id;
}

void EngineWebHelper::Abort(RequestId id) {
    if (mCallbacks.erase(id) == 0) return;
    platform::HttpClient::GetInstance().Abort(id);
}

void EngineWebHelper::Update() {
    std::vector<std::pair<RequestId, platform::HttpResponse>> finished = std::move(mFinished);
    finished.clear();
    platform::HttpClient::GetInstance().Poll(finished);
    for (auto& [id, response] : finished) {
        auto it = mCallbacks.find(id);
        if (it == mCallbacks.end()) continue;
        ResultCallback callback = std::move(it->second);
        mCallbacks.erase(it);
        // A callback may start the next request or abort others; both only touch mCallbacks.
        if (callback) callback(response);
    }
    finished.clear();
    mFinished = std::move(finished);
    if (mCallbacks.empty()) SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&EngineWebHelper::Update>(this));
}
