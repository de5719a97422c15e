#include "count_easy_leaves.hpp"
#include "count_hard_leaves.hpp"
#include "count_ordinary_leaves.hpp"
#include "count_tables.hpp"
#include "engine/prime_range.hpp"
#include "prime_count.hpp"
#include "range_count.hpp"
#include "tuning.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <stop_token>
#include <thread>

namespace quorvex {
namespace {

using detail::CountBounds;
using detail::LeafTables;
using detail::sievePrimeCount;

// pi(x) where no stop can come, so there is always a count.
std::uint64_t primePi(Number x, unsigned threads = 1) {
    return detail::primePi(x, threads).value();
}

struct PiCase {
    Number x;
    std::uint64_t pi;
};

class KnownPi : public testing::TestWithParam<PiCase> {};

TEST_P(KnownPi, CombinatorialCountGivesTheKnownValueOnAnyNumberOfThreads) {
    for (const unsigned threads : {1U, 2U, 4U}) {
        EXPECT_EQ(primePi(GetParam().x, threads), GetParam().pi) << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(
    PowersAndEdges, KnownPi,
    testing::Values(
        PiCase{0, 0}, PiCase{1, 0}, PiCase{2, 1}, PiCase{10, 4}, PiCase{100, 25},
        PiCase{1'000'000, 78'498}, PiCase{10'000'000, 664'579}, PiCase{Number{1} << 24, 1'077'871},
        PiCase{Number{1} << 28, 14'630'843}, PiCase{100'000'000, 5'761'455},
        PiCase{1'000'000'000, 50'847'534}, PiCase{Number{1} << 30, 54'400'028},
        PiCase{Number{1} << 32, 203'280'221}, PiCase{10'000'000'000ULL, 455'052'511},
        PiCase{Number{1} << 36, 2'874'398'515ULL}, PiCase{100'000'000'000ULL, 4'118'054'813ULL},
        PiCase{Number{1} << 38, 10'866'266'172ULL}, PiCase{1'000'000'000'000ULL, 37'607'912'018ULL},
        PiCase{Number{1} << 40, 41'203'088'796ULL}, PiCase{Number{1} << 42, 156'661'034'233ULL},
        PiCase{10'000'000'000'000ULL, 346'065'536'839ULL},
        PiCase{Number{1} << 44, 597'116'381'732ULL}, PiCase{Number{1} << 45, 1'166'746'786'182ULL},
        PiCase{100'000'000'000'000ULL, 3'204'941'750'802ULL},
        PiCase{Number{1} << 47, 4'461'632'979'717ULL}));

// The highest known values take a second or so each: one thread count, where alpha has grown.
class HighKnownPi : public testing::TestWithParam<PiCase> {};

TEST_P(HighKnownPi, CombinatorialCountGivesTheKnownValue) {
    EXPECT_EQ(primePi(GetParam().x, 2), GetParam().pi);
}

INSTANTIATE_TEST_SUITE_P(Highest, HighKnownPi,
                         testing::Values(PiCase{1'000'000'000'000'000ULL, 29'844'570'422'669ULL},
                                         PiCase{Number{1} << 50, 33'483'379'603'407ULL}));

// The counter's pieces change at cubes, squares and the leaf bounds; differences of pi
// across such points and at random heights must match a sieve of the gap between them.
TEST(PrimePi, DifferencesMatchTheSieveOfTheGap) {
    const std::pair<Number, Number> gaps[] = {
        {9'999'000, 10'001'000},                                      // where the counter starts
        {999'999'999, 1'000'000'001},                                 // 1000^3
        {1'009ULL * 1'009 * 1'009 - 5, 1'009ULL * 1'009 * 1'009 + 5}, // a prime's cube
        {10'007ULL * 10'007 * 10'007 - 5, 10'007ULL * 10'007 * 10'007 + 5},
        {1'000'003ULL * 1'000'003 - 5, 1'000'003ULL * 1'000'003 + 5}, // a prime's square
        {(Number{1} << 36) - 3'000'000, (Number{1} << 36) + 3'000'000},
        {123'456'789'012ULL, 123'466'789'012ULL},
        {10'000'000'000'000ULL - 5'000, 10'000'000'000'000ULL + 5'000}, // where alpha grows
        {100'000'000'000'000ULL - 5'000, 100'000'000'000'000ULL + 5'000}};
    for (const auto& [a, b] : gaps) {
        EXPECT_EQ(primePi(b) - primePi(a), sievePrimeCount(a + 1, b)) << a << ".." << b;
    }
    std::mt19937_64 random(2718);
    for (int i = 0; i < 12; ++i) {
        const Number a = 10'000'000 + random() % 400'000'000'000ULL;
        const Number b = a + random() % 2'000'000;
        const unsigned threads = 1 + i % 3;
        ASSERT_EQ(primePi(b, threads) - primePi(a, threads), sievePrimeCount(a + 1, b))
            << a << ".." << b << " on " << threads << " threads";
    }
}

// Every choice of the leaves' bounds y and z gives pi(x): the terms trade leaves between
// them as y and z move, and x^(1/4) or x / y^2 bounds the primes of the hard leaves.
TEST(PrimePi, EveryChoiceOfTheLeafBoundsGivesTheSameCount) {
    const struct {
        Number x;
        std::uint64_t pi;
    } cases[] = {{100'000, 9'592},
                 {1'000'000, 78'498},
                 {1'000'000'000, 50'847'534},
                 {100'000'000'000ULL, 4'118'054'813ULL}};
    std::mt19937_64 random(1618);
    for (int i = 0; i < 24; ++i) {
        const Number x = detail::kMinCombinatorialX + random() % 100'000'000;
        const Number root = detail::integerCubeRoot(x);
        const Number y = root + random() % (8 * root);
        const Number z = y + random() % (4 * y);
        ASSERT_EQ(detail::combinatorialPi(x, y, z, 1 + i % 4), sievePrimeCount(2, x))
            << x << " with y " << y << ", z " << z;
    }
    for (const auto& [x, pi] : cases) {
        const auto root = static_cast<double>(detail::integerCubeRoot(x));
        for (const double alphaY : {1.0, 1.5, 3.0, 8.0, 30.0, 1e5}) {
            for (const double alphaZ : {1.0, 1.7, 4.0, 1e5}) {
                const auto y = static_cast<Number>(alphaY * root);
                const auto z = static_cast<Number>(alphaZ * static_cast<double>(y));
                EXPECT_EQ(detail::combinatorialPi(x, y, z, 1 + (x % 3)), pi)
                    << x << " with y " << y << ", z " << z;
            }
        }
    }
}

// The hard leaves' sieve runs over segments of [1, x / z]; the last one may be full, hold
// a single number, or be the only one. Each x below puts x / z next to the end of a segment,
// and up to 16 threads share few segments.
TEST(PrimePi, SegmentEndsAndSpareThreadsChangeNothing) {
    constexpr Number kZ = 2'000;
    for (const Number segments : {1, 2, 3}) {
        const Number end = segments * detail::kPiSpan * tuning::kPhiSegmentWordsMin;
        for (const Number limit : {end - 1, end, end + 1}) {
            const Number x = limit * kZ + kZ / 2;
            const CountBounds bounds(x, kZ / 2, kZ);
            ASSERT_EQ(bounds.z, kZ);
            ASSERT_EQ(x / bounds.z, limit);
            const std::uint64_t expected = sievePrimeCount(2, x);
            for (const unsigned threads : {1U, 2U, 3U, 16U}) {
                EXPECT_EQ(detail::combinatorialPi(x, kZ / 2, kZ, threads), expected)
                    << x << " on " << threads << " threads";
            }
        }
    }
}

// Plain forms of the terms, straight from their definitions, for small x: a table of least
// prime factors up to max(sqrt(x), x / z), and phi from a sieve crossed off prime by prime.
class PlainTerms {
public:
    explicit PlainTerms(const CountBounds& bounds)
        : bounds_(bounds), limit_(std::max(bounds.squareRoot, bounds.x / bounds.z) + 1),
          lpf_(limit_ + 1, 0), pi_(limit_ + 1, 0) {
        for (std::uint64_t n = 2; n <= limit_; ++n) {
            if (lpf_[n] == 0) {
                primes_.push_back(n);
                for (std::uint64_t m = n; m <= limit_; m += n) {
                    lpf_[m] = lpf_[m] == 0 ? n : lpf_[m];
                }
            }
            pi_[n] = primes_.size();
        }
    }

    // Phi0: mu(n) phi(x / n, 6) over the squarefree n <= z free of the primes up to 13 and of
    // those above y.
    std::uint64_t ordinary() const {
        std::uint64_t sum = 0;
        for (std::uint64_t n = 1; n <= bounds_.z; ++n) {
            if (fits(n, 13)) {
                sum += static_cast<std::uint64_t>(mu(n)) * phiOfTiny(bounds_.x / n);
            }
        }
        return sum;
    }

    // A + C, the leaves whose phi is a count of primes.
    std::uint64_t easy() const {
        const std::uint64_t x = bounds_.x;
        std::uint64_t sum = 0;
        for (std::size_t b = 1; b <= primes_.size() && primes_[b - 1] <= bounds_.cubeRoot; ++b) {
            const std::uint64_t p = primes_[b - 1];
            if (p > bounds_.xStar) {
                for (std::size_t l = b + 1; primes_[l - 1] * primes_[l - 1] <= x / p; ++l) {
                    const std::uint64_t v = x / (p * primes_[l - 1]);
                    sum += pi_[v] * (v < bounds_.y ? 2 : 1);
                }
            } else if (b > 6) {
                for (std::uint64_t m = std::max(p, bounds_.z / p) + 1;
                     m <= std::min(x / (p * p), bounds_.z); ++m) {
                    if (fits(m, p) && m > x / (p * p * p)) {
                        sum -= static_cast<std::uint64_t>(mu(m)) * (pi_[x / (p * m)] + 2 - b);
                    }
                }
            }
        }
        return sum;
    }

    // D, the hard leaves, phi(v, b - 1) for v below x / z.
    std::uint64_t hard() const {
        const std::uint64_t x = bounds_.x;
        const std::uint64_t top = x / bounds_.z;
        std::vector<bool> crossed(top + 1, false);
        std::vector<std::uint64_t> phi(top + 1, 0);
        std::uint64_t sum = 0;
        for (std::size_t b = 1; primes_[b - 1] <= bounds_.xStar; ++b) {
            const std::uint64_t p = primes_[b - 1];
            std::uint64_t running = 0;
            for (std::uint64_t v = 1; v <= top; ++v) {
                running += crossed[v] ? 0 : 1;
                phi[v] = running; // phi(v, b - 1)
            }
            for (std::uint64_t m = std::max(p, bounds_.z / p) + 1;
                 b > 6 && m <= std::min(x / (p * p * p), bounds_.z); ++m) {
                if (fits(m, p)) {
                    sum -= static_cast<std::uint64_t>(mu(m)) * phi[x / (p * m)];
                }
            }
            for (std::uint64_t v = p; v <= top; v += p) {
                crossed[v] = true;
            }
        }
        return sum;
    }

private:
    // m squarefree, its least prime factor above `above` and its largest at most y.
    bool fits(std::uint64_t m, std::uint64_t above) const {
        for (std::uint64_t n = m; n > 1; n /= lpf_[n]) {
            if (lpf_[n] <= above || lpf_[n] > bounds_.y || (n / lpf_[n]) % lpf_[n] == 0) {
                return false;
            }
        }
        return true;
    }
    int mu(std::uint64_t m) const {
        int sign = 1;
        for (std::uint64_t n = m; n > 1; n /= lpf_[n]) {
            sign = -sign;
        }
        return sign;
    }
    // phi(v, 6) by inclusion and exclusion over the tiny primes.
    static std::uint64_t phiOfTiny(std::uint64_t v) {
        std::int64_t count = 0;
        for (unsigned set = 0; set < 64; ++set) {
            std::uint64_t product = 1;
            for (unsigned i = 0; i < 6; ++i) {
                product *= (set >> i & 1) != 0 ? detail::kTinyPrimes[i] : 1;
            }
            const auto part = static_cast<std::int64_t>(v / product);
            count += std::popcount(set) % 2 == 0 ? part : -part;
        }
        return static_cast<std::uint64_t>(count);
    }

    CountBounds bounds_;
    std::uint64_t limit_;
    std::vector<std::uint64_t> lpf_;
    std::vector<std::uint64_t> pi_;
    std::vector<std::uint64_t> primes_;
};

// Each term against its plain form, at bounds where the terms hold few and many leaves, and
// with windows of pi above the table both one and many.
TEST(CountTerms, EachTermMatchesItsPlainForm) {
    const struct {
        Number x;
        Number y;
        Number z;
    } cases[] = {{100'000, 46, 46},
                 {1'000'000, 100, 300},
                 {30'000'000, 330, 330},
                 {30'000'000, 400, 1'700},
                 {300'000'000, 2'000, 2'000},
                 {300'000'000, 700, 1'500},
                 {1'000'000'000, 4'000, 8'000},
                 {1'000'000'000, 1'001, 1'001},
                 {2'000'000'000, 1'300, 1'300}}; // the hard leaves' sieve in runs
    std::vector<CountBounds> all;
    for (const auto& [x, y, z] : cases) {
        all.emplace_back(x, y, z);
    }
    std::mt19937_64 random(577);
    for (int i = 0; i < 6; ++i) {
        const Number x = detail::kMinCombinatorialX + random() % 300'000'000;
        const Number root = detail::integerCubeRoot(x);
        const Number y = root + random() % (6 * root);
        all.emplace_back(x, y, y + random() % (3 * y));
    }
    for (const CountBounds& bounds : all) {
        const Number x = bounds.x;
        const LeafTables tables(bounds, 1 + bounds.x % 3);
        const PlainTerms plain(bounds);
        const std::string where = std::to_string(x) + " with y " + std::to_string(bounds.y) +
                                  ", z " + std::to_string(bounds.z);

        detail::OrdinaryLeaves ordinary(bounds, tables);
        for (std::uint64_t k = 0; k < ordinary.itemCount(); ++k) {
            ordinary.sumItem(k);
        }
        EXPECT_EQ(ordinary.sum(), plain.ordinary()) << where;

        for (const std::uint64_t window :
             {std::uint64_t{240}, std::uint64_t{240 * 7}, tuning::kEasyLeafWindow}) {
            detail::EasyLeaves easy(bounds, tables, window);
            detail::PrimeChunks chunks;
            detail::EasyLeaves::Scratch scratch{{}, chunks};
            for (std::uint64_t k = 0; k < easy.itemCount(); ++k) {
                easy.sumItem(k, scratch);
            }
            EXPECT_EQ(easy.sum(), plain.easy()) << where << ", windows of " << window;
        }

        detail::SpecialLeaves hard(bounds, tables);
        detail::SpecialLeaves::Scratch scratch(hard);
        for (std::uint64_t k = 0; k < hard.runCount(); ++k) {
            hard.sieveRun(hard.runCount() - 1 - k, scratch); // folded out of order
        }
        EXPECT_EQ(hard.sum(), plain.hard()) << where;
    }
}

// The factor table gives mu, the least prime factor and the bound on the largest for every
// number up to z coprime to 2310, and walks the wheel both ways; a table made in chunks on
// several threads (from 2^23 up), across the chunks' ends (2310 * 1024 numbers each) too.
TEST(FactorTable, AgreesWithFactoringEveryNumber) {
    const auto check = [](const detail::FactorTable& table, std::uint64_t y, std::uint64_t m) {
        const std::uint64_t index = detail::FactorTable::indexAbove(m);
        if (std::gcd(m, std::uint64_t{2310}) != 1) {
            return;
        }
        ASSERT_EQ(detail::FactorTable::number(index - 1), m);
        std::vector<std::uint64_t> factors;
        for (std::uint64_t n = m, d = 13; n > 1;) {
            for (; n % d != 0 && d * d <= n; ++d) {
            }
            d = n % d == 0 ? d : n;
            factors.push_back(d);
            n /= d;
        }
        const bool squarefree = std::adjacent_find(factors.begin(), factors.end()) == factors.end();
        const bool fits = m > 1 && squarefree && factors.back() <= y;
        const std::uint32_t entry = table.entry(index - 1);
        if (!fits) {
            EXPECT_EQ(entry, 0U) << m;
        } else if (factors.size() == 1) {
            EXPECT_EQ(entry, 0xFFFFU) << m;
        } else {
            EXPECT_EQ(entry, factors[0] - (factors.size() % 2 == 0 ? 1 : 0)) << m;
        }
    };
    const detail::FactorTable small(1'000, 30'000, detail::PiTable(0, 30'000));
    for (std::uint64_t m = 1; m <= 30'000; ++m) {
        check(small, 1'000, m);
    }
    constexpr std::uint64_t kChunk = 2310 * 1024;
    const CountBounds bounds(1'000'000'000'000'000ULL, 2'000'000, 4 * kChunk + 1000);
    ASSERT_EQ(bounds.z, 4 * kChunk + 1000);
    const LeafTables tables(bounds, 3);
    for (const std::uint64_t end : {kChunk, 2 * kChunk, 4 * kChunk}) {
        for (std::uint64_t m = end - 2'000; m <= std::min(end + 2'000, bounds.z); ++m) {
            check(tables.factors, bounds.y, m);
        }
    }
    std::mt19937_64 random(4);
    for (int i = 0; i < 20'000; ++i) {
        check(tables.factors, bounds.y, 1 + random() % bounds.z);
    }
}

// pi tables from 0 and from a later span, across the chunks the primes are sieved in
// (983040 numbers, 32 KiB of the wheel of 30), and the primes of ranges a chunk at a time.
TEST(PiTable, CountsThePrimesFromItsFirstNumber) {
    const detail::PiTable whole(0, 5'000'000);
    const detail::PiTable part(240 * 9'000, 240 * 9'000 + 4'300'000);
    EXPECT_EQ(whole.total(), 348'513U);
    for (const Number n :
         {Number{0}, Number{1}, Number{2}, Number{5}, Number{6}, Number{239}, Number{240},
          Number{241}, Number{983'039}, Number{983'040}, Number{5'000'000}}) {
        EXPECT_EQ(whole[n], n < 2 ? 0 : sievePrimeCount(2, n)) << n;
    }
    for (const Number n : {Number{240 * 9'000}, Number{240 * 9'000 + 1}, Number{3'143'039},
                           Number{3'143'040}, Number{240 * 9'000 + 4'300'000}}) {
        EXPECT_EQ(part[n], sievePrimeCount(240 * 9'000, n)) << n;
    }
    EXPECT_EQ(part.total(), sievePrimeCount(240 * 9'000, 240 * 9'000 + 4'300'000));
    // The top of the range the chunks sieve.
    const Number top = std::uint64_t{1} << 32;
    const Number highFirst = (top - 1'200'000) / 240 * 240;
    const detail::PiTable high(highFirst, top - 1);
    EXPECT_EQ(high.total(), sievePrimeCount(highFirst, top - 1));

    detail::PrimeChunks chunks;
    for (const auto& [lower, upper] : {std::pair<Number, Number>{0, 1},
                                       {2, 2},
                                       {5, 7},
                                       {0, 3'000'000},
                                       {983'000, 983'100},
                                       {top - 3'000'000, top - 1}}) {
        std::vector<std::uint32_t> primes;
        chunks.visit(lower, upper, [&](std::span<const std::uint32_t> chunk) {
            primes.insert(primes.end(), chunk.begin(), chunk.end());
        });
        EXPECT_TRUE(std::is_sorted(primes.begin(), primes.end()));
        EXPECT_EQ(primes.size(), lower > upper ? 0 : sievePrimeCount(lower, upper)) << lower;
        EXPECT_TRUE(primes.empty() || (primes.front() >= lower && primes.back() <= upper));
    }
}

// The bounds at the top: y and z below sqrt(x), xStar at the fourth root, every limit of the
// tables below 2^32.
TEST(CountBounds, HoldAtTheTop) {
    const CountBounds top(kHighestNumber, 50'000'000, 100'000'000);
    EXPECT_EQ(top.cubeRoot, 2'642'245U);
    EXPECT_EQ(top.squareRoot, 4'294'967'295U);
    EXPECT_EQ(top.xStar, 65'535U);
    EXPECT_EQ(top.primeLimit, 50'000'000U);
    EXPECT_EQ(top.piLimit, 100'000'079U); // the end of its span of 240
    const CountBounds clamped(kHighestNumber, 1, kHighestNumber);
    EXPECT_EQ(clamped.y, 2'642'246U);
    EXPECT_EQ(clamped.z, 4'294'967'294U);
    // x / y^2 rounded up, above the fourth root.
    const CountBounds low(Number{1} << 60, Number{1} << 21, Number{1} << 21);
    EXPECT_EQ(low.xStar, Number{1} << 18);
}

// The leaves' bound comes from the integer cube root, which must stay exact where one more
// cubed passes 2^64.
TEST(IntegerCubeRoot, IsExactAtCubesAndAtTheTop) {
    for (const Number root : {Number{1}, Number{2}, Number{1'000}, Number{2'097'151},
                              Number{2'642'244}, Number{2'642'245}}) {
        const Number cube = root * root * root;
        EXPECT_EQ(detail::integerCubeRoot(cube), root);
        EXPECT_EQ(detail::integerCubeRoot(cube - 1), root - 1);
    }
    EXPECT_EQ(detail::integerCubeRoot(0), 0U);
    EXPECT_EQ(detail::integerCubeRoot(kHighestNumber), 2'642'245U);
    EXPECT_EQ(detail::integerCubeRoot(Number{1} << 63), 2'097'152U);
    EXPECT_EQ(detail::integerFourthRoot(kHighestNumber), 65'535U);
    EXPECT_EQ(detail::integerFourthRoot(Number{65'535} * 65'535 * 65'535 * 65'535), 65'535U);
    EXPECT_EQ(detail::integerFourthRoot(Number{65'535} * 65'535 * 65'535 * 65'535 - 1), 65'534U);
}

// The leaves divide by multiplication; every numerator, the largest and those next to a
// multiple included, must give the quotient a division gives.
TEST(Divider, AgreesWithDivisionForEveryNumerator) {
    std::mt19937_64 random(31);
    for (const Number d : {Number{3}, Number{17}, Number{641}, Number{65'537}, Number{10'000'019},
                           Number{4'294'967'291ULL}, Number{1'000'000'000'039ULL}}) {
        const detail::Divider divider(d);
        const Number top = kHighestNumber / d * d;
        for (const Number n :
             {Number{0}, Number{1}, d - 1, d, d + 1, top - 1, top, kHighestNumber}) {
            EXPECT_EQ(divider.divide(n), n / d) << n << " / " << d;
        }
        for (int i = 0; i < 10'000; ++i) {
            const Number n = random() >> (random() % 64);
            ASSERT_EQ(divider.divide(n), n / d) << n << " / " << d;
        }
    }
}

// Every wide range up to 2^64 - 1 goes through pi: a sieve of [1, 10^18] takes hours.
TEST(RangeCount, WideRangesUpToTheTopAreCountedThroughPi) {
    EXPECT_TRUE(detail::countsThroughPi(1, 1'000'000'000'000'000'001ULL));
    EXPECT_TRUE(detail::countsThroughPi(1, kHighestNumber));
    EXPECT_TRUE(detail::countsThroughPi(Number{1} << 63, kHighestNumber));
    EXPECT_FALSE(detail::countsThroughPi(kHighestNumber - 1'000'000'000, kHighestNumber));
}

// A stop reaches every thread: the count ends long before its work would, without an answer.
TEST(RangeCount, AStopEndsACountThroughPiOnEveryThread) {
    std::stop_source stopper;
    std::optional<std::uint64_t> counted{0};
    const auto started = std::chrono::steady_clock::now();
    {
        const std::jthread counting([&] {
            counted = detail::countRange(1, 100'000'000'000'000'000ULL, 2, stopper.get_token());
        });
        stopper.request_stop();
    }
    EXPECT_EQ(counted, std::nullopt);
    // The whole count takes minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    const std::stop_source stopped;
    stopped.request_stop();
    EXPECT_EQ(detail::countRange(1, 10'000'000'000ULL, 2, stopped.get_token()), std::nullopt);
    EXPECT_EQ(detail::countRange(1, 10'000'000'000ULL, 2), 455'052'511U);
    // Below the combinatorial method's start pi sieves, and a stop still leaves no count.
    EXPECT_EQ(detail::primePi(1'000'000, 2, stopped.get_token()), std::nullopt);
}

// Wide ranges go to the counter, narrow ones to the sieve; both count 1 as a prime.
struct WideCase {
    Number lower;
    Number upper;
};

class WideRange : public testing::TestWithParam<WideCase> {};

TEST_P(WideRange, CounterAgreesWithTheSieve) {
    const auto [lower, upper] = GetParam();
    ASSERT_TRUE(detail::countsThroughPi(lower, upper));
    const std::uint64_t holdsOne = lower <= 1 ? 1 : 0;
    EXPECT_EQ(countPrimesInRange(lower, upper), sievePrimeCount(lower, upper) + holdsOne);
}

INSTANTIATE_TEST_SUITE_P(Ranges, WideRange,
                         testing::Values(WideCase{0, 2'000'000'000}, WideCase{1, 1'500'000'001},
                                         WideCase{2, 1'000'000'000}, WideCase{3, 900'000'007},
                                         WideCase{400'000'000, 1'600'000'000},
                                         WideCase{999'999'999, 2'200'000'000}));

TEST(CountPrimesInRange, WideRangesHoldingOneCountIt) {
    EXPECT_EQ(countPrimesInRange(0, 10'000'000'000ULL), 455'052'512U);
    EXPECT_EQ(countPrimesInRange(1, 10'000'000'000ULL), 455'052'512U);
    EXPECT_EQ(countPrimesInRange(2, 10'000'000'000ULL), 455'052'511U);
    EXPECT_EQ(countPrimesInRange(10'000'000'001ULL, 100'000'000'000ULL),
              4'118'054'813ULL - 455'052'511ULL);
}

} // namespace
} // namespace quorvex
