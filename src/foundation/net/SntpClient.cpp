// The SNTP packet layout, the checks of a reply and one UDP exchange with the server.
#include "foundation/net/SntpClient.h"

#include "AlmanestVersion.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace almanest {
namespace {

using namespace std::chrono;

// Seconds from 1900-01-01 to 1970-01-01.
constexpr std::int64_t kNtpToUnixSeconds = 2208988800LL;
// NTP counts seconds in 32 bits, so the count starts again at zero after this many, about 136
// years.
constexpr std::int64_t kEraSeconds = 1LL << 32;
constexpr int kServerMode = 4;
constexpr int kClientMode = 3;
// Both the version sent in a request and the highest one accepted in a reply.
constexpr int kVersion = 4;
constexpr int kUnsynchronisedLeap = 3;
constexpr int kMaxStratum = 15;

// a - b as a signed duration; NTP arithmetic works modulo the era, so this is right across its end.
nanoseconds TimestampDifference(NtpTimestamp a, NtpTimestamp b)
{
    // The unsigned subtraction wraps and the cast restores the sign: second 1 of a new era minus
    // second 4294967295 of the old one gives 2 seconds. It holds for moments less than about 68
    // years apart.
    const auto fixedPoint = static_cast<std::int64_t>(a - b);
    // One second is 2^32 units, so 2^31 units become 500,000,000 ns. The product is taken in
    // floating point because it can exceed 64 bits.
    return nanoseconds(
        static_cast<std::int64_t>(static_cast<long double>(fixedPoint) * 1e9L / 4294967296.0L));
}

// Reads eight bytes, highest first as on the network, whatever the byte order of the machine. The
// caller makes sure they exist.
NtpTimestamp ReadTimestamp(const unsigned char* bytes)
{
    NtpTimestamp value = 0;
    for (int i = 0; i < 8; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

void WriteTimestamp(std::uint8_t* bytes, NtpTimestamp value)
{
    for (int i = 7; i >= 0; --i) {
        bytes[i] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

// Owns the result of getaddrinfo until QuerySntpTime returns, since the sockets are opened from
// addresses inside the list. A copy would free it twice.
struct AddressList {
    addrinfo* first = nullptr;
    ~AddressList() { ::freeaddrinfo(first); }
};

// Owns one descriptor that is already tied to the server's address, or holds -1 when the socket
// could not be opened or connected. Check IsOpen before using fd.
class UdpSocket {
public:
    explicit UdpSocket(const addrinfo& address)
        : fd_(::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol))
    {
        // A connected socket receives datagrams from the server's address and port only.
        if (fd_ >= 0 && ::connect(fd_, address.ai_addr, address.ai_addrlen) != 0) {
            ::close(fd_);
            // Marks the socket as not open and keeps the destructor from closing the same number
            // again.
            fd_ = -1;
        }
    }
    ~UdpSocket()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

private:
    int fd_;
};

SntpOutcome Failure(std::string error)
{
    return {false, {}, std::move(error)};
}

SntpOutcome Exchange(const UdpSocket& socket, milliseconds timeLimit, const PlausibleTimeWindow& window)
{
    // The deadline uses the steady clock, which a change of the system time does not move; the
    // timestamps need the system clock, because the reply is compared with it.
    const auto deadline = steady_clock::now() + timeLimit;
    // This exact value goes out in the request and is expected back in the reply, so it is kept
    // for the checks as well as for the calculation.
    const NtpTimestamp sent = NtpTimestampOf(system_clock::now());
    const auto request = BuildSntpRequest(sent);
    if (::send(socket.fd(), request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size())) {
        return Failure(fmt::format("cannot send the request: {}", std::strerror(errno)));
    }
    // Repeats only after a wait interrupted by a signal; the first datagram to arrive decides the
    // result.
    while (true) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        pollfd watched{socket.fd(), POLLIN, 0};
        // The rest of the time is worked out anew on each pass, so interruptions do not extend the
        // limit. Once it is used up poll is skipped, since a negative timeout would wait forever.
        const int ready = left > 0 ? ::poll(&watched, 1, static_cast<int>(left)) : 0;
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return Failure("no answer from the time server");
        }
        unsigned char reply[512];
        const ssize_t received = ::recv(socket.fd(), reply, sizeof(reply), 0);
        // Taken right after the receive, so that parsing and checking do not count as travel time.
        const NtpTimestamp arrived = NtpTimestampOf(system_clock::now());
        if (received < 0) {
            return Failure(fmt::format("no answer from the time server: {}", std::strerror(errno)));
        }
        const std::optional<SntpPacket> packet = ParseSntpPacket(
            std::string_view(reinterpret_cast<const char*>(reply), static_cast<size_t>(received)));
        if (!packet) {
            return Failure("the time server's reply is too short");
        }
        if (std::string problem = SntpReplyProblem(*packet, sent, arrived, timeLimit); !problem.empty()) {
            return Failure("time server reply refused: " + problem);
        }
        const system_clock::time_point serverTime = SntpServerTime(*packet, sent, arrived);
        // The earlier checks look at the exchange, not at the date, so a server with a consistent
        // but wrong clock is caught here.
        if (!window.Contains(serverTime)) {
            return Failure("time server reply refused: its time lies outside the plausible years");
        }
        return {true, serverTime, {}};
    }
}

} // namespace

NtpTimestamp NtpTimestampOf(system_clock::time_point moment)
{
    const std::int64_t sinceUnix = duration_cast<nanoseconds>(moment.time_since_epoch()).count();
    std::int64_t seconds = sinceUnix / 1'000'000'000;
    std::int64_t nanos = sinceUnix % 1'000'000'000;
    // Division rounds toward zero, so moments before 1970 need a borrow: -0.25 s splits into 0 and
    // -250,000,000 ns, then becomes -1 and 750,000,000.
    if (nanos < 0) {
        --seconds;
        nanos += 1'000'000'000;
    }
    // The mask drops the era, which TimePointOfNtp has to infer again.
    const auto ntpSeconds = static_cast<std::uint64_t>(seconds + kNtpToUnixSeconds) & 0xFFFFFFFFULL;
    // Nanoseconds stay below 2^30, so the shift fits in 64 bits; half a second gives 0x80000000.
    const auto fraction = (static_cast<std::uint64_t>(nanos) << 32) / 1'000'000'000ULL;
    return (ntpSeconds << 32) | fraction;
}

system_clock::time_point TimePointOfNtp(NtpTimestamp timestamp)
{
    auto seconds = static_cast<std::int64_t>(timestamp >> 32);
    // A clear top bit is read as the second era, which covers 1968 to 2104 without a gap. Second 0
    // becomes 4294967296, and less the 1970 offset that is 2085978496, a day in February 2036.
    if ((seconds & 0x80000000LL) == 0) {
        seconds += kEraSeconds;
    }
    const auto nanos = static_cast<std::int64_t>(((timestamp & 0xFFFFFFFFULL) * 1'000'000'000ULL) >> 32);
    return system_clock::time_point(duration_cast<system_clock::duration>(
        nanoseconds((seconds - kNtpToUnixSeconds) * 1'000'000'000LL + nanos)));
}

std::array<std::uint8_t, kSntpPacketSize> BuildSntpRequest(NtpTimestamp transmit)
{
    SntpPacket request;
    request.version = kVersion;
    request.mode = kClientMode;
    request.transmit = transmit;
    return SerializeSntpPacket(request);
}

std::array<std::uint8_t, kSntpPacketSize> SerializeSntpPacket(const SntpPacket& packet)
{
    // Starts from zeros because the bytes between the stratum and the originate time are not
    // written below.
    std::array<std::uint8_t, kSntpPacketSize> bytes{};
    // Packs three fields into one byte, two bits for leap, three each for version and mode: 0, 4
    // and 3 give 0x23. The masks keep an oversized value out of its neighbours.
    bytes[0] = static_cast<std::uint8_t>(((packet.leapIndicator & 3) << 6) | ((packet.version & 7) << 3) |
                                         (packet.mode & 7));
    bytes[1] = static_cast<std::uint8_t>(packet.stratum);
    WriteTimestamp(&bytes[24], packet.originate);
    WriteTimestamp(&bytes[32], packet.receive);
    WriteTimestamp(&bytes[40], packet.transmit);
    return bytes;
}

std::optional<SntpPacket> ParseSntpPacket(std::string_view bytes)
{
    // The length check covers the reads up to byte 47 below. Longer replies pass and their extra
    // bytes are ignored.
    if (bytes.size() < kSntpPacketSize) {
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    SntpPacket packet;
    // Undoes the packing of SerializeSntpPacket: 0x24 gives leap 0, version 4 and mode 4. Whether
    // the values make sense is left to SntpReplyProblem.
    packet.leapIndicator = data[0] >> 6;
    packet.version = (data[0] >> 3) & 7;
    packet.mode = data[0] & 7;
    packet.stratum = data[1];
    packet.originate = ReadTimestamp(data + 24);
    packet.receive = ReadTimestamp(data + 32);
    packet.transmit = ReadTimestamp(data + 40);
    return packet;
}

// Returns an empty text for a usable reply, otherwise the reason for the log. SntpServerTime does
// no checks of its own, so this has to run first.
std::string SntpReplyProblem(const SntpPacket& reply, NtpTimestamp sent, NtpTimestamp arrived,
                             milliseconds limit)
{
    if (reply.mode != kServerMode) {
        return fmt::format("mode {} is not a server's reply", reply.mode);
    }
    if (reply.version < 1 || reply.version > kVersion) {
        return fmt::format("unknown version {}", reply.version);
    }
    if (reply.leapIndicator == kUnsynchronisedLeap) {
        return "the server's clock is not synchronised (leap indicator 3)";
    }
    if (reply.stratum == 0 || reply.stratum > kMaxStratum) {
        return fmt::format("stratum {} means the server has no usable time", reply.stratum);
    }
    // Zero seconds is what a server without a clock sends (2036-02-07 in the second era); no real reply has
    // it, and taking it would set the clock to the era's first second.
    if ((reply.transmit >> 32) == 0) {
        return "the reply has no transmit time";
    }
    // The server copies the request's transmit time here, so a late answer to an earlier request
    // does not match.
    if (reply.originate != sent) {
        return "the reply does not answer our request";
    }
    // Each difference comes from a single clock, so the disagreement between the two cancels out.
    // Sent at 10.000, received by the server at 12.030, answered at 12.040 and back at 10.070: 70
    // ms less 10 ms held is a round trip of 60 ms.
    const nanoseconds onTheWay = TimestampDifference(arrived, sent);
    const nanoseconds held = TimestampDifference(reply.transmit, reply.receive);
    const nanoseconds roundTrip = onTheWay - held;
    if (held < nanoseconds::zero() || roundTrip < nanoseconds::zero() || roundTrip > limit) {
        return "the round trip is not plausible";
    }
    return {};
}

system_clock::time_point SntpServerTime(const SntpPacket& reply, NtpTimestamp sent, NtpTimestamp arrived)
{
    // Averages the clock difference seen on the way out and on the way back, which cancels the
    // delay if both ways take equally long. With the times above, (2.030 + 1.970) / 2 is 2.000 s,
    // so the result is 12.070. Unequal ways shift it by at most half the round trip.
    const nanoseconds offset =
        (TimestampDifference(reply.receive, sent) + TimestampDifference(reply.transmit, arrived)) / 2;
    return TimePointOfNtp(arrived) + duration_cast<system_clock::duration>(offset);
}

// No true time lies before the program was built, so the build day is the lower bound; the upper
// one is 20 average years later.
PlausibleTimeWindow BuildTimeWindow()
{
    constexpr auto kYearsAhead = years(20);
    const system_clock::time_point built{duration_cast<system_clock::duration>(days(kAlmanestBuildDay))};
    return {built, built + duration_cast<system_clock::duration>(kYearsAhead)};
}

SntpOutcome QuerySntpTime(const HostPort& server, milliseconds timeLimit, const PlausibleTimeWindow& window)
{
    addrinfo hints{};
    // Accepts IPv4 and IPv6 addresses alike.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    AddressList addresses;
    const int lookup =
        ::getaddrinfo(server.host.c_str(), std::to_string(server.port).c_str(), &hints, &addresses.first);
    // getaddrinfo returns its own error codes, hence gai_strerror instead of strerror.
    if (lookup != 0) {
        return Failure(
            fmt::format("cannot find the time server {}: {}", server.host, ::gai_strerror(lookup)));
    }
    for (const addrinfo* address = addresses.first; address != nullptr; address = address->ai_next) {
        const UdpSocket socket(*address);
        // Connecting a UDP socket sends nothing; it fails when the machine has no route, for
        // example to an IPv6 address without IPv6, and then the next address is tried. The first
        // socket that opens settles the query, whatever Exchange returns.
        if (socket.IsOpen()) {
            return Exchange(socket, timeLimit, window);
        }
    }
    return Failure(fmt::format("cannot reach the time server {}", server.host));
}

} // namespace almanest
