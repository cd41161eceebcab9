#pragma once
// One request/reply exchange over UDP/IPv4: resolve, connect, send, wait for one datagram.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct UdpExchangeResult {
    bool ok = false;
    std::vector<uint8_t> reply;  // the datagram received, at most the requested capacity
    std::string error;           // why it failed, for the log
};

// Sends request to host:port (the first IPv4 address of host) and waits at most timeoutMs for
// one datagram of up to replyCapacity bytes.
UdpExchangeResult UdpExchange(const std::string& host, uint16_t port, const std::vector<uint8_t>& request,
                              size_t replyCapacity, int timeoutMs);

}  // namespace platform
