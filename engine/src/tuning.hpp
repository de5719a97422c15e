#pragma once

// Every tunable number of the engine, in one place. None of them changes an answer; they
// only move work between trial division, the sieve and the probable-prime test.

#include <cstddef>
#include <cstdint>

namespace quorvex::tuning {

// Primality: odd primes tried by division before the probable-prime test. Most random
// candidates fall here, so the screen pays for itself up to about this many primes.
inline constexpr std::size_t kScreenPrimeCount = 30; // 3 .. 127

// Factorization: odd primes tried by division before the split into large factors.
inline constexpr std::size_t kFactorTrialPrimeCount = 300; // 3 .. 1993

// The table of small primes shared by the screen, trial division and the sieve's
// pre-sieve; every prime below this bound.
inline constexpr std::uint32_t kSmallPrimeBound = 1U << 16;

// Pollard-Brent rho: iterations between two gcds. Rho splits numbers below kEcmFrom,
// whose factors are small enough for it, and whatever the curves leave.
inline constexpr unsigned kRhoBatch = 128;

// Elliptic curves: stage bounds for factors of up to 32 bits, and how many curves to try
// before falling back to rho.
inline constexpr std::uint64_t kEcmFrom = std::uint64_t{1} << 40;
inline constexpr std::uint32_t kEcmB1 = 125;
inline constexpr std::uint32_t kEcmB2 = 25 * kEcmB1;
inline constexpr std::uint64_t kEcmMaxCurves = 300;

// Sieve segment sizes in bytes (30 numbers a byte). Both fit the L2 cache; measured on the
// reference machine, 256 KiB beat 32 KiB (L1-sized) by a quarter for [1, 10^9]. Sieves with
// many large sieving primes take the large one, which spreads the per-prime cost of a
// segment over more numbers.
inline constexpr std::size_t kSegmentBytesSmall = 256 * 1024;
inline constexpr std::size_t kSegmentBytesLarge = 512 * 1024;
// Sieving primes above this switch the sieve to the large segment.
inline constexpr std::uint64_t kLargeSegmentSieveLimit = 1U << 20;

// Several threads: a range is cut into pieces that the threads take in turn. A counted piece
// spans this many segments; a streamed one, which waits in memory for its turn, at least
// this many numbers and no more than hold about kStreamPiecePrimes primes. Both grow to this
// many numbers per sieving prime where they can, since each is placed anew at a piece's start.
inline constexpr std::uint64_t kCountPieceSegments = 8;
inline constexpr std::uint64_t kStreamPieceMinWidth = std::uint64_t{1} << 21;
inline constexpr std::uint64_t kStreamPiecePrimes = std::uint64_t{1} << 17;
inline constexpr std::uint64_t kPieceNumbersPerSievingPrime = 256;

// Sieve or test: a range is sieved with every prime up to sqrt(upper) when that bound is
// at most kAlwaysFullSieveLimit. Above, a cost model picks the cheapest of three ways: the
// sieving primes kept in memory (made by a plain sieve at kMakeNanosPerNumber per number up to
// the root, placed once at kPlaceNanosPerPrime each, and walked by every segment at
// kWalkNanosPerPrime each); the sieving primes generated afresh for each segment of
// kStreamedSegmentBytes (kGenerateNanosPerNumber per number up to the root, then placed), so
// that none is kept; or a pre-sieve up to width / kPartialSieveDivisor (within the bounds
// below) and the probable-prime test of every survivor above the square of that bound, at
// kPrimeTestNanos for a prime and kCompositeTestNanos for a composite.
inline constexpr std::uint64_t kAlwaysFullSieveLimit = 1U << 16;
inline constexpr std::uint64_t kPartialSieveDivisor = 16;
inline constexpr std::uint64_t kMinSieveLimit = 1U << 10;
inline constexpr std::size_t kStreamedSegmentBytes = 4 * 1024 * 1024;
inline constexpr double kMakeNanosPerNumber = 1.0;
inline constexpr double kPlaceNanosPerPrime = 12;
inline constexpr double kWalkNanosPerPrime = 2.5;
inline constexpr double kGenerateNanosPerNumber = 0.5;
inline constexpr double kPrimeTestNanos = 600;
inline constexpr double kCompositeTestNanos = 110;
// The largest sieving prime kept in memory (4 to 16 bytes each).
inline constexpr std::uint64_t kMaxSieveLimit = 1U << 26;
static_assert(kMaxSieveLimit < (std::uint64_t{1} << 32), "its square must fit in 64 bits");

// Counting: ranges at least kCombinatorialWidthFactor * upper^(2/3) wide are counted as
// pi(upper) - pi(lower - 1) by the combinatorial method, from kCombinatorialFrom up to
// kMaxCombinatorialCount; narrower ones, and everything outside, by the sieve.
inline constexpr std::uint64_t kCombinatorialFrom = 10'000'000;
inline constexpr std::uint64_t kMaxCombinatorialCount = 1'000'000'000'000'000'000;
// Measured: pi(x) costs about as much as sieving 5 * x^(2/3) numbers, and a range needs two.
inline constexpr double kCombinatorialWidthFactor = 8.0;
// The leaves' bound y = kLeafAlpha * x^(1/3): a larger y moves work from the sieve of
// [1, x / y] to the leaves. Between 2 and 8 the time hardly moves from 10^11 to 10^15.
inline constexpr double kLeafAlpha = 4.0;
// The segment of the odd numbers that phi is counted in: sqrt(x / y) bits within these.
inline constexpr std::size_t kPhiSegmentBitsMin = std::size_t{1} << 16;
inline constexpr std::size_t kPhiSegmentBitsMax = std::size_t{1} << 19;
// Primes walked from the top down are sieved in chunks of this many numbers.
inline constexpr std::uint64_t kDescendingChunk = std::uint64_t{1} << 22;

// A list refused for its length names its exact count when its end is at most this (the
// count then takes well under a second), else a proven upper bound.
inline constexpr std::uint64_t kExactRefusalCountLimit = 10'000'000'000'000;

// primesInRange refuses a list whose upper-bound size exceeds physical memory times this.
inline constexpr double kListMemoryFraction = 0.5;

} // namespace quorvex::tuning
