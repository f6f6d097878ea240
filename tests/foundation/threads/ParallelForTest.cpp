// Tests of ParallelFor: every index is visited exactly once, on one thread or several.
#include "foundation/threads/ParallelFor.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace almanest {
namespace {

// Runs ParallelFor over ranges of several sizes, counts the visits to each index in an atomic and
// gathers the ids of the threads that did the work.
struct ParallelForCase {
    std::size_t count;
    std::size_t minPerThread;
};

class ParallelForTest : public ::testing::TestWithParam<ParallelForCase> {};

TEST_P(ParallelForTest, VisitsEveryIndexOnce)
{
    const ParallelForCase c = GetParam();
    std::vector<std::atomic<int>> visits(c.count);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    ParallelFor(c.count, c.minPerThread, [&](std::size_t i) {
        ++visits[i];
        const std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
    });
    for (std::size_t i = 0; i < c.count; ++i) {
        ASSERT_EQ(visits[i].load(), 1) << i;
    }
    // Below two full shares the work must stay on the calling thread: 7 indexes at 4 per thread
    // do, 8 may be split. An empty range leaves the set of threads empty.
    if (c.count < 2 * c.minPerThread) {
        EXPECT_LE(threads.size(), 1U);
        EXPECT_TRUE(c.count == 0 || threads.contains(std::this_thread::get_id()));
    }
}

// With a minimum of 0 the test 5 < 2 * 0 is false, so that row checks only the visits.
INSTANTIATE_TEST_SUITE_P(Ranges, ParallelForTest,
                         ::testing::Values(ParallelForCase{0, 4}, ParallelForCase{1, 4},
                                           ParallelForCase{7, 4}, ParallelForCase{8, 4},
                                           ParallelForCase{1001, 4}, ParallelForCase{5, 0}));

} // namespace
} // namespace almanest
