/*
 * Performs one blocking UDP exchange with a fresh socket per call, so calls share no state. Each
 * failing step returns early through Failure, and the guard closes the socket on every path after
 * its creation.
 */
#include "platform/UdpClient.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
class SocketGuard {
public:
    explicit SocketGuard(int fd) : mFd(fd) {}
    ~SocketGuard() { if (mFd >= 0) ::close(mFd); }
    int get() const { return mFd; }
private:
    int mFd;
};

UdpExchangeResult Failure(std::string error) {
    UdpExchangeResult result;
    result.error = std::move(error);
    return result;
}
}  // namespace

UdpExchangeResult UdpExchange(const std::string& host, uint16_t port, const std::vector<uint8_t>& request,
                              size_t replyCapacity, int timeoutMs) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0 || !found) return Failure("cannot resolve " + host + ": " + ::gai_strerror(rc));
    sockaddr_in address{};
    // The AF_INET hint makes each result a sockaddr_in; the first is copied out because
    // freeaddrinfo releases the list.
    std::memcpy(&address, found->ai_addr, sizeof address);
    ::freeaddrinfo(found);
    address.sin_port = htons(port);

    SocketGuard sock(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (sock.get() < 0) return Failure(std::string("socket: ") + std::strerror(errno));
    // Split into seconds and microseconds: 1500 ms gives 1 s and 500,000 us.
    timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(sock.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // On a UDP socket this sends nothing: it fixes the peer, so that send needs no address and
    // recv takes datagrams from that address and port only.
    if (::connect(sock.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return Failure(std::string("connect: ") + std::strerror(errno));
    if (::send(sock.get(), request.data(), request.size(), 0) < 0)
        return Failure(std::string("send: ") + std::strerror(errno));

    UdpExchangeResult result;
    result.reply.resize(replyCapacity);
    // A datagram longer than the buffer is cut to replyCapacity, and its rest is lost.
    ssize_t received = ::recv(sock.get(), result.reply.data(), result.reply.size(), 0);
    if (received < 0) {
        // An expired SO_RCVTIMEO shows up as one of these two codes.
        bool timedOut = errno == EAGAIN || errno == EWOULDBLOCK;
        return Failure(timedOut ? "receive timed out" : std::string("receive: ") + std::strerror(errno));
    }
    // An empty datagram is a valid reply: ok with no bytes.
    result.reply.resize(static_cast<size_t>(received));
    result.ok = true;
    return result;
}

}  // namespace platform
