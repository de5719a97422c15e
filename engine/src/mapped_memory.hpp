#pragma once

// Large working memory straight from the kernel and back, aligned to 2 MiB: the slabs of the
// buckets' blocks (and the table of sieving primes) of the many short-lived sieves of a
// count would otherwise scatter the allocator's arenas. No huge-page advice: measured on
// the reference machine, the kernel's zeroing of a 2 MiB page at each fault cost more system
// time than the fewer TLB misses saved (wide counts at the top a fifth slower, user and
// system time together).

#include <cstddef>
#include <memory>

namespace quorvex::detail {

struct Unmap {
    std::size_t bytes;
    void operator()(void* memory) const noexcept;
};
using MappedMemory = std::unique_ptr<void, Unmap>;

inline constexpr std::size_t kSlabBytes = std::size_t{1} << 21;

// At least `bytes` bytes (rounded up to whole slabs of kSlabBytes), zero until written;
// throws std::bad_alloc when the kernel refuses.
MappedMemory mapMemory(std::size_t bytes);

} // namespace quorvex::detail
