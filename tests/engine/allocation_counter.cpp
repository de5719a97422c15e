/*
 * Requested bytes accumulate in one atomic total that deletes never lower, so callers compare two
 * readings.
 */
#include "allocation_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> counted{0};
}

std::uint64_t quorvex::testing_support::allocatedBytes() {
    return counted.load();
}

void* operator new(std::size_t size) {
    counted += size;
    // malloc(0) may return null, which would look like exhausted memory here.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
