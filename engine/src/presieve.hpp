#pragma once

// Segments of the sieve start from repeating patterns that already have the multiples of the
// primes 7 to kLargestPresievedPrime crossed off; the sieving primes proper start above it.

#include <cstddef>
#include <cstdint>

namespace quorvex::detail {

// The first prime the sieve crosses off itself.
inline constexpr std::uint32_t kFirstCrossingPrime = 163;

// Fills `length` bytes of sieve, whose first byte is global byte `firstByte` (30 numbers a
// byte from 0), with the AND of the patterns.
void fillFromPresievePatterns(std::uint8_t* bytes, std::size_t length, std::uint64_t firstByte);

// Sets again the bits of the pre-sieved primes themselves, which the patterns cleared, in
// `length` bytes from byte `segmentStart` of a sieve whose byte 0 starts after `base`.
void restorePresievedPrimes(std::uint8_t* bytes, std::size_t length, std::uint64_t base,
                            std::uint64_t segmentStart);

} // namespace quorvex::detail
