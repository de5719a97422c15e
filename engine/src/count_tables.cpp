#include "count_tables.hpp"

#include <algorithm>
#include <cmath>

namespace quorvex::detail {

std::uint64_t integerCubeRoot(std::uint64_t x) {
    // The cube root of 2^64 - 1; one more cubed passes 2^64.
    constexpr std::uint64_t kLargestRoot = 2'642'245;
    auto root =
        std::min(static_cast<std::uint64_t>(std::cbrt(static_cast<double>(x))), kLargestRoot);
    while (root > 0 && root * root * root > x) {
        --root;
    }
    while (root < kLargestRoot && (root + 1) * (root + 1) * (root + 1) <= x) {
        ++root;
    }
    return root;
}

LeafTables::LeafTables(std::uint32_t y) : primes{0}, pi(y + 1, 0), signedLpf(y + 1, 1) {
    std::vector<std::uint32_t> lpf(y + 1, 0);
    for (std::uint32_t p = 2; p <= y; ++p) {
        if (lpf[p] != 0) {
            continue;
        }
        primes.push_back(p);
        for (std::uint32_t m = p; m <= y; m += p) {
            if (lpf[m] == 0) {
                lpf[m] = p;
            }
            signedLpf[m] = -signedLpf[m];
        }
        const std::uint64_t square = std::uint64_t{p} * p;
        for (std::uint64_t m = square; m <= y; m += square) {
            signedLpf[m] = 0;
        }
    }
    signedLpf[1] = std::numeric_limits<std::int32_t>::max();
    for (std::uint32_t m = 2; m <= y; ++m) {
        signedLpf[m] *= static_cast<std::int32_t>(lpf[m]);
        pi[m] = pi[m - 1] + (lpf[m] == m ? 1 : 0);
    }
}

} // namespace quorvex::detail
