// A network time server on 127.0.0.1 (UDP) for tests: answers every request with a reply built from a script
// (its time, fields, and deliberate faults such as a wrong mode or a missing echo of the request's time),
// or stays silent. It records how many requests came in.
#pragma once

#include "foundation/net/SntpClient.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace almanest::test {

struct SntpReplyScript {
    std::chrono::system_clock::time_point serverTime; // put into the receive and transmit fields
    std::chrono::milliseconds holdTime{0};            // transmit minus receive
    int leapIndicator = 0;
    int version = 4;
    int mode = 4;
    int stratum = 2;
    bool echoOriginate = true;            // false: the originate field holds something else
    bool zeroTransmit = false;            // the transmit field is 0
    std::size_t length = kSntpPacketSize; // fewer bytes send a truncated packet
    bool silent = false;                  // no reply at all
};

class LoopbackSntpServer {
public:
    // Binds 127.0.0.1 at a free UDP port. Throws std::runtime_error when it cannot.
    explicit LoopbackSntpServer(SntpReplyScript script);
    ~LoopbackSntpServer();
    LoopbackSntpServer(const LoopbackSntpServer&) = delete;
    LoopbackSntpServer& operator=(const LoopbackSntpServer&) = delete;

    int port() const { return port_; }
    // "127.0.0.1:<port>".
    std::string HostText() const;
    int RequestCount() const { return requests_; }

private:
    void ServeLoop();

    SntpReplyScript script_;
    int socket_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::thread server_;
};

// A time the client takes from a server: midnight UTC of the day after the program's build day (the client
// refuses times before the build).
std::chrono::system_clock::time_point PlausibleServerTime();

// A loopback UDP port on which nothing listens (at the moment of the call).
int UnusedUdpPort();

} // namespace almanest::test
