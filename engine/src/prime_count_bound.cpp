#include "prime_count_bound.hpp"

#include <algorithm>
#include <cmath>

namespace quorvex::detail {
namespace {

// pi(x) <= this for every x >= 0.
double piAbove(double x) {
    if (x < 17) {
        return 7; // pi(16) = 6, plus one for safety
    }
    const double log = std::log(x);
    if (x < 355991) {
        return 1.25506 * x / log;
    }
    return x / log * (1 + 1 / log + 2.51 / (log * log));
}

// pi(x) >= this for every x >= 0.
double piBelow(double x) {
    if (x < 599) {
        return x < 17 ? 0 : x / std::log(x);
    }
    const double log = std::log(x);
    return x / log * (1 + 1 / log);
}

} // namespace

std::uint64_t primeCountUpperBound(std::uint64_t lower, std::uint64_t upper) noexcept {
    const double width = static_cast<double>(upper - lower) + 1;
    // Rounding of the doubles is covered by a relative margin and by the +2 (1 and slack).
    double bound = (piAbove(static_cast<double>(upper)) -
                    (lower > 1 ? piBelow(static_cast<double>(lower - 1)) : 0)) *
                   1.000001;
    if (width > 2) {
        bound = std::min(bound, 2 * width / std::log(width) * 1.000001);
    }
    bound = std::min(bound + 2, width);
    return bound >= 18446744073709551615.0 ? UINT64_MAX
                                           : static_cast<std::uint64_t>(std::ceil(bound));
}

} // namespace quorvex::detail
