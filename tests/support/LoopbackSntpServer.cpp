// A network time server on 127.0.0.1 (UDP) for tests, replying from a script.
#include "support/LoopbackSntpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace almanest::test {
namespace {

// Runs a UDP time server on its own thread: the constructor binds the socket, makes an event
// descriptor and starts the thread, which polls both. Each datagram received is counted, parsed
// and, unless the script is silent, answered with a packet built from the script and the request.
// The destructor signals the event descriptor, joins the thread and only then closes both
// descriptors. The script stays unchanged while the thread runs and the request count is atomic,
// so no lock is needed.
sockaddr_in LoopbackAddress()
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// The zeroed address asks for port 0, so the kernel picks a free port and getsockname reads it
// back. The caller owns the returned descriptor.
int BoundUdpSocket(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = LoopbackAddress();
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        throw std::runtime_error("cannot bind a UDP port on 127.0.0.1");
    }
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

std::string ReplyTo(const SntpReplyScript& script, const SntpPacket& request)
{
    SntpPacket reply;
    reply.leapIndicator = script.leapIndicator;
    reply.version = script.version;
    reply.mode = script.mode;
    reply.stratum = script.stratum;
    // Adding 1 << 32 moves the 32.32 fixed-point timestamp by exactly one second, so the wrong
    // echo can never equal the request's.
    reply.originate = script.echoOriginate ? request.transmit : request.transmit + (1ULL << 32);
    reply.receive = NtpTimestampOf(script.serverTime);
    reply.transmit = script.zeroTransmit ? 0 : NtpTimestampOf(script.serverTime + script.holdTime);
    const auto bytes = SerializeSntpPacket(reply);
    return std::string(reinterpret_cast<const char*>(bytes.data()), std::min(script.length, bytes.size()));
}

} // namespace

std::chrono::system_clock::time_point PlausibleServerTime()
{
    return BuildTimeWindow().earliest + std::chrono::days(1);
}

int UnusedUdpPort()
{
    int port = 0;
    ::close(BoundUdpSocket(port));
    return port;
}

LoopbackSntpServer::LoopbackSntpServer(SntpReplyScript script) : script_(script)
{
    socket_ = BoundUdpSocket(port_);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    // The destructor does not run when the constructor throws, so the socket is closed by hand.
    if (wakeFd_ < 0) {
        ::close(socket_);
        throw std::runtime_error("cannot create an event descriptor");
    }
    // Started last, because the loop reads both descriptors at once.
    server_ = std::thread([this] { ServeLoop(); });
}

LoopbackSntpServer::~LoopbackSntpServer()
{
    const uint64_t one = 1;
    // The loop polls without a timeout, so without this write the join would wait forever.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof(one));
    server_.join();
    ::close(socket_);
    ::close(wakeFd_);
}

std::string LoopbackSntpServer::HostText() const
{
    return "127.0.0.1:" + std::to_string(port_);
}

void LoopbackSntpServer::ServeLoop()
{
    while (true) {
        pollfd watched[2] = {{socket_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        // The wake descriptor is checked before the socket, so requests still queued at shutdown
        // get no reply.
        if (::poll(watched, 2, -1) < 0 || (watched[1].revents & POLLIN) != 0) {
            return;
        }
        char buffer[512];
        sockaddr_in client{};
        socklen_t clientLength = sizeof(client);
        const ssize_t received = ::recvfrom(socket_, buffer, sizeof(buffer), 0,
                                            reinterpret_cast<sockaddr*>(&client), &clientLength);
        if (received < 0) {
            continue;
        }
        // Counted before parsing, so malformed and deliberately unanswered requests are included.
        ++requests_;
        const std::optional<SntpPacket> request =
            ParseSntpPacket(std::string_view(buffer, static_cast<std::size_t>(received)));
        if (!request || script_.silent) {
            continue;
        }
        const std::string reply = ReplyTo(script_, *request);
        ::sendto(socket_, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&client),
                 clientLength);
    }
}

} // namespace almanest::test
