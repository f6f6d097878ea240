// The count of one thread's heap memory, and the program's operator new and delete that feed it. They
// allocate with malloc and free as the standard ones do; every form is replaced, so that each block is
// released by the same allocator that made it.
#include "foundation/threads/ThreadMemoryCount.h"

#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace almanest {
namespace {

// Counts heap use per thread: the replaced operator new forms end in Allocate and the delete forms
// in Release, and both report the block's size to the count this pointer names, or to none while
// it is null. A Scope points it at its count and later puts the previous one back, so scopes must
// close in reverse order on the thread that opened them. Being thread-local it needs no lock, but
// a block freed on another thread is subtracted from that thread's open count, not from the one
// that took it.
thread_local ThreadMemoryCount* tCurrentCount = nullptr;

void* Allocate(std::size_t size, std::size_t alignment)
{
    // malloc(0) may return null, which AllocateOrThrow would take for a failure.
    size = size == 0 ? 1 : size;
    void* block = nullptr;
    // The forms without an alignment pass 0 and land here. A request for 100 bytes aligned to 64
    // takes the other branch and asks for (100 + 63) / 64 * 64 = 128 bytes.
    if (alignment <= alignof(std::max_align_t)) {
        block = std::malloc(size);
    } else {
        // aligned_alloc wants a size that is a multiple of the alignment.
        block = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    }
    // Release asks the same function about the same block, so both sides agree without the size
    // being stored.
    if (block && tCurrentCount) {
        tCurrentCount->Taken(static_cast<std::int64_t>(malloc_usable_size(block)));
    }
    return block;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment)
{
    for (;;) {
        if (void* block = Allocate(size, alignment)) {
            return block;
        }
        // Fetched anew each round, since a handler may free memory, install another handler or
        // remove itself. The loop ends with a block, an exception or no handler left.
        const std::new_handler handler = std::get_new_handler();
        if (!handler) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void Release(void* block) noexcept
{
    // The size has to be read before free, while the block still exists.
    if (block && tCurrentCount) {
        tCurrentCount->Released(static_cast<std::int64_t>(malloc_usable_size(block)));
    }
    std::free(block);
}

} // namespace

ThreadMemoryCount::Scope::Scope(ThreadMemoryCount& count) : outer_(tCurrentCount)
{
    tCurrentCount = &count;
}

ThreadMemoryCount::Scope::~Scope()
{
    // Kept because the next line overwrites the pointer; the inner count must therefore outlive
    // its scope. Only its final balance moves outward, not its peak: with 100 bytes outside and an
    // inner count that peaked at 500 but ended at 20, the outer peak becomes 120.
    ThreadMemoryCount* const inner = tCurrentCount;
    tCurrentCount = outer_;
    if (outer_) {
        outer_->Taken(inner->Bytes());
    }
}

} // namespace almanest

using almanest::AllocateOrThrow;
using almanest::Release;

void* operator new(std::size_t size)
{
    return AllocateOrThrow(size, 0);
}
void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Goes past AllocateOrThrow, so a failure gives null at once and no new-handler runs.
    return almanest::Allocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return almanest::Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return almanest::Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return almanest::Allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept
{
    Release(block);
}
void operator delete[](void* block) noexcept
{
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    // The size is not needed, as Release gets it from the allocator.
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    // free also takes blocks from aligned_alloc, so the alignment plays no part.
    Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(block);
}
