#include "presieve.hpp"

#include "tuning.hpp"
#include "wheel.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

namespace quorvex::detail {
namespace {

// Segments start as the AND of repeating patterns that already have the multiples of the
// primes 7 to 157 crossed off; each group's pattern repeats after the product of its primes
// (in bytes). The sieving primes proper start at 163.
template <std::uint32_t... Primes>
struct PresievePattern {
    static constexpr std::size_t kLength = (std::size_t{1} * ... * Primes);
    std::array<std::uint8_t, kLength> bytes{};

    // Every bit set, then the odd multiples of each prime cleared: few enough steps for the
    // compiler to evaluate even the largest patterns.
    constexpr PresievePattern() {
        bytes.fill(0xFF);
        for (const std::size_t prime : {std::size_t{Primes}...}) {
            for (std::size_t n = prime; n < 30 * kLength; n += 2 * prime) {
                const std::uint8_t bit = wheel::kIndexOf[n % 30];
                if (bit < 8) {
                    bytes[n / 30] = static_cast<std::uint8_t>(bytes[n / 30] & ~(1U << bit));
                }
            }
        }
    }
};

constexpr PresievePattern<7, 11, 13> kPattern0;
constexpr PresievePattern<17, 19, 23> kPattern1;
constexpr PresievePattern<29, 31> kPattern2;
constexpr PresievePattern<37, 41> kPattern3;
constexpr PresievePattern<43, 47> kPattern4;
constexpr PresievePattern<53, 59> kPattern5;
constexpr PresievePattern<61, 67> kPattern6;
constexpr PresievePattern<71, 73> kPattern7;
constexpr PresievePattern<79, 83> kPattern8;
constexpr PresievePattern<89, 97> kPattern9;
constexpr PresievePattern<101, 103> kPattern10;
constexpr PresievePattern<107, 109> kPattern11;
constexpr PresievePattern<113, 127> kPattern12;
constexpr PresievePattern<131, 137> kPattern13;
constexpr PresievePattern<139, 149> kPattern14;
constexpr PresievePattern<151, 157> kPattern15;
constexpr auto kPatterns = std::tie(
    kPattern0, kPattern1, kPattern2, kPattern3, kPattern4, kPattern5, kPattern6, kPattern7,
    kPattern8, kPattern9, kPattern10, kPattern11, kPattern12, kPattern13, kPattern14, kPattern15);
constexpr std::array<std::uint32_t, 35> kPresievePrimes{
    7,  11, 13, 17, 19,  23,  29,  31,  37,  41,  43,  47,  53,  59,  61,  67,  71, 73,
    79, 83, 89, 97, 101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151, 157, 0};
static_assert(kPresievePrimes[kPresievePrimes.size() - 2] == tuning::kLargestPresievedPrime);

// Copies (or ANDs) the pattern into the segment, from the pattern byte of the segment's
// first byte onwards, wrapping around.
template <bool kCopy, typename Pattern>
void applyPattern(std::uint8_t* segment, std::size_t length, std::uint64_t firstByte,
                  const Pattern& pattern) {
    std::size_t phase = static_cast<std::size_t>(firstByte % Pattern::kLength);
    for (std::size_t done = 0; done < length;) {
        const std::size_t chunk = std::min(length - done, Pattern::kLength - phase);
        const std::uint8_t* source = pattern.bytes.data() + phase;
        std::uint8_t* target = segment + done;
        if constexpr (kCopy) {
            std::memcpy(target, source, chunk);
        } else {
            for (std::size_t i = 0; i < chunk; ++i) {
                target[i] &= source[i];
            }
        }
        done += chunk;
        phase = 0;
    }
}

} // namespace

void fillFromPresievePatterns(std::uint8_t* bytes, std::size_t length, std::uint64_t firstByte) {
    // Chunk by chunk, so that each chunk stays in L1 while all the patterns pass over it.
    for (std::size_t from = 0; from < length; from += tuning::kChunkBytes) {
        std::uint8_t* const chunk = bytes + from;
        const std::size_t size = std::min(length - from, tuning::kChunkBytes);
        const std::uint64_t chunkFirst = firstByte + from;
        std::apply(
            [&](const auto& head, const auto&... rest) {
                applyPattern<true>(chunk, size, chunkFirst, head);
                (applyPattern<false>(chunk, size, chunkFirst, rest), ...);
            },
            kPatterns);
    }
}

void restorePresievedPrimes(std::uint8_t* bytes, std::size_t length, std::uint64_t base,
                            std::uint64_t segmentStart) {
    for (std::size_t i = 0; kPresievePrimes[i] != 0; ++i) {
        const std::uint32_t prime = kPresievePrimes[i];
        if (prime >= base && (prime - base) / 30 >= segmentStart &&
            (prime - base) / 30 < segmentStart + length) {
            const auto index = static_cast<std::size_t>((prime - base) / 30 - segmentStart);
            bytes[index] =
                static_cast<std::uint8_t>(bytes[index] | (1U << wheel::kIndexOf[prime % 30]));
        }
    }
}

} // namespace quorvex::detail
