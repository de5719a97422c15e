/*
 * Gets slab-aligned anonymous memory by mapping too much and trimming it, then hands it to an
 * owner whose deleter unmaps exactly the part kept.
 */
#include "mapped_memory.hpp"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace quorvex::detail {

void Unmap::operator()(void* memory) const noexcept {
    munmap(memory, bytes);
}

MappedMemory mapMemory(std::size_t bytes, bool hugePages) {
    const std::size_t size = (bytes + kSlabBytes - 1) & ~(kSlabBytes - 1);
    // One slab more than needed, then the unaligned ends back to the kernel.
    const std::size_t mapped = size + kSlabBytes;
    void* const start =
        mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    // With 2 MiB wanted and begin at 3 MiB, the mapping ends at 7 MiB: aligned is 4 MiB, and 1 MiB
    // is cut from each end.
    const std::uintptr_t aligned = (begin + kSlabBytes - 1) & ~(kSlabBytes - 1);
    if (aligned > begin) {
        munmap(start, aligned - begin);
    }
    if (const std::uintptr_t end = begin + mapped; end > aligned + size) {
        munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    }
    if (hugePages) {
        madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE); // only advice
    }
    // The deleter carries the rounded size, not `bytes`, because munmap needs the length and the
    // trimmed ends are already gone.
    return MappedMemory(reinterpret_cast<void*>(aligned), Unmap{size});
}

} // namespace quorvex::detail
