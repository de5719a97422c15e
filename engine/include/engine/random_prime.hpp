#pragma once

#include "engine/number.hpp"

#include <cstdint>

namespace quorvex {

// Where random 64-bit words come from; tests pass a fixed sequence.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual std::uint64_t nextWord() = 0;
};

// The operating system's CSPRNG (getrandom). Safe to use from several threads.
RandomSource& systemRandomSource();

struct StartRange {
    Number low;
    Number high;

    friend bool operator==(const StartRange&, const StartRange&) = default;
};

// Requires 1 <= digitCount <= 20.
StartRange randomStartRange(int digitCount);

// Uniform over [low, high] (Lemire's multiply-and-reject, without bias).
Number uniformRandom(Number low, Number high, RandomSource& source = systemRandomSource());

// A prime with exactly `digitCount` digits: a uniform start in randomStartRange, then
// the first prime at or above it. Requires 1 <= digitCount <= 20.
Number randomPrime(int digitCount, RandomSource& source = systemRandomSource());

} // namespace quorvex
