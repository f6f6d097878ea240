// Counts the heap memory one thread takes while a count is open on it, so that work with a memory budget (a
// script run) knows what it holds: every allocation through operator new on the thread is added, every
// release subtracted, whatever data structure or library made it.
#pragma once

#include <cstdint>

namespace almanest {

class ThreadMemoryCount {
public:
    // The bytes taken minus the bytes released on the thread while the count was open. Memory taken before
    // and released during the count makes it smaller, so it may go below zero.
    std::int64_t Bytes() const { return bytes_; }
    // The highest Bytes() has been.
    std::int64_t Peak() const { return peak_; }

    // Opens the count on the calling thread until the scope ends. Scopes nest: an inner scope's bytes are
    // added to the outer count when it closes.
    class Scope {
    public:
        explicit Scope(ThreadMemoryCount& count);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ThreadMemoryCount* outer_;
    };

    // Called by the program's operator new and delete; `bytes` is the usable size of the block.
    void Taken(std::int64_t bytes)
    {
        bytes_ += bytes;
        peak_ = bytes_ > peak_ ? bytes_ : peak_;
    }
    void Released(std::int64_t bytes) { bytes_ -= bytes; }

private:
    std::int64_t bytes_ = 0;
    std::int64_t peak_ = 0;
};

} // namespace almanest
