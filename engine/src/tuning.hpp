#pragma once

// Every tunable number of the engine, in one place. None of them changes an answer; they
// only move work between trial division, the sieve and the probable-prime test.

#include <array>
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

// Sieve segments in bytes (30 numbers a byte): 2^kSegmentShift, half of this machine's 1 MiB
// L2 cache (its L1 holds 48 KiB), so that the segment stays in L2 while the sieving primes
// and buckets stream through. Measured on windows of 10^8 from 10^12 to 10^16: 2^19 beat
// 2^18 by up to a sixth at 10^12 (half the walks of the primes that walk every segment).
// Sieved counts take segments of 2^kCountSegmentShift, all of L2: with the walking primes in
// lanes of 8 bytes and the buckets' first slabs in huge pages, 2^20 was 3 to 5 % faster on
// windows of 10^8 from 10^12 to 10^15 (fewer visits of every walking and bucket prime) and
// equal from 10^16 up, but lists, which collect every segment's primes, and pi(x)'s sieve
// 2 to 3 % slower. The sparse buckets pack a segment's byte and a state in 32 bits, so 2^20
// is the most.
inline constexpr unsigned kSegmentShift = 19;
inline constexpr unsigned kCountSegmentShift = 20;
// Segments start from patterns that have the multiples of the primes up to this one crossed
// off; one more pattern costs far less than the crossings of its primes (a fifth faster at
// 10^10, a few per cent at 10^12 than up to 97). Up to 233 was 7 % faster at 10^10 but 2 %
// slower from 10^11 to 10^13.
inline constexpr std::uint32_t kLargestPresievedPrime = 157;
// Sieving primes up to kChunkedPrimeLimit hit a segment so often that they cross it in
// chunks of kChunkBytes (within L1), each chunk by all of them in turn; each has 40
// multiples or more in a chunk, so the calls per chunk cost little. 40 KiB was up to 2 %
// faster on counts but 1 to 2 % slower on pi(10^13)'s sieve, 24 KiB 2 % slower.
inline constexpr std::size_t kChunkBytes = std::size_t{1} << 15;
inline constexpr std::uint64_t kChunkedPrimeLimit = kChunkBytes / 5;
// Sieving primes up to kBucketPrimeFactor times 2^kSegmentShift (or a shorter segment's
// bytes) have 16 multiples or more in every segment of that size and walk every segment;
// larger ones wait in buckets for the segments they hit (0.25 to 0.5 measured a few per cent
// faster than 1 to 4). Those above kSparsePrimeFactor times as many have two multiples in
// such a segment or fewer: each of their entries crosses one multiple and is filed again,
// which keeps the loop free of unpredictable branches (8 % faster at 10^14); the others
// cross all of a segment's multiples at once (the other way round was 8 % slower at 10^12).
// Factors 2 and 8 measured no faster than 4; the counts' larger segments keep the same
// limits (other limits there measured within 2 %). The walking limit stays at or above
// 2^16, so that the table's primes all walk in full segments (below it, windows of 7 * 10^7
// near 5 * 10^18 came out wrong; not looked into).
inline constexpr double kBucketPrimeFactor = 0.5;
inline constexpr double kSparsePrimeFactor = 4;
static_assert(kBucketPrimeFactor * (std::size_t{1} << kSegmentShift) >= 65536);

// Several threads: a range is cut into pieces that the threads take in turn. A counted piece
// spans this many segments; a streamed one, which waits in memory for its turn, at least
// this many numbers and no more than hold about kStreamPiecePrimes primes. Both grow to this
// many numbers per sieving prime where they can, since each is placed anew at a piece's start.
inline constexpr std::uint64_t kCountPieceSegments = 8;
inline constexpr std::uint64_t kStreamPieceMinWidth = std::uint64_t{1} << 21;
inline constexpr std::uint64_t kStreamPiecePrimes = std::uint64_t{1} << 17;
inline constexpr std::uint64_t kPieceNumbersPerSievingPrime = 256;

// Sieve or test: a range is sieved with every prime up to sqrt(upper) when that bound is
// at most kAlwaysFullSieveLimit. Above, a cost model picks the cheapest of three ways:
// - the sieving primes kept: made by a sieve of their own at kMakeNanosPerNumber per number
//   up to the root and placed once at kPlaceNanosPerPrime each; those walking every segment
//   cost kWalkNanosPerPrime each there, those in the buckets kBucketNanosPerHit for each
//   multiple. Not taken when the buckets would hold more than kMaxBucketBytes
//   (kBucketEntryBytes a prime);
// - the sieving primes made and placed afresh for each segment of kStreamedSegmentBytes and
//   crossed off at once, kStreamedNanosPerHit a multiple (out of cache), none kept;
// - a pre-sieve up to the power of two from kMinSieveLimit up that costs least, and the
//   probable-prime test of every survivor above the square of that bound, at
//   kPrimeTestNanos for a prime and kCompositeTestNanos for a composite; a sieving prime
//   above the width costs kScreenNanosPerPrime to find it has no multiple there.
inline constexpr std::uint64_t kAlwaysFullSieveLimit = 1U << 16;
inline constexpr std::uint64_t kMinSieveLimit = 1U << 10;
inline constexpr std::size_t kStreamedSegmentBytes = 4 * 1024 * 1024;
inline constexpr double kMakeNanosPerNumber = 0.3;
inline constexpr double kPlaceNanosPerPrime = 4;
inline constexpr double kWalkNanosPerPrime = 2.5;
inline constexpr double kBucketNanosPerHit = 2;
inline constexpr double kScreenNanosPerPrime = 1;
inline constexpr double kStreamedNanosPerHit = 15;
inline constexpr double kBucketEntryBytes = 8;
// The first kHugePageBucketSlabs slabs (2 MiB each) of a thread's bucket blocks are mapped
// in huge pages: one fault instead of 512 (narrow counts from 10^14 to 10^18 a tenth to a
// sixth faster); beyond that the kernel's zeroing of whole huge pages cost more than it saved
// (a count of 3 * 10^9 at 10^19, 500 MiB of buckets, 14 % slower all in huge pages).
inline constexpr std::size_t kHugePageBucketSlabs = 32;
// (640 MiB: a count of 1.3 * 10^9 numbers at the top fits one piece, 3 * 10^9 at 10^19 three
// pieces with their table, a tenth faster than 512 MiB and within primesieve's memory.)
inline constexpr double kMaxBucketBytes = 640.0 * 1024 * 1024;
// On several threads the buckets of a count share what one thread's would take, each
// thread at least this many bytes (a few segments' worth), so low down pieces stay wide.
inline constexpr double kMinThreadBucketBytes = 8.0 * 1024 * 1024;
inline constexpr double kPrimeTestNanos = 700;
// A sieved count's pieces on several threads: a number costs kSegmentNanosPerNumber and,
// for each of its multiples crossed off, kWalkCrossNanos by a prime that walks every segment
// or kBucketCrossNanos by one from the buckets; each piece starts by reading every sieving
// prime and placing those with a multiple in it, kStartNanosPerPrime each (and
// kPlaceNanosPerPrime more for those below the width). Measured on 10^9 at 10^16 and
// 1.3 * 10^9 at 2^64, band by band. That tells how many threads and pieces pay for the start
// of each piece, and where the bands of the sieving primes split their work evenly.
inline constexpr double kSegmentNanosPerNumber = 0.05;
inline constexpr double kWalkCrossNanos = 0.5;
inline constexpr double kBucketCrossNanos = 3.5;
inline constexpr double kStartNanosPerPrime = 3;
inline constexpr double kCompositeTestNanos = 130;

// Counting: ranges wider than w(upper) upper^(2/3) are counted as pi(upper) - pi(lower - 1) by
// the combinatorial method from kCombinatorialFrom up; narrower ones, and everything below, by
// the sieve. w at 10^10, 10^11, ..., 10^19 is kThroughPiWidths (between them a geometric mean,
// outside them the nearest): measured on one thread (a sieved number costs more the higher it
// lies, pi less than x^(2/3) says), it is the width where sieving costs what the two pi cost.
inline constexpr std::uint64_t kCombinatorialFrom = 10'000'000;
inline constexpr double kThroughPiWidthsFrom = 10.0;
inline constexpr std::array<double, 10> kThroughPiWidths{6.7,  4.2,  2.35, 1.0,  0.77,
                                                         0.52, 0.41, 0.32, 0.22, 0.12};
// The leaves' bounds y = alphaY * x^(1/3) and z = alphaZ * y: a larger y moves work from
// P2's sieve up to x / y to the easy leaves, a larger z from the hard leaves' sieve up to
// x / z to the ordinary and easy leaves. alphaY is kLeafAlphaLow up to 10^kLeafAlphaFrom,
// then grows with d powers of ten above as kLeafAlphaLinear d + kLeafAlphaSquare d^2, up to
// kLeafAlphaHigh. Measured one term at a time, best of the grid of alphaY and alphaZ from 2
// to 6 (within 2 % of it): 4 and 3 to 4 at 10^13, 4 to 5.5 and 3 to 4 at 10^15, 5.5 and 4 at
// 10^16, 7 and 3 at 10^17, 8.5 to 10 and 3.5 at 10^18; a z twice y was 4 to 10 % slower.
inline constexpr double kLeafAlphaLow = 4.0;
inline constexpr double kLeafAlphaFrom = 13.0;
inline constexpr double kLeafAlphaLinear = 0.2;
inline constexpr double kLeafAlphaSquare = 0.15;
inline constexpr double kLeafAlphaHigh = 16.0;
inline constexpr double kLeafAlphaZ = 3.5;
// The segment of the numbers coprime to 30 that phi is counted in, 240 a word: sqrt(x / z) / 8
// words (rounded up to a power of two) within these, so at most 32 KiB, within L1. Segments
// of 2^17 numbers were 7 % slower at 10^15 and 10^16, and 2^13 or 2^14 words no faster.
inline constexpr std::size_t kPhiSegmentWordsMin = std::size_t{1} << 9;
inline constexpr std::size_t kPhiSegmentWordsMax = std::size_t{1} << 12;
// The hard leaves' segments are taken in runs, the k-th 1 + k / kHardLeafRunGrowth long.
inline constexpr std::uint64_t kHardLeafRunGrowth = 8;
// P2's quotients are cut into at least kP2MinPieces pieces, where each still spans
// kP2MinPieceWidth numbers, so that threads share even a small count.
inline constexpr std::uint64_t kP2MinPieces = 16;
inline constexpr std::uint64_t kP2MinPieceWidth = std::uint64_t{1} << 16;
// A piece of P2's sieve may span this many segments (or more, as a count's pieces): each
// piece places every sieving prime anew and maps buckets of its own, which cost a tenth of
// the sieving at 2^64 with 8.
inline constexpr std::uint64_t kP2PieceSegments = 64;
// Where a combinatorial count's time goes, for its progress line. With d the decades of x
// above 10^kTimePartsFrom, P2 takes kP2TimePart + kP2TimePartPerDecade d of it, the easy leaves
// kEasyTimePart + kEasyTimePartPerDecade d, the hard leaves the rest (the tables and the
// ordinary leaves next to nothing); within each term the tenths of its items take these
// parts of its time. Measured term by term and item by item from 10^13 to 10^19.
inline constexpr double kTimePartsFrom = 13.0;
inline constexpr double kP2TimePart = 0.19;
inline constexpr double kP2TimePartPerDecade = 0.009;
inline constexpr double kEasyTimePart = 0.22;
inline constexpr double kEasyTimePartPerDecade = 0.017;
inline constexpr std::array<double, 10> kP2TimeByTenths{0.22, 0.09, 0.09, 0.09, 0.09,
                                                        0.09, 0.09, 0.09, 0.09, 0.08};
inline constexpr std::array<double, 10> kEasyTimeByTenths{0.25,  0.19, 0.14,  0.10,  0.075,
                                                          0.055, 0.04, 0.025, 0.012, 0.093};
inline constexpr std::array<double, 10> kHardTimeByTenths{0.38,  0.16,  0.08,  0.056, 0.049,
                                                          0.049, 0.051, 0.054, 0.059, 0.062};
// A count of pi(x) runs on no more threads than x^(2/3) / kCountNumbersPerThread + 1.
inline constexpr double kCountNumbersPerThread = 1 << 23;
// The easy leaves are summed in batches of this many primes, which threads take in turn;
// those whose values lie above the pi table in windows of this many numbers (a multiple of
// 240), each sieved by the thread that takes it.
inline constexpr std::uint64_t kEasyLeafBatch = 16;
inline constexpr std::uint64_t kEasyLeafWindow = std::uint64_t{240} << 14;
// The ordinary leaves of the primes above sqrt(z), one each, in batches of this many.
inline constexpr std::uint64_t kOrdinaryLeafBatch = 4096;
// Primes walked from the top down are sieved in chunks of this many numbers.
inline constexpr std::uint64_t kDescendingChunk = std::uint64_t{1} << 19;

// A list refused for its length names its exact count when its end is at most this (the
// count then takes well under a second), else a proven upper bound.
inline constexpr std::uint64_t kExactRefusalCountLimit = 10'000'000'000'000;

// primesInRange refuses a list whose upper-bound size exceeds physical memory times this.
inline constexpr double kListMemoryFraction = 0.5;

} // namespace quorvex::tuning
