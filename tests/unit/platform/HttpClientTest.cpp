#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/HttpClient.h"

namespace {

namespace fs = std::filesystem;

// Requests against the local file system; the HTTP paths run against a real server on loopback
// in the system tests of the version check.
TEST(HttpClient, ReadsFilesByAddressAndReportsMissingOnes) {
    fs::path dir = fs::temp_directory_path() / "tapmarch-http-test" / "带 空格";
    fs::create_directories(dir);
    std::ofstream(dir / "v.xml") << "<VersionInfo/>";
    std::string url = platform::HttpClient::FileUrl((dir / "v.xml").string());
    EXPECT_EQ(url.find(' '), std::string::npos);

    platform::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = 5;
    // Local files are read only when the request asks for them.
    EXPECT_TRUE(platform::HttpClient::Perform(request).networkError);
    request.allowFiles = true;
    platform::HttpResponse ok = platform::HttpClient::Perform(request);
    EXPECT_TRUE(ok.Ok()) << ok.errorText;
    EXPECT_EQ(ok.body, "<VersionInfo/>");

    request.url = platform::HttpClient::FileUrl((dir / "missing.xml").string());
    platform::HttpResponse missing = platform::HttpClient::Perform(request);
    EXPECT_TRUE(missing.networkError);
    EXPECT_FALSE(missing.errorText.empty());
}

TEST(HttpClient, StartedRequestsEndThroughPollAndAbortedOnesNever) {
    fs::path dir = fs::temp_directory_path() / "tapmarch-http-test";
    fs::create_directories(dir);
    std::ofstream(dir / "a.txt") << "A";
    auto& client = platform::HttpClient::GetInstance();
    platform::HttpRequest request;
    request.url = platform::HttpClient::FileUrl((dir / "a.txt").string());
    request.allowFiles = true;
    auto kept = client.Start(request);
    auto dropped = client.Start(request);
    client.Abort(dropped);
    std::vector<std::pair<platform::HttpClient::RequestId, platform::HttpResponse>> finished;
    for (int i = 0; i < 200 && finished.empty(); ++i) {
        client.Poll(finished);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first, kept);
    EXPECT_EQ(finished[0].second.body, "A");
    EXPECT_FALSE(client.IsRunning(kept));
}

TEST(HttpClient, RefusesProtocolsOtherThanHttpAndFiles) {
    platform::HttpRequest request;
    request.url = "ftp://127.0.0.1/x";
    request.timeoutSeconds = 2;
    EXPECT_TRUE(platform::HttpClient::Perform(request).networkError);
}

// Both builds read the world clock's Date header through the same line reader: the name in any
// case, the value trimmed of the line's spaces and end.
TEST(HttpClient, ReadsTheDateHeaderLineInAnyCase) {
    const struct {
        const char* line;
        std::optional<std::string_view> value;
    } cases[] = {
        {"Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n", "Sun, 06 Nov 1994 08:49:37 GMT"},
        {"date:\tSun, 06 Nov 1994 08:49:37 GMT  \r", "Sun, 06 Nov 1994 08:49:37 GMT"},
        {"DATE:x", "x"},
        {"Date:   \r\n", std::nullopt},
        {"Dated: x", std::nullopt},
        {"Content-Type: text/plain\r\n", std::nullopt},
        {"Date", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::HttpClient::DateHeaderValue(c.line), c.value) << c.line;
    EXPECT_EQ(platform::HttpClient::ParseHttpDate(*platform::HttpClient::DateHeaderValue(cases[0].line)), 784111777000);
}

}  // namespace
