// Tests of the count of one thread's heap memory: what the thread takes and gives back while the count is
// open, nothing of other threads, and nested counts.
#include "foundation/threads/ThreadMemoryCount.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace almanest {
namespace {

TEST(ThreadMemoryCountTest, CountsWhatTheThreadHoldsAndItsPeak)
{
    ThreadMemoryCount count;
    {
        const ThreadMemoryCount::Scope scope(count);
        auto block = std::make_unique<std::vector<char>>(1 << 20);
        EXPECT_GE(count.Bytes(), 1 << 20);
        block.reset();
        std::thread([] { std::vector<char> elsewhere(1 << 22); }).join();
    }
    EXPECT_LT(count.Bytes(), 1 << 16) << "the block was given back; the other thread's was never counted";
    EXPECT_GE(count.Peak(), 1 << 20);
    EXPECT_LT(count.Peak(), 1 << 21);
}

TEST(ThreadMemoryCountTest, AnInnerCountAddsToTheOuterWhenItCloses)
{
    ThreadMemoryCount outer;
    ThreadMemoryCount inner;
    std::vector<char> kept;
    {
        const ThreadMemoryCount::Scope outerScope(outer);
        {
            const ThreadMemoryCount::Scope innerScope(inner);
            kept.resize(1 << 20);
        }
        EXPECT_GE(inner.Bytes(), 1 << 20);
        EXPECT_GE(outer.Bytes(), 1 << 20);
        kept = std::vector<char>();
    }
    EXPECT_LT(outer.Bytes(), 1 << 16);
    const std::vector<char> uncounted(1 << 20);
    EXPECT_LT(outer.Bytes(), 1 << 16) << "no count is open any more";
}

} // namespace
} // namespace almanest
