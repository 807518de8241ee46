#pragma once
// Storage for the router's arrays over the whole lattice (its nodes, the
// search's slots): tens of megabytes on a large sheet. Each array of eight
// megabytes or more is mapped on its own, in huge pages where the kernel
// gives them, and unmapped when freed. Written the first time in pages of
// 4 KB, such arrays took a page fault for every page: much of the first
// layout in a process. And the heap kept freed arrays of that size, so the
// program held them after the layout ended.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace kal::routing {

// Maps and unmaps the blocks of LargeArrayAllocator.
void* MapLargeArray(std::size_t bytes);
void UnmapLargeArray(void* at, std::size_t bytes);
// Arrays below this size come from the usual heap.
constexpr std::size_t kLargeArrayBytes = std::size_t(8) << 20;

template <class T>
struct LargeArrayAllocator {
    using value_type = T;

    LargeArrayAllocator() = default;
    template <class U>
    LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (n * sizeof(T) < kLargeArrayBytes)
            return std::allocator<T>().allocate(n);
        return static_cast<T*>(MapLargeArray(n * sizeof(T)));
    }
    void deallocate(T* at, std::size_t n) noexcept
    {
        if (n * sizeof(T) < kLargeArrayBytes)
            std::allocator<T>().deallocate(at, n);
        else
            UnmapLargeArray(at, n * sizeof(T));
    }
    template <class U>
    bool operator==(const LargeArrayAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using LargeArray = std::vector<T, LargeArrayAllocator<T>>;

} // namespace kal::routing
