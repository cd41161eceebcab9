/*
 * Drives the engine's HTTP helper and the remote text reader against a real socket server that
 * runs in the same process. The server answers on its own thread, while each test issues requests
 * and then runs frames until its callbacks have been counted. What the helper really sent is read
 * back from the server, and what the caller received is read from the captured responses. A test
 * must create its server before building an address, because the port is known only once the
 * constructor has run.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "ContentTestSupport.h"
#include "content/EngineFileHelper.h"
#include "content/EngineWebHelper.h"

namespace {

using namespace content_test;

// A minimal HTTP/1.1 server on 127.0.0.1: one request per connection; "/missing" answers 404,
// everything else 200 with a body naming the method and path. Keeps the last request it read.
class LoopbackServer {
public:
    // The port is left at zero in the zeroed address, so the kernel picks a free one and parallel
    // test runs do not collide. The socket already listens when the constructor returns, so a
    // client may connect before the thread reaches accept.
    LoopbackServer() {
        mListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(mListen, 8);
        // Reads the chosen port back; it arrives in network byte order, hence the ntohs below.
        socklen_t length = sizeof address;
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        // Started last, in the body, when the socket is listening and the mutex and request string
        // that Serve uses are constructed.
        mThread = std::thread([this] { Serve(); });
    }
    // The order matters: the flag is set first, then shutting the listener down makes a blocked
    // accept fail on Linux, so Serve returns and the join can finish. Without the join, destroying
    // a joinable std::thread would terminate the process.
    ~LoopbackServer() {
        mStop = true;
        ::shutdown(mListen, SHUT_RDWR);
        ::close(mListen);
        mThread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }
    std::string LastRequest() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLastRequest;
    }

private:
    // Handles clients strictly one after another; a second connection waits in the listen backlog
    // until the first has been answered and closed.
    void Serve() {
        while (!mStop) {
            int client = ::accept(mListen, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[4096];
            // A request without a Content-Length keeps zero here and is complete as soon as its
            // header ends.
            size_t bodyStart = std::string::npos, contentLength = 0;
            while (true) {
                ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                // Zero means the peer closed and a negative value means an error; whatever was
                // read so far is still stored and answered.
                if (got <= 0) break;
                request.append(buffer, static_cast<size_t>(got));
                // The search covers all bytes so far, since the blank line may be split across two
                // reads.
                if (bodyStart == std::string::npos && (bodyStart = request.find("\r\n\r\n")) != std::string::npos) {
                    bodyStart += 4;
                    size_t at = request.find("Content-Length: ");
                    // 16 is the length of "Content-Length: ", and stoul stops at the carriage
                    // return. For the POST body below the value is 12, as each of the two Chinese
                    // characters takes three bytes.
                    if (at != std::string::npos && at < bodyStart) contentLength = std::stoul(request.substr(at + 16));
                }
                // Ends the read by length, because a client waiting for its answer keeps the
                // connection open and another recv would block.
                if (bodyStart != std::string::npos && request.size() >= bodyStart + contentLength) break;
            }
            {
                // Stored before the answer is sent, so a test whose callback has run finds its own
                // request here.
                std::lock_guard<std::mutex> lock(mMutex);
                mLastRequest = request;
            }
            std::string line = request.substr(0, request.find("\r\n"));
            // The surrounding spaces match the whole target of the request line, so "/missing2"
            // would not count.
            bool missing = line.find(" /missing ") != std::string::npos;
            // Cuts the protocol version off: "GET /a HTTP/1.1" becomes "GET /a".
            std::string body = missing ? "no such page" : "answer to " + line.substr(0, line.rfind(' '));
            std::string response = std::string(missing ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
                                   "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    int mListen = -1;
    int mPort = 0;
    // Atomic because the destructor writes it while the server thread reads it.
    std::atomic<bool> mStop{false};
    std::thread mThread;
    std::mutex mMutex;
    std::string mLastRequest;
};

TEST(EngineWebHelper, GetPostAndDownloadOverFrames) {
    LoopbackServer server;
    auto& web = EngineWebHelper::GetInstance();
    int calls = 0;
    platform::HttpResponse get, post, download, missing;
    // Both requests are pending together, so each callback fills its own response and only the
    // shared counter says when both are done.
    web.Get(server.Url("/a"), [&](const platform::HttpResponse& r) { ++calls, get = r; });
    web.Get(server.Url("/missing"), [&](const platform::HttpResponse& r) { ++calls, missing = r; });
    RunFrames([&] { return calls == 2; });
    ASSERT_EQ(calls, 2);
    EXPECT_TRUE(get.Ok());
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(get.body, "answer to GET /a");
    EXPECT_EQ(missing.status, 404);  // an HTTP error reaches the caller with the finished request
    EXPECT_EQ(missing.body, "no such page");

    // X-B is listed first on purpose: the order checked below cannot come from the order written
    // here.
    web.Post(server.Url("/post"), "{\"金币\":1}", {{"X-B", "2"}, {"X-A", "1"}}, [&](const platform::HttpResponse& r) { ++calls, post = r; });
    RunFrames([&] { return calls == 3; });
    EXPECT_EQ(post.body, "answer to POST /post");
    // The POST is the only request since both GETs finished, so the last one stored is certainly
    // this one.
    std::string request = server.LastRequest();
    EXPECT_NE(request.find("\r\n\r\n{\"金币\":1}"), std::string::npos);
    size_t a = request.find("X-A: 1"), b = request.find("X-B: 2");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_LT(a, b);  // headers go out in map order

    fs::path dir = MakeTempDir("web");
    std::string file = (dir / "page.txt").string();
    web.DownloadFile(server.Url("/file"), file, [&](const platform::HttpResponse& r) { ++calls, download = r; });
    RunFrames([&] { return calls == 4; });
    EXPECT_TRUE(download.Ok());
    EXPECT_EQ(ReadFile(file), "answer to GET /file");
    EXPECT_EQ(web.PendingCount(), 0u);
}

// The abort comes before any frame is run; the request must leave the pending count at once, and
// its callback must stay silent afterwards.
TEST(EngineWebHelper, AbortedRequestsNeverCallBack) {
    LoopbackServer server;
    auto& web = EngineWebHelper::GetInstance();
    bool called = false;
    auto id = web.Get(server.Url("/a"), [&](const platform::HttpResponse&) { called = true; });
    web.Abort(id);
    EXPECT_EQ(web.PendingCount(), 0u);
    // The condition never holds, so the frames run to their limit and give a late callback time to
    // show itself.
    RunFrames([] { return false; });
    EXPECT_FALSE(called);
}

TEST(EngineFileHelper, RemoteTextCallsBackOnceWithTheBodyOrEmpty) {
    LoopbackServer server;
    LogCapture log;
    std::vector<std::string> texts;
    EngineFileHelper::GetTextForRemote(server.Url("/v"), [&](const std::string& text) { texts.push_back(text); });
    EngineFileHelper::GetTextForRemote(server.Url("/missing"), [&](const std::string& text) { texts.push_back(text); });
    RunFrames([&] { return texts.size() == 2; });
    // Goes on after both texts arrived, so that a second callback for either request would push
    // the size past two.
    RunFrames([] { return false; });
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "answer to GET /v");
    EXPECT_EQ(texts[1], "");
    EXPECT_TRUE(log.Has(platform::LogLevel::Log, "url:" + server.Url("/missing")));
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "GetTextForRemote error: " + server.Url("/missing")));
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "HTTP/404"));
}

}  // namespace
