#include "engine/prime_range.hpp"
#include "prime_count.hpp"
#include "range_count.hpp"
#include "sieve_plan.hpp"
#include "tuning.hpp"
#include "worker_pool.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quorvex::detail {
namespace {

// pi(x) on one thread where no stop can come, so there is always a count.
std::uint64_t pi(Number x) {
    return primePi(x, 1).value();
}

// The range count through pi and the sieve's count agree at every height the formula reaches
// quickly, for ranges that straddle the points where the counter's pieces change.
TEST(RangeCount, ThroughPiMatchesTheSieveAtEveryHeight) {
    for (Number height = 10'000'000; height <= 10'000'000'000'000ULL; height *= 10) {
        for (const Number width : {Number{1'000}, Number{3'000'000}}) {
            const Number lower = height - width / 3;
            const Number upper = lower + width;
            const std::uint64_t throughPi = pi(upper) - pi(lower - 1);
            EXPECT_EQ(sieveCount(lower, upper, 1), throughPi) << lower << ".." << upper;
            EXPECT_EQ(sieveCount(lower, upper, 2), throughPi) << lower << ".." << upper;
        }
    }
    for (unsigned shift = 24; shift <= 44; shift += 4) {
        const Number x = Number{1} << shift;
        EXPECT_EQ(sieveCount(x - 99'999, x + 100'000, 1), pi(x + 100'000) - pi(x - 100'000))
            << "2^" << shift;
    }
}

// The cost model sends wide ranges, up to the very top, through pi and narrow ones to the
// sieve; the answer is the same either way.
TEST(RangeCount, TheCostModelPicksTheWay) {
    EXPECT_TRUE(countsThroughPi(Number{1} << 63, kHighestNumber));
    EXPECT_TRUE(countsThroughPi(1, 1'000'000'000'000'000'001ULL));
    EXPECT_FALSE(countsThroughPi(kHighestNumber - 1'300'000'000, kHighestNumber));
    EXPECT_FALSE(countsThroughPi(1, 1'000'000));
    const Number lower = 1'000'000'000'000ULL;
    const Number upper = lower + 2'000'000'000ULL;
    ASSERT_TRUE(countsThroughPi(lower, upper));
    EXPECT_EQ(countRange(lower, upper, 2), sieveCount(lower, upper, 2));
}

struct Reports final : ProgressObserver {
    void advanced(double fraction, std::optional<std::uint64_t> found) override {
        const std::lock_guard lock(mutex);
        fractions.push_back(fraction);
        lastFound = found;
        counted += found.value_or(0) > 0 ? 1 : 0;
        if (counted >= stopAfter) {
            stopper.request_stop();
        }
    }
    std::mutex mutex; // only to let the test read what the workers wrote
    std::vector<double> fractions;
    std::optional<std::uint64_t> lastFound;
    std::size_t counted = 0;                 // reports with primes found
    std::size_t stopAfter = ~std::size_t{0}; // such reports
    std::stop_source stopper;
};

// A sieved count reports how far it has come, in order, with the primes found so far; a count
// through pi reports its fraction only.
TEST(RangeCount, ProgressClimbsToTheEnd) {
    for (const unsigned threads : {1U, 2U}) {
        Reports reports;
        const Number lower = 1'000'000'000'000ULL;
        const std::optional<std::uint64_t> count =
            sieveCount(lower, lower + 500'000'000, threads, {}, &reports);
        ASSERT_FALSE(reports.fractions.empty());
        EXPECT_TRUE(std::is_sorted(reports.fractions.begin(), reports.fractions.end()));
        EXPECT_GT(reports.fractions.size(), 10U);
        EXPECT_DOUBLE_EQ(reports.fractions.back(), 1.0);
        EXPECT_EQ(reports.lastFound, count);
    }
    // Through pi, at heights where some terms of the count have no items at all.
    for (const Number upper :
         {Number{100'000'000}, Number{10'000'000'000ULL}, Number{1'000'000'000'000ULL}}) {
        for (const unsigned threads : {1U, 3U}) {
            Reports throughPi;
            countRange(2, upper, threads, {}, &throughPi);
            ASSERT_FALSE(throughPi.fractions.empty()) << upper;
            EXPECT_TRUE(std::is_sorted(throughPi.fractions.begin(), throughPi.fractions.end()));
            EXPECT_EQ(throughPi.fractions.back(), 1.0) << upper << " on " << threads;
            EXPECT_EQ(throughPi.lastFound, std::nullopt);
        }
    }
}

// A count through pi reports as the items of both pi end, not once per pi: many rising
// fractions, the first of them well before pi(upper) is done, ending exactly at 1.
TEST(RangeCount, ProgressThroughPiRisesWithEveryItem) {
    for (const unsigned threads : {1U, 2U}) {
        Reports reports;
        const std::optional<std::uint64_t> count =
            countRange(1'000'000'000, 100'000'000'000ULL, threads, {}, &reports);
        EXPECT_EQ(count, 4'118'054'813ULL - 50'847'534ULL);
        ASSERT_GT(reports.fractions.size(), 10U) << threads << " threads";
        EXPECT_TRUE(std::is_sorted(reports.fractions.begin(), reports.fractions.end()));
        EXPECT_LT(reports.fractions.front(), 0.5);
        EXPECT_EQ(reports.fractions.back(), 1.0);
    }
}

// Threads that share each piece, each crossing off its band of the sieving primes, count
// what one thread counts, at heights where the bands cut the walking primes, the buckets and
// the table's runs; and a stop reaches them all between segments, so none waits for another.
TEST(RangeCount, BandsOfSievingPrimesCountWhatOneThreadCounts) {
    for (const Number lower : {Number{1} << 50, Number{1} << 57}) {
        const Number upper = lower + 300'000'000;
        for (const unsigned threads : {2U, 4U}) {
            if (usefulThreads(threads) < threads) {
                continue; // as many bands as processors, or none
            }
            ASSERT_EQ(layCount(lower, upper, threads).bands, threads) << lower;
            EXPECT_EQ(sieveCount(lower, upper, threads), sieveCount(lower, upper, 1))
                << lower << " on " << threads;
        }
    }
    Reports reports;
    reports.stopAfter = 1;
    const Number lower = Number{1} << 57;
    EXPECT_EQ(sieveCount(lower, lower + 3'000'000'000ULL, 4, reports.stopper.get_token(), &reports),
              std::nullopt);
}

// The threads asked for beyond the processors change neither the count nor the memory.
TEST(RangeCount, ManyThreadsGiveTheSameCount) {
    const Number lower = 1'000'000'000'000'000ULL;
    EXPECT_EQ(countPrimesInRange(lower, lower + 300'000'000, 1024),
              countPrimesInRange(lower, lower + 300'000'000, 1));
}

std::uint64_t addressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0) {
            return std::stoull(line.substr(7)) * 1024;
        }
    }
    return 0;
}

// The peak resident size, in bytes, of a child process that runs `work` (false: it failed).
// Children of one parent start from the same pages, so their peaks compare.
template <typename Work>
std::uint64_t peakResidentBytesOf(const Work& work) {
    const pid_t child = fork();
    if (child == 0) {
        bool done = false;
        try {
            done = work();
        } catch (...) { // NOLINT(bugprone-empty-catch): told by the status
        }
        _exit(done ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    EXPECT_EQ(wait4(child, &status, 0, &usage), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

// A sieved count high up, wide enough for many pieces yet too narrow to go through pi, on far
// more threads than there are processors, stopped once the threads have placed their sieving
// primes (the buckets are fullest then): it holds no more resident memory than on one thread,
// beyond a segment or so per thread, on any number of processors.
TEST(RangeCount, MemoryDoesNotGrowWithTheThreads) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer's own memory grows with the threads";
#endif
    const Number upper = Number{1} << 58;
    const Number lower = upper - 50'000'000'000ULL;
    ASSERT_FALSE(countsThroughPi(lower, upper));
    const auto peakOn = [&](unsigned threads) {
        return peakResidentBytesOf([&] {
            Reports reports;
            reports.stopAfter = usefulThreads(threads);
            return !sieveCount(lower, upper, threads, reports.stopper.get_token(), &reports) &&
                   reports.counted >= reports.stopAfter;
        });
    };
    const std::uint64_t one = peakOn(1);
    const std::uint64_t many = peakOn(1024);
    // A thread holds a segment of the sieve (1 MiB), one of its sieving primes' source, the
    // first huge page of its bucket slabs (2 MiB) and its partly filled bucket blocks: about
    // 4 MiB, more when a busy machine lets some threads run ahead before the stop.
    constexpr std::uint64_t kPerThread = std::uint64_t{8} << 20;
    EXPECT_LE(many, one + usefulThreads(1024) * kPerThread)
        << "one thread " << (one >> 20) << " MiB, many " << (many >> 20) << " MiB";
    // The one-thread count holds the buckets of all its sieving primes up to 2^29: memory
    // that more threads would multiply if each kept its own.
    EXPECT_GT(one, std::uint64_t{150} << 20);
}

// A count through pi on far more threads than processors runs on the processors there are,
// so it holds no more than their segments (1024 thread stacks alone would pass the bound).
TEST(RangeCount, ACountThroughPiOnManyThreadsStaysBounded) {
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &previous), 0);
    rlimit bounded = previous;
    bounded.rlim_cur = addressSpaceInUse() + (std::uint64_t{1} << 30);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &bounded), 0);
    std::optional<std::uint64_t> count;
    EXPECT_NO_THROW(count = countRange(2, 10'000'000'000'000ULL, 1024));
    setrlimit(RLIMIT_AS, &previous);
    EXPECT_EQ(count, 346'065'536'839U);
}

// Windows too wide for their buckets are cut into pieces that keep their sieving primes
// rather than making them afresh for every segment, at the top as lower down.
TEST(RangeCount, WideWindowsHighUpKeepTheirSievingPrimes) {
    for (const Number upper : {Number{10'000'000'003'000'000'000ULL}, kHighestNumber}) {
        const std::uint64_t widest = widestKeptWidth(upper, tuning::kMaxBucketBytes);
        EXPECT_GT(widest, 500'000'000U);
        EXPECT_LT(widest, 3'000'000'000U);
        EXPECT_FALSE(SievePlan(upper - (widest - 1), upper, tuning::kMaxBucketBytes).streamed);
        EXPECT_LT(widestKeptWidth(upper, tuning::kMaxBucketBytes / 2), widest);
    }
}

} // namespace
} // namespace quorvex::detail
