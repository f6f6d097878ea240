// The monkey's record of what it did: the seed and the last gestures, printed when the run fails so that it
// can be replayed. Written from the UI thread, read from the watchdog thread and from crash handlers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace almanest::monkey {

class GestureLog {
public:
    GestureLog(std::uint64_t seed, std::size_t kept) : seed_(seed), kept_(kept) {}

    // Records one gesture, numbered in the order given.
    void Add(const std::string& gesture);
    std::size_t Count() const;

    // The seed and the kept gestures, oldest first. `locked`: false from a crash handler, which must not
    // wait on a lock that the crashed thread may hold.
    std::string Report(bool locked = true) const;

private:
    std::string ReportUnlocked() const;

    const std::uint64_t seed_;
    const std::size_t kept_;
    mutable std::mutex mutex_;
    std::deque<std::string> last_;
    std::size_t count_ = 0;
};

} // namespace almanest::monkey
