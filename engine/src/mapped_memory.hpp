#pragma once

// Large working memory straight from the kernel and back, aligned to 2 MiB: the slabs of the
// buckets' blocks (and the table of sieving primes) of the many short-lived sieves of a
// count would otherwise scatter the allocator's arenas. Huge pages only where asked for: a
// fault of a 4 KiB page costs this virtual machine about 1.7 us, so the first tens of MiB of
// a sieve's buckets take a fifth of a narrow count's time in faults, but the kernel's zeroing
// of a 2 MiB page at each fault made wide counts at the top (hundreds of MiB) a fifth slower.

#include <cstddef>
#include <memory>

namespace quorvex::detail {

struct Unmap {
    std::size_t bytes;
    void operator()(void* memory) const noexcept;
};
using MappedMemory = std::unique_ptr<void, Unmap>;

inline constexpr std::size_t kSlabBytes = std::size_t{1} << 21;

// At least `bytes` bytes (rounded up to whole slabs of kSlabBytes), zero until written, in
// huge pages if `hugePages` and the kernel has them; throws std::bad_alloc when the kernel
// refuses.
MappedMemory mapMemory(std::size_t bytes, bool hugePages = false);

} // namespace quorvex::detail
