#pragma once

// Large working memory straight from the kernel, aligned to 2 MiB and advised to be backed
// by huge pages: one page fault and one TLB entry per 2 MiB instead of 512. The sieve's
// buckets and tables are written once from end to end and read in long runs.

#include <cstddef>
#include <memory>

namespace quorvex::detail {

struct Unmap {
    std::size_t bytes;
    void operator()(void* memory) const noexcept;
};
using HugePages = std::unique_ptr<void, Unmap>;

inline constexpr std::size_t kHugePageBytes = std::size_t{1} << 21;

// At least `bytes` bytes (rounded up to whole huge pages), zero until written; throws
// std::bad_alloc when the kernel refuses.
HugePages mapHugePages(std::size_t bytes);

} // namespace quorvex::detail
