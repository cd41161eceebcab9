#pragma once
// One file to fetch into a directory: an address (http(s) URL, or a packaged file's path, which
// is read the same way) and where it is saved (directory + "/" + the address's last segment).
#include <cstdint>
#include <functional>
#include <string>

class DownloadItem {
public:
    DownloadItem(std::string url, std::string path);
    virtual ~DownloadItem() = default;

    // Starts the fetch; callback runs after a successful save, finished whenever the fetch ends.
    virtual void Download(std::function<void()> callback, std::function<void()> finished) = 0;
    // Releases the request; a running one is dropped and reports nothing.
    virtual void Destory() = 0;

    std::string m_Url;
    std::string m_SavePath;
    std::string m_FileNameWithoutExt;
    std::string m_FileExt;
    std::string m_FileName;
    std::string m_SaveFilePath;
    int64_t m_FileLength = 0;
    int64_t m_CurrentLength = 0;
    bool m_StartDownload = false;
    bool m_WriteFailed = false;  // the file arrived but could not be stored
};

// The fetcher of bundle files: GET with a 30-second time-out, the whole body written over the
// file whatever the HTTP status (an error page then fails the caller's digest check).
class DownloadAssetBundle : public DownloadItem {
public:
    static constexpr long kTimeoutSeconds = 30;
    using DownloadItem::DownloadItem;
    ~DownloadAssetBundle() override { Destory(); }

    void Download(std::function<void()> callback, std::function<void()> finished) override;
    void Destory() override;

private:
    uint64_t mRequest = 0;
};
