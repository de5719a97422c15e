#pragma once

// The sieve that phi is counted in: the odd numbers of a segment, one bit each, with a count
// per block of words so that crossing off and a run of ascending queries stay cheap.

#include "count_tables.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvex::detail {

// The odd numbers free of the tiny odd primes repeat with a period of 15015 odd numbers. Bit j
// is set when 2j + 1 is free of them (the primes themselves are not); the bits go on past
// one period so that the 64 from any position within it can be read at once.
inline constexpr std::uint32_t kOddPeriod = kPrimorial / 2;
struct OddPattern {
    std::array<std::uint64_t, kOddPeriod / 64 + 2> words{};
    constexpr OddPattern() {
        for (std::uint32_t j = 0; j < words.size() * 64; ++j) {
            bool free = true;
            for (std::size_t k = 1; k < kTinyPrimeCount; ++k) {
                free = free && (2 * j + 1) % kTinyPrimes[k] != 0;
            }
            words[j / 64] |= std::uint64_t{free ? 1U : 0U} << (j % 64);
        }
    }

    // The 64 bits from bit q on, q below kOddPeriod.
    std::uint64_t from(std::uint32_t q) const noexcept {
        const std::uint32_t shift = q % 64;
        const std::uint64_t low = words[q / 64] >> shift;
        return shift == 0 ? low : low | words[q / 64 + 1] << (64 - shift);
    }
};
inline constexpr OddPattern kOddPattern;

// Multiples p k of a sieving prime with k divisible by 3 or 5 are crossed off already, so
// only those with k coprime to 30 are visited: k runs over 1, 7, 11, 13, 17, 19, 23, 29 and
// on, half the next gap from each of these being kWheelHalfGaps.
inline constexpr std::array<std::uint8_t, 8> kWheelHalfGaps{3, 2, 1, 2, 1, 2, 3, 1};
// For k modulo 30: how far the next k coprime to 30 lies, and its place among the eight.
struct WheelStart {
    std::array<std::uint8_t, 30> distance{};
    std::array<std::uint8_t, 30> place{};
    constexpr WheelStart() {
        constexpr std::array<std::uint8_t, 9> kCoprime{1, 7, 11, 13, 17, 19, 23, 29, 31};
        for (std::uint8_t r = 0; r < 30; ++r) {
            std::uint8_t j = 0;
            while (kCoprime[j] < r) {
                ++j;
            }
            distance[r] = static_cast<std::uint8_t>(kCoprime[j] - r);
            place[r] = static_cast<std::uint8_t>(j % 8);
        }
    }
};
inline constexpr WheelStart kWheelStart;

// One segment [low, high) of the odd numbers (low odd), one bit each, for phi. Each block
// of kBlockWords words keeps its count of numbers left, so crossing off costs one decrement
// and a run of ascending queries walks the blocks once.
class OddSegment {
public:
    static constexpr std::size_t kBlockWords = 4;

    explicit OddSegment(std::size_t bits)
        : words_((bits + 63) / 64 + kBlockWords), blocks_(words_.size() / kBlockWords + 1) {}

    // The odd numbers of [low, high) free of the tiny primes, copied from their pattern.
    void reset(std::uint64_t low, std::uint64_t high) {
        low_ = low;
        bits_ = static_cast<std::size_t>((high - low + 1) / 2);
        const std::size_t used = (bits_ + 63) / 64;
        auto q = static_cast<std::uint32_t>((low - 1) / 2 % kOddPeriod);
        for (std::size_t w = 0; w < used; ++w) {
            words_[w] = kOddPattern.from(q);
            q += 64;
            q -= q >= kOddPeriod ? kOddPeriod : 0;
        }
        if (bits_ % 64 != 0) {
            words_[bits_ / 64] &= (std::uint64_t{1} << (bits_ % 64)) - 1;
        }
        std::fill(words_.begin() + static_cast<std::ptrdiff_t>(used), words_.end(), 0);
        left_ = 0;
        for (std::size_t k = 0; k < blocks_.size(); ++k) {
            std::uint32_t inBlock = 0;
            for (std::size_t w = k * kBlockWords; w < (k + 1) * kBlockWords && w < words_.size();
                 ++w) {
                inBlock += static_cast<std::uint32_t>(std::popcount(words_[w]));
            }
            blocks_[k] = inBlock;
            left_ += inBlock;
        }
    }

    // The numbers of the segment not crossed off.
    std::uint64_t left() const noexcept { return left_; }

    // The next multiple p k of a sieving prime to cross off, k coprime to 30, and k's place
    // among the eight residues; it carries over from one segment to the next.
    struct Multiple {
        std::uint64_t value = 0;
        std::size_t place = 0;
    };

    // The first multiple of prime to cross off from low on: the prime itself or above.
    static Multiple firstMultiple(std::uint64_t prime, std::uint64_t low) {
        const std::uint64_t start = std::max(low, prime);
        std::uint64_t k = (start + prime - 1) / prime;
        const std::size_t r = k % 30;
        k += kWheelStart.distance[r];
        return {prime * k, kWheelStart.place[r]};
    }

    // Crosses off the odd multiples of prime from `next` on but those of 3 and 5, and leaves
    // `next` at the first one past the segment. Whole turns of the wheel (8 multiples in 15
    // primes' bits) go unrolled, the rest one by one.
    void crossOff(std::uint64_t prime, Multiple& next) {
        std::array<std::uint64_t, 8> steps{};
        for (std::size_t j = 0; j < steps.size(); ++j) {
            steps[j] = prime * kWheelHalfGaps[j];
        }
        // In locals, which the stores to the words cannot alias.
        const std::size_t bits = bits_;
        std::size_t place = next.place;
        std::uint64_t crossed = 0;
        std::uint64_t i = (next.value - low_) / 2;
        const auto cross = [&](std::uint64_t bit) {
            std::uint64_t& word = words_[bit / 64];
            const std::uint64_t wasLeft = (word >> (bit % 64)) & 1;
            word &= ~(std::uint64_t{1} << (bit % 64));
            blocks_[bit / (64 * kBlockWords)] -= static_cast<std::uint32_t>(wasLeft);
            crossed += wasLeft;
        };
        std::array<std::uint64_t, 8> offsets{};
        for (std::size_t j = 1; j < offsets.size(); ++j) {
            offsets[j] = offsets[j - 1] + steps[(place + j - 1) % 8];
        }
        for (const std::uint64_t turn = 15 * prime; i + offsets[7] < bits; i += turn) {
            for (const std::uint64_t offset : offsets) {
                cross(i + offset);
            }
        }
        for (; i < bits; i += steps[place], place = (place + 1) % 8) {
            cross(i);
        }
        left_ -= crossed;
        next = {low_ + 2 * i, place};
    }

    // Starts a run of countUpTo calls with ascending arguments.
    void startCounting() noexcept {
        cursorBlock_ = 0;
        cursorCount_ = 0;
    }

    // The numbers of the segment up to n (n >= low, not below the previous call's) not
    // crossed off; inlined so that it takes on its caller's instruction set.
    [[gnu::always_inline]] std::uint64_t countUpTo(std::uint64_t n) noexcept {
        const std::size_t bit = static_cast<std::size_t>((n - low_) / 2);
        const std::size_t block = bit / (64 * kBlockWords);
        for (; cursorBlock_ < block; ++cursorBlock_) {
            cursorCount_ += blocks_[cursorBlock_];
        }
        std::uint64_t total = cursorCount_;
        const std::size_t word = bit / 64;
        for (std::size_t w = block * kBlockWords; w < word; ++w) {
            total += static_cast<std::uint64_t>(std::popcount(words_[w]));
        }
        return total + static_cast<std::uint64_t>(
                           std::popcount(words_[word] & (~std::uint64_t{0} >> (63 - bit % 64))));
    }

private:
    std::vector<std::uint64_t> words_;
    std::vector<std::uint32_t> blocks_;
    std::uint64_t low_ = 1;
    std::size_t bits_ = 0;
    std::uint64_t left_ = 0;
    std::size_t cursorBlock_ = 0;
    std::uint64_t cursorCount_ = 0;
};

} // namespace quorvex::detail
