#include "routing/largearray.h"

#include <sys/mman.h>

#include <cstdint>

namespace kal::routing {

namespace {

// A huge page: the mapping starts and ends on one, so that every page of it
// can be one.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t mappedLength(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

} // namespace

void* MapLargeArray(std::size_t bytes)
{
    const std::size_t length = mappedLength(bytes);
    // Mapped a huge page longer, then cut to start on one.
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto first = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (first + kHugePage - 1) / kHugePage * kHugePage;
    if (start > first)
        munmap(mapped, start - first);
    if (const std::size_t tail = first + length + kHugePage - (start + length); tail > 0)
        munmap(reinterpret_cast<void*>(start + length), tail);
    madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

void UnmapLargeArray(void* at, std::size_t bytes)
{
    munmap(at, mappedLength(bytes));
}

} // namespace kal::routing
