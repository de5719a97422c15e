#include "presieve.hpp"

#include "popcount_clones.hpp"
#include "tuning.hpp"
#include "wheel.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace quorvex::detail {
namespace {

// Segments are filled a block at a time, each byte the AND of the patterns' bytes.
constexpr std::size_t kBlockBytes = 512;

// Segments start as the AND of repeating patterns that already have the multiples of the
// primes 7 to 157 crossed off; each group's pattern repeats after the product of its primes
// (in bytes). The sieving primes proper start at 163. Each pattern runs on for a block past
// its period, so that a block read from any phase is one run of bytes.
template <std::uint32_t... Primes>
struct PresievePattern {
    static constexpr std::size_t kLength = (std::size_t{1} * ... * Primes);
    static_assert(kLength >= kBlockBytes);
    std::array<std::uint8_t, kLength + kBlockBytes> bytes{};

    // Every bit set, then the odd multiples of each prime cleared: few enough steps for the
    // compiler to evaluate even the largest patterns.
    constexpr PresievePattern() {
        bytes.fill(0xFF);
        for (const std::size_t prime : {std::size_t{Primes}...}) {
            for (std::size_t n = prime; n < 30 * bytes.size(); n += 2 * prime) {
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
constexpr std::size_t kPatternCount = std::tuple_size_v<decltype(kPatterns)>;
constexpr std::array<std::uint32_t, 35> kPresievePrimes{
    7,  11, 13, 17, 19,  23,  29,  31,  37,  41,  43,  47,  53,  59,  61,  67,  71, 73,
    79, 83, 89, 97, 101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151, 157, 0};
static_assert(kPresievePrimes[kPresievePrimes.size() - 2] == tuning::kLargestPresievedPrime);

// The AND of the patterns' bytes from each one's phase, in one pass, so that the segment is
// written once.
template <std::size_t... I>
[[gnu::always_inline]] inline void andPatterns(std::uint8_t* __restrict out, std::size_t size,
                                               const std::array<std::size_t, kPatternCount>& phases,
                                               std::index_sequence<I...>) {
    const std::array<const std::uint8_t*, kPatternCount> from{
        (std::get<I>(kPatterns).bytes.data() + phases[I])...};
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<std::uint8_t>((from[I][i] & ...));
    }
}

} // namespace

// Wider vectors take fewer loads for the same bytes.
QUORVEX_WIDE_VECTOR_CLONES void fillFromPresievePatterns(std::uint8_t* bytes, std::size_t length,
                                                         std::uint64_t firstByte) {
    std::array<std::size_t, kPatternCount> phases{};
    std::array<std::size_t, kPatternCount> lengths{};
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((lengths[I] = std::remove_cvref_t<decltype(std::get<I>(kPatterns))>::kLength,
          phases[I] = static_cast<std::size_t>(firstByte % lengths[I])),
         ...);
    }
    (std::make_index_sequence<kPatternCount>());
    for (std::size_t done = 0; done < length; done += kBlockBytes) {
        andPatterns(bytes + done, std::min(kBlockBytes, length - done), phases,
                    std::make_index_sequence<kPatternCount>());
        for (std::size_t k = 0; k < kPatternCount; ++k) {
            phases[k] += kBlockBytes;
            phases[k] -= phases[k] >= lengths[k] ? lengths[k] : 0;
        }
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
