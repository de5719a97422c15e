/*
 * Scans n up to y once, letting the sign and size of its signedLpf entry decide whether tinyPhi(x
 * / n) is added, subtracted or skipped.
 */
#include "count_ordinary_leaves.hpp"

namespace quorvex::detail {

std::uint64_t ordinaryLeaves(std::uint64_t x, std::uint64_t y, const LeafTables& tables) {
    std::uint64_t sum = 0;
    for (std::uint64_t n = 1; n <= y; ++n) {
        const std::int32_t v = tables.signedLpf[n];
        if (v > static_cast<std::int32_t>(kTinyPrimes.back())) {
            sum += tinyPhi(x / n);
        } else if (v < -static_cast<std::int32_t>(kTinyPrimes.back())) {
            // The unsigned sum may wrap below zero here; later additions still give the right
            // residue.
            sum -= tinyPhi(x / n);
        }
    }
    return sum;
}

} // namespace quorvex::detail
