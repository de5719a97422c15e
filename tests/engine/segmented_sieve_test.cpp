// The sieve's three ways (sieving primes kept in buckets, made afresh per large segment, or
// a partial sieve with tested survivors), with the sieving primes made by each sieve or read
// from a table made once, against the primality test, at every height and where a large
// sieving prime's multiple falls on a segment's edge.

#include "engine/primality.hpp"
#include "probable_prime.hpp"
#include "segmented_sieve.hpp"
#include "sieving_prime_source.hpp"
#include "tuning.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace quorvex::detail {
namespace {

using List = std::vector<std::uint64_t>;

List listByTest(std::uint64_t lower, std::uint64_t upper) {
    List list;
    for (std::uint64_t n = lower;; ++n) {
        if (isPrimeNumber(n)) {
            list.push_back(n);
        }
        if (n == upper) {
            return list;
        }
    }
}

List sieve(std::uint64_t lower, std::uint64_t upper, const SievePlan& plan) {
    SegmentedSieve sieve(lower, upper, plan);
    const auto batch = std::make_unique<std::uint64_t[]>(sieve.maxPrimesPerSegment());
    List primes;
    std::uint64_t counted = 0;
    while (sieve.sieveNext()) {
        const std::size_t found = sieve.collect(batch.get());
        primes.insert(primes.end(), batch.get(), batch.get() + found);
        counted += sieve.count();
    }
    EXPECT_EQ(counted, primes.size()) << lower << ".." << upper;
    return primes;
}

constexpr std::uint64_t kTop = ~std::uint64_t{0};

struct Way {
    const char* name;
    bool full;
    bool streamed;
    bool fromTable = false;
};
constexpr Way kKept{"kept", true, false};
constexpr Way kStreamed{"streamed", true, true};
constexpr Way kTested{"tested", false, false};
constexpr Way kKeptFromTable{"kept, from a table", true, false, true};

// Every sieving prime below 2^32, made once (chunks in an odd order, as threads would).
const SievingPrimeTable& tableUpToTheTop() {
    static const SievingPrimeTable table = [] {
        SievingPrimeTable made(integerSquareRoot(kTop));
        for (std::uint64_t k = made.chunks(); k-- > 0;) {
            made.makeChunk(k);
        }
        return made;
    }();
    return table;
}

SievePlan planFor(const Way& way, std::uint64_t upper) {
    SievePlan plan(SievePlan::Way{way.full ? integerSquareRoot(upper) : 3000, way.streamed});
    if (way.fromTable) {
        plan.primes = &tableUpToTheTop();
    }
    return plan;
}

// The table holds exactly the primes from 2^16 to its limit, the first and last among them,
// and the bands of threads that share a piece take every one of them once.
TEST(SegmentedSieve, ATableHoldsThePrimesUpToItsLimit) {
    // The last limit reaches into the first run of 2^22 numbers.
    for (const std::uint64_t limit : {std::uint64_t{70'001}, std::uint64_t{4'500'007}}) {
        SievingPrimeTable table(limit);
        for (std::uint64_t k = 0; k < table.chunks(); ++k) {
            table.makeChunk(k);
        }
        for (const std::uint64_t upTo : {limit, limit - 1, std::uint64_t{65'537}}) {
            const List expected = listByTest(tuning::kSmallPrimeBound, upTo);
            for (const unsigned bands : {1U, 3U}) {
                for (const bool made : {false, true}) {
                    List read;
                    for (unsigned b = 0; b < bands; ++b) {
                        const SievingBand band{b, bands};
                        SievingPrimeSource source =
                            made ? SievingPrimeSource(tuning::kSmallPrimeBound, upTo, band)
                                 : SievingPrimeSource(table, upTo, band);
                        for (auto batch = source.next(); !batch.empty(); batch = source.next()) {
                            for (const std::uint32_t prime : batch) {
                                EXPECT_TRUE(band.takesRun(prime)) << prime;
                            }
                            read.insert(read.end(), batch.begin(), batch.end());
                        }
                    }
                    std::sort(read.begin(), read.end());
                    EXPECT_EQ(read, expected)
                        << limit << " " << upTo << " " << bands << (made ? " made" : " read");
                }
            }
        }
    }
}

// Windows across each power of ten from 10^10 and below 2^64, where the sieving primes reach
// up to 2^32: every way gives exactly the primes the test finds. The thread sanitizer's build
// stops at 10^16 (the highest windows cost minutes there, and this case starts no thread).
TEST(SegmentedSieve, EveryWayAgreesWithTheTestAtEveryHeight) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> windows;
    std::uint64_t power = 10'000'000'000ULL;
    const int highest = QUORVEX_UNDER_THREAD_SANITIZER ? 16 : 19;
    for (int k = 10; k <= highest; ++k, power *= 10) {
        windows.emplace_back(power - 60'000, power + 60'000);
    }
    if (!QUORVEX_UNDER_THREAD_SANITIZER) {
        windows.emplace_back(kTop - 120'000, kTop);
    }
    for (const auto& [lower, upper] : windows) {
        const List expected = listByTest(lower, upper);
        for (const Way& way : {kKept, kStreamed, kTested, kKeptFromTable}) {
            ASSERT_EQ(sieve(lower, upper, planFor(way, upper)), expected)
                << way.name << " " << lower << ".." << upper;
        }
    }
}

// A prime from the buckets whose multiple is the first or the last number of a segment, or
// whose square (where its crossing starts) is: the primes around that edge are still right.
// Both kinds of bucket prime: one with several multiples in a segment, and one above the
// sparse limit that crosses one multiple at a time.
TEST(SegmentedSieve, BucketPrimesHittingASegmentEdge) {
    const std::uint64_t segmentBytes = std::uint64_t{1} << tuning::kSegmentShift;
    const std::uint64_t segmentNumbers = 30 * segmentBytes;
    const auto firstPrimeAbove = [](double bound) {
        auto n = static_cast<std::uint64_t>(bound) + 1;
        while (!isPrimeNumber(n)) {
            ++n;
        }
        return n;
    };
    const auto segmentBytesAsDouble = static_cast<double>(segmentBytes);
    for (const std::uint64_t prime :
         {firstPrimeAbove(2 * tuning::kBucketPrimeFactor * segmentBytesAsDouble),
          firstPrimeAbove(tuning::kSparsePrimeFactor * segmentBytesAsDouble)}) {
        // Multiples n of the prime that it crosses off itself (the cofactor free of 7 and
        // 11, the sparse buckets' wheel skips the others); each sieve starts at a multiple of
        // 30 so that n is the first number of its second segment (n = 1 mod 30) or the last
        // of its first (n = 29 mod 30).
        List multiples;
        for (std::uint64_t cofactor = prime + 1; multiples.size() < 4; ++cofactor) {
            const std::uint64_t n = prime * cofactor;
            if ((n % 30 == 1 || n % 30 == 29) && cofactor % 7 != 0 && cofactor % 11 != 0) {
                multiples.push_back(n);
            }
        }
        // A prime whose square, where its crossing off starts, is the first number of a
        // segment.
        std::uint64_t late = prime + 2;
        while (!isPrimeNumber(late) || late * late % 30 != 1) {
            late += 2;
        }
        multiples.push_back(late * late);
        for (const std::uint64_t n : multiples) {
            const std::uint64_t edge = n % 30 == 1 ? n - 1 : n + 1; // where the segments meet
            const std::uint64_t lower = edge - segmentNumbers;
            const std::uint64_t upper = edge + 2 * segmentNumbers;
            const List primes = sieve(lower, upper, planFor(kKept, upper));
            const List near(std::lower_bound(primes.begin(), primes.end(), edge - 3000),
                            std::upper_bound(primes.begin(), primes.end(), edge + 3000));
            ASSERT_EQ(near, listByTest(edge - 3000, edge + 3000)) << prime << " " << n;
            // Away from the edge, against segments that meet elsewhere.
            ASSERT_EQ(primes, sieve(lower, upper, planFor(kStreamed, upper))) << prime << " " << n;
        }
    }
}

// Many segments with sieving primes far larger than a segment: the buckets' ring wraps
// around several times, primes just above the sparse limit hit a segment twice, and the end
// of the range cuts a segment short.
TEST(SegmentedSieve, KeptAndStreamedAgreeOverManySegments) {
    const std::uint64_t lower = 100'000'000'000'017ULL;
    const std::uint64_t upper = lower + 150'000'000;
    EXPECT_EQ(sieve(lower, upper, planFor(kKept, upper)),
              sieve(lower, upper, planFor(kStreamed, upper)));
}

// Sieving primes from 2^16 up are placed as their squares pass (the root of the bounds is
// 70,710 to 72,801), each into the lanes of the primes that walk every segment, which grow
// as they come while others are halfway through their wheel.
TEST(SegmentedSieve, WalkingPrimesJoinAsTheirSquaresPass) {
    const std::uint64_t lower = 5'000'000'000;
    const std::uint64_t upper = 5'300'000'000;
    for (const Way& way : {kKept, kKeptFromTable}) {
        SegmentedSieve sieve(lower, upper, planFor(way, upper));
        std::uint64_t count = 0;
        while (sieve.sieveNext()) {
            count += sieve.count();
        }
        EXPECT_EQ(count, 13'416'737U) << way.name; // pi(upper) - pi(lower - 1)
    }
}

} // namespace
} // namespace quorvex::detail
