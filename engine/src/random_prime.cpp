/*
 * Draws a random prime with a given number of digits. randomStartRange gives the interval of
 * starting points, uniformRandom picks one of them without bias from the words of a RandomSource,
 * and randomPrime walks up from there to the nearest prime. A prime is therefore drawn in
 * proportion to the gap below it, not uniformly among the primes.
 */
#include "engine/random_prime.hpp"

#include "engine/prime_search.hpp"
#include "montgomery.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/random.h>
#include <system_error>

namespace quorvex {
namespace {

class SystemRandomSource final : public RandomSource {
public:
    std::uint64_t nextWord() override {
        std::array<unsigned char, sizeof(std::uint64_t)> bytes{};
        std::size_t filled = 0;
        // getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the
        // loop goes on from `filled`.
        while (filled < bytes.size()) {
            const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw std::system_error(errno, std::generic_category(), "getrandom");
            }
            filled += static_cast<std::size_t>(got);
        }
        std::uint64_t word;
        std::memcpy(&word, bytes.data(), sizeof word);
        return word;
    }
};

constexpr std::array<Number, 20> kPowersOfTen = [] {
    std::array<Number, 20> powers{};
    Number power = 1;
    for (Number& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

} // namespace

RandomSource& systemRandomSource() {
    static SystemRandomSource source;
    return source;
}

StartRange randomStartRange(int digitCount) {
    if (digitCount < 1 || digitCount > 20) {
        throw std::invalid_argument("digit count out of 1...20: " + std::to_string(digitCount));
    }
    if (digitCount == 1) {
        return {2, 7};
    }
    const Number low = kPowersOfTen[static_cast<std::size_t>(digitCount - 1)];
    if (digitCount == 20) {
        return {low, kHighestNumber - 1000};
    }
    // Stopping at nine tenths leaves the next prime room to keep its digits: from 90 the walk ends
    // at 97.
    return {low, 9 * low};
}

Number uniformRandom(Number low, Number high, RandomSource& source) {
    const Number span = high - low + 1;
    // The span wraps to 0 only for the full 64-bit range, where any word will do.
    if (span == 0) {
        return source.nextWord();
    }
    auto product = detail::DoubleWord{source.nextWord()} * span;
    if (static_cast<Number>(product) < span) {
        // This is 2^64 mod span. Redrawing products whose low half is below it leaves every result
        // equally many words; for span 10 it is 6.
        const Number threshold = (0 - span) % span;
        while (static_cast<Number>(product) < threshold) {
            product = detail::DoubleWord{source.nextWord()} * span;
        }
    }
    return low + static_cast<Number>(product >> 64);
}

Number randomPrime(int digitCount, RandomSource& source) {
    const StartRange range = randomStartRange(digitCount);
    // Starts are at least 2 and at most 2^64 - 1001, well below the largest prime, so there
    // is always a prime at or above the start.
    return *findNextPrime(uniformRandom(range.low, range.high, source) - 1);
}

} // namespace quorvex
