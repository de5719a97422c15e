#pragma once

// The sieve that phi is counted in: a segment of the numbers coprime to 30, one bit each and
// 240 numbers a word, with a count per block of words so that crossing off and a run of
// ascending queries stay cheap.

#include "count_tables.hpp"
#include "wheel.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quorvex::detail {

// The numbers coprime to 30 that are free of 7, 11 and 13 repeat every 1001 bytes of the
// wheel of 30 (the primes themselves are not free); the bytes go on past one period so that
// the 8 from any position within it can be read at once.
inline constexpr std::uint32_t kWheelPeriod = 7 * 11 * 13;
struct WheelPattern {
    std::array<std::uint8_t, kWheelPeriod + 8> bytes{};
    constexpr WheelPattern() {
        for (std::uint32_t t = 0; t < bytes.size(); ++t) {
            for (std::uint32_t j = 0; j < 8; ++j) {
                const std::uint32_t n = 30 * t + wheel::kResidues[j];
                const bool free = n % 7 != 0 && n % 11 != 0 && n % 13 != 0;
                bytes[t] = static_cast<std::uint8_t>(bytes[t] | (free ? 1U << j : 0U));
            }
        }
    }
};
inline constexpr WheelPattern kWheelPattern;

// For k modulo 30: how far the next k coprime to 30 lies.
inline constexpr auto kWheelDistance = wheel::kDistanceUp;

// One segment [low, high) of the numbers coprime to 30 (low a multiple of 240), for phi. Each
// block of kBlockWords words keeps its count of numbers left, so crossing off costs one
// decrement and a run of ascending queries walks the blocks once.
class WheelSegment {
public:
    static constexpr std::size_t kBlockWords = 4;

    explicit WheelSegment(std::size_t words)
        : words_(words + kBlockWords), blocks_(words_.size() / kBlockWords + 1) {}

    // The numbers of [low, high) free of the tiny primes, copied from their pattern.
    void reset(std::uint64_t low, std::uint64_t high) {
        low_ = low;
        bytes_ = static_cast<std::size_t>((high - low + 29) / 30);
        const std::size_t used = (high - low + kPiSpan - 1) / kPiSpan;
        auto t = static_cast<std::uint32_t>(low / 30 % kWheelPeriod);
        for (std::size_t w = 0; w < used; ++w) {
            std::memcpy(&words_[w], kWheelPattern.bytes.data() + t, 8);
            t += 8;
            t -= t >= kWheelPeriod ? kWheelPeriod : 0;
        }
        words_[used - 1] &= kWheelMasks.masks[(high - 1 - low) % kPiSpan];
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

    // The next multiple p k of a sieving prime to cross off, k coprime to 30, as the byte it
    // falls on and k's place among the eight residues; it carries over from one segment to
    // the next.
    struct Multiple {
        std::uint64_t value = 0;
        std::size_t place = 0;
    };

    // The first multiple of prime to cross off from low on: the prime itself or above.
    static Multiple firstMultiple(std::uint64_t prime, std::uint64_t low) {
        const std::uint64_t start = std::max(low, prime);
        std::uint64_t k = (start + prime - 1) / prime;
        k += kWheelDistance[k % 30];
        return {prime * k, wheel::kIndexOf[k % 30]};
    }

    // Crosses off the multiples of prime coprime to 30 from `next` on (the others are gone
    // already), and leaves `next` at the first one past the segment. Whole turns of the wheel
    // (8 multiples in `prime` bytes) go unrolled, the rest one by one.
    void crossOff(std::uint64_t prime, Multiple& next) {
        const std::size_t row = 8 * wheel::kIndexOf[prime % 30];
        const std::uint64_t quotient = prime / 30;
        // The byte steps and the bits from each of the eight places on.
        std::array<std::uint64_t, 8> steps{};
        std::array<std::uint8_t, 8> bits{};
        for (std::size_t j = 0; j < 8; ++j) {
            steps[j] = quotient * wheel::kSteps[j] + wheel::kCrossing.extraBytes[row + j];
            bits[j] = static_cast<std::uint8_t>(std::countr_zero(static_cast<unsigned>(
                static_cast<std::uint8_t>(~wheel::kCrossing.keepMask[row + j]))));
        }
        // In locals, which the stores to the bytes cannot alias.
        auto* const bytes = reinterpret_cast<std::uint8_t*>(words_.data());
        const std::size_t end = bytes_;
        std::size_t place = next.place;
        std::uint64_t crossed = 0;
        std::uint64_t i = (next.value - low_) / 30;
        const auto cross = [&](std::uint64_t byte, unsigned bit) {
            const unsigned wasLeft = (bytes[byte] >> bit) & 1U;
            bytes[byte] = static_cast<std::uint8_t>(bytes[byte] & ~(1U << bit));
            blocks_[byte / (8 * kBlockWords)] -= wasLeft;
            crossed += wasLeft;
        };
        std::array<std::uint64_t, 8> offsets{};
        std::array<std::uint8_t, 8> turnBits{};
        turnBits[0] = bits[place];
        for (std::size_t j = 1; j < 8; ++j) {
            offsets[j] = offsets[j - 1] + steps[(place + j - 1) % 8];
            turnBits[j] = bits[(place + j) % 8];
        }
        for (; i + offsets[7] < end; i += prime) {
            for (std::size_t j = 0; j < 8; ++j) {
                cross(i + offsets[j], turnBits[j]);
            }
        }
        for (; i < end; i += steps[place], place = (place + 1) % 8) {
            cross(i, bits[place]);
        }
        left_ -= crossed;
        // The byte of the next multiple, as a number on it: only its byte counts.
        next = {low_ + 30 * i, place};
    }

    // Starts a run of countUpTo calls with ascending arguments.
    void startCounting() noexcept {
        cursorBlock_ = 0;
        cursorCount_ = 0;
    }

    // The numbers of the segment up to n (n >= low, not below the previous call's) not
    // crossed off; inlined so that it takes on its caller's instruction set.
    [[gnu::always_inline]] std::uint64_t countUpTo(std::uint64_t n) noexcept {
        const std::uint64_t offset = n - low_;
        const std::size_t word = static_cast<std::size_t>(offset / kPiSpan);
        const std::size_t block = word / kBlockWords;
        for (; cursorBlock_ < block; ++cursorBlock_) {
            cursorCount_ += blocks_[cursorBlock_];
        }
        std::uint64_t total = cursorCount_;
        for (std::size_t w = block * kBlockWords; w < word; ++w) {
            total += static_cast<std::uint64_t>(std::popcount(words_[w]));
        }
        return total + static_cast<std::uint64_t>(
                           std::popcount(words_[word] & kWheelMasks.masks[offset % kPiSpan]));
    }

private:
    std::vector<std::uint64_t> words_;
    std::vector<std::uint32_t> blocks_;
    std::uint64_t low_ = 0;
    std::size_t bytes_ = 0;
    std::uint64_t left_ = 0;
    std::size_t cursorBlock_ = 0;
    std::uint64_t cursorCount_ = 0;
};

} // namespace quorvex::detail
