/*
 * Fetches one file through the shared web helper and saves it under the last part of its address.
 * The constructor derives the names and the save path, Download sends the request, and the reply
 * is handled later in a lambda that updates this object. An mRequest of 0 means that no request is
 * under way, which Destory relies on.
 */
#include "content/DownloadAssetBundle.h"

#include "content/EngineWebHelper.h"
#include "content/FileTool.h"
#include "platform/Log.h"

// "a/b/intro.xml" saved to "out" gives the stem "intro", the extension ".xml" with its dot, and
// "out/intro.xml" as the file to write.
DownloadItem::DownloadItem(std::string url, std::string path) : m_Url(std::move(url)), m_SavePath(std::move(path)) {
    size_t slash = m_Url.rfind('/');
    m_FileName = slash == std::string::npos ? m_Url : m_Url.substr(slash + 1);
    size_t dot = m_FileName.rfind('.');
    m_FileNameWithoutExt = dot == std::string::npos ? m_FileName : m_FileName.substr(0, dot);
    m_FileExt = dot == std::string::npos ? std::string() : m_FileName.substr(dot);
    m_SaveFilePath = (!m_SavePath.empty() && m_SavePath.back() == '/' ? m_SavePath : m_SavePath + "/") + m_FileName;
}

void DownloadAssetBundle::Download(std::function<void()> callback, std::function<void()> finished) {
    platform::HttpRequest request;
    // Packaged files are addressed by their path and read through the same request.
    request.allowFiles = !m_Url.empty() && m_Url.front() == '/';
    request.url = request.allowFiles ? platform::HttpClient::FileUrl(m_Url) : m_Url;
    request.timeoutSeconds = kTimeoutSeconds;
    m_StartDownload = true;
    mRequest = EngineWebHelper::GetInstance().Send(
        request, [this, callback = std::move(callback), finished = std::move(finished)](const platform::HttpResponse& response) {
            // Cleared before the callbacks run, so a Destory called from within them returns at
            // once.
            mRequest = 0;
            m_StartDownload = false;
            if (response.networkError) {
                platform::LogError("Download Error" + response.errorText);
            } else {
                m_FileLength = m_CurrentLength = static_cast<int64_t>(response.body.size());
                m_WriteFailed = !FileTool::CreateFile(m_SaveFilePath, response.body);
                if (m_WriteFailed) platform::LogError("cannot write " + m_SaveFilePath);
                else if (callback) callback();
            }
            if (finished) finished();
        });
}

void DownloadAssetBundle::Destory() {
    if (mRequest == 0) return;
    // Drops the stored lambda, which holds this object's address and must not run once the object
    // is gone.
    EngineWebHelper::GetInstance().Abort(mRequest);
    mRequest = 0;
    m_StartDownload = false;
}
