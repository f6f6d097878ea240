// Runs a job for each index of a range, shared out among the processor's threads when the range is large
// enough to be worth it. For work on independent items that touches nothing shared (the recurrence engine
// on working copies of reminders).
#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace almanest {

// Calls job(i) for every i in [0, count): on the calling thread alone when count is below twice
// `minPerThread`, otherwise in as many contiguous shares as there are threads (each at least minPerThread
// long), the first share on the calling thread. Returns once every call is done.
template <typename Job> void ParallelFor(std::size_t count, std::size_t minPerThread, const Job& job)
{
    const std::size_t threads = std::clamp<std::size_t>(count / std::max<std::size_t>(minPerThread, 1), 1,
                                                        std::max(1U, std::thread::hardware_concurrency()));
    const std::size_t share = (count + threads - 1) / threads;
    const auto run = [&job](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            job(i);
        }
    };
    std::vector<std::jthread> workers;
    for (std::size_t begin = share; begin < count; begin += share) {
        workers.emplace_back(run, begin, std::min(begin + share, count));
    }
    run(0, std::min(share, count));
}

} // namespace almanest
