// A simple network time (SNTP, RFC 4330) client over UDP. A reply is used only when it passes every check:
// a server's answer to our request (mode 4, our transmit time echoed as its originate time), from a
// synchronised server (leap indicator not 3, stratum 1..15), with a transmit time, and with a sane round
// trip. A time outside the plausible window (before the program was built, or decades after) is refused too.
// Anything else is refused, so a stray or forged packet never sets the clock.
#pragma once

#include "foundation/net/HostPort.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace almanest {

inline constexpr int kSntpPort = 123;
inline constexpr std::size_t kSntpPacketSize = 48;

// An NTP timestamp: seconds since 1900-01-01 00:00 UTC in the upper 32 bits, the fraction in the lower.
using NtpTimestamp = std::uint64_t;

NtpTimestamp NtpTimestampOf(std::chrono::system_clock::time_point moment);
// The moment of a timestamp; seconds with the top bit clear belong to the era starting in 2036.
std::chrono::system_clock::time_point TimePointOfNtp(NtpTimestamp timestamp);

struct SntpPacket {
    int leapIndicator = 0;
    int version = 0;
    int mode = 0;
    int stratum = 0;
    NtpTimestamp originate = 0;
    NtpTimestamp receive = 0;
    NtpTimestamp transmit = 0;
};

// A client request (version 4, mode 3) carrying `transmit` as its transmit time.
std::array<std::uint8_t, kSntpPacketSize> BuildSntpRequest(NtpTimestamp transmit);
// The fields of a packet; nullopt when it is shorter than 48 bytes.
std::optional<SntpPacket> ParseSntpPacket(std::string_view bytes);
// Serialises a packet (what a server sends), for tests and symmetry with ParseSntpPacket.
std::array<std::uint8_t, kSntpPacketSize> SerializeSntpPacket(const SntpPacket& packet);

// Why the reply to the request sent at `sent` and received at `arrived` must not be used; empty when it
// may. The round trip (time on the way, without the server's hold time) must lie within 0..`limit`.
std::string SntpReplyProblem(const SntpPacket& reply, NtpTimestamp sent, NtpTimestamp arrived,
                             std::chrono::milliseconds limit);
// The server's time at the arrival of its reply: the arrival plus the clock offset
// ((receive - sent) + (transmit - arrived)) / 2.
std::chrono::system_clock::time_point SntpServerTime(const SntpPacket& reply, NtpTimestamp sent,
                                                     NtpTimestamp arrived);

// The times a server may answer with.
struct PlausibleTimeWindow {
    std::chrono::system_clock::time_point earliest;
    std::chrono::system_clock::time_point latest;

    bool Contains(std::chrono::system_clock::time_point moment) const
    {
        return moment >= earliest && moment <= latest;
    }
};

// From the day the program was built to twenty years after it.
PlausibleTimeWindow BuildTimeWindow();

struct SntpOutcome {
    bool succeeded = false;
    std::chrono::system_clock::time_point serverTime; // valid when succeeded
    std::string error;
};

// Asks the server once and waits at most `timeLimit` for its reply. The first datagram from the server
// decides: a reply that fails a check, or whose time lies outside `window`, is refused.
SntpOutcome QuerySntpTime(const HostPort& server, std::chrono::milliseconds timeLimit,
                          const PlausibleTimeWindow& window = BuildTimeWindow());

} // namespace almanest
