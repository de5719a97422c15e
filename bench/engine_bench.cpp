// One Google Benchmark case per engine operation, on the workloads of the speed targets.

#include "engine/factorization.hpp"
#include "engine/primality.hpp"
#include "engine/prime_range.hpp"
#include "engine/prime_search.hpp"
#include "engine/random_prime.hpp"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

using quorvex::Number;

constexpr Number kTopWindowLower = quorvex::kHighestNumber - 999'999; // [2^64 - 10^6, 2^64 - 1]

// The fixed seed gives the same inputs on every run, so timings can be compared. Setting the
// lowest bit makes each number odd.
std::vector<Number> randomOddNumbers(std::size_t count) {
    std::mt19937_64 random(1);
    std::vector<Number> numbers(count);
    for (Number& n : numbers) {
        n = random() | 1;
    }
    return numbers;
}

std::vector<Number> random64BitPrimes(std::size_t count) {
    std::vector<Number> primes;
    // Half of the candidates pass 2^63, and about one odd number in 22 is prime there, so roughly
    // 44 are needed per prime and 60 leave a margin. For 1000 primes, 60,000 candidates hold about
    // 1,360.
    for (const Number n : randomOddNumbers(count * 60)) {
        if (primes.size() < count && n > (Number{1} << 63) && quorvex::isPrimeNumber(n)) {
            primes.push_back(n);
        }
    }
    return primes;
}

// Products of two random primes of exactly 32 bits.
std::vector<Number> semiprimes(std::size_t count) {
    std::mt19937_64 random(2);
    std::vector<Number> numbers(count);
    auto prime32 = [&] {
        // The shift leaves 32 random bits; the mask sets the highest, for a value of at least
        // 2^31, and the lowest, so that steps of 2 visit odd numbers only. The product of two
        // 32-bit factors fits in 64 bits.
        Number n = (random() >> 32) | 0x80000001ULL;
        while (!quorvex::isPrimeNumber(n)) {
            n += 2;
        }
        return n;
    };
    for (Number& n : numbers) {
        n = prime32() * prime32();
    }
    return numbers;
}

void checkLargestPrime(benchmark::State& state) {
    for (auto _ : state) {
        Number n = quorvex::kLargestPrime;
        // Makes the compiler treat n as unknown, so the check can't be computed in advance from
        // the constant.
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(quorvex::isPrimeNumber(n));
    }
}

// Callers build the inputs before the timed loop starts. The index wraps by comparison, avoiding a
// division in the timed part: three inputs give 0, 1, 2, 0. The list must not be empty.
template <typename Operation>
void overInputs(benchmark::State& state, const std::vector<Number>& inputs, Operation operation) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(inputs[i]));
        i = i + 1 == inputs.size() ? 0 : i + 1;
    }
}

void checkRandom64BitPrime(benchmark::State& state) {
    overInputs(state, random64BitPrimes(1000), quorvex::isPrimeNumber);
}

// About 21 in 22 of these are composite, so this mainly times rejection, unlike the case above.
void checkRandomOdd64Bit(benchmark::State& state) {
    overInputs(state, randomOddNumbers(1 << 14), quorvex::isPrimeNumber);
}

// Neither factor is small, so no early divisor ends the search.
void smallestDivisorOfSemiprime(benchmark::State& state) {
    overInputs(state, semiprimes(200), quorvex::isPrimeWithDivisor);
}

void factorizeSemiprime(benchmark::State& state) {
    overInputs(state, semiprimes(2000), quorvex::primeFactors);
}

void factorizeRandom64Bit(benchmark::State& state) {
    overInputs(state, randomOddNumbers(2000), quorvex::primeFactors);
}

void factorTexts(benchmark::State& state) {
    // Mixes single factors with runs; the run of 7s is long enough for a two-digit exponent.
    const std::vector<Number> factors{2, 2, 2, 3, 3, 5, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 11};
    for (auto _ : state) {
        benchmark::DoNotOptimize(quorvex::makeFactorTexts(factors, quorvex::superscriptDigits()));
    }
}

void countToOneBillion(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(quorvex::countPrimesInRange(1, 1'000'000'000));
    }
}

void listToOneBillion(benchmark::State& state) {
    for (auto _ : state) {
        // The temporary list is destroyed within the iteration, so releasing it is timed too.
        benchmark::DoNotOptimize(quorvex::primesInRange(1, 1'000'000'000).size());
    }
}

void listTopWindow(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(quorvex::primesInRange(kTopWindowLower, quorvex::kHighestNumber));
    }
}

void countTopWindow(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            quorvex::countPrimesInRange(kTopWindowLower, quorvex::kHighestNumber));
    }
}

void nextPrimeNearTop(benchmark::State& state) {
    Number n = kTopWindowLower;
    for (auto _ : state) {
        benchmark::DoNotOptimize(quorvex::findNextPrime(n));
        // Restarting below kLargestPrime ensures that a next prime exists and that the sum can't
        // overflow: the last start is 2^64 - 1006, as another 997 would give 2^64 - 9, past the
        // largest prime 2^64 - 59.
        n = n + 997 < quorvex::kLargestPrime ? n + 997 : kTopWindowLower;
    }
}

void previousPrimeNearTop(benchmark::State& state) {
    Number n = quorvex::kHighestNumber;
    for (auto _ : state) {
        benchmark::DoNotOptimize(quorvex::findPreviousPrime(n));
        n = n - 997 > kTopWindowLower ? n - 997 : quorvex::kHighestNumber;
    }
}

void randomPrime20Digits(benchmark::State& state) {
    for (auto _ : state) {
        // Twenty digits is the longest a 64-bit number gets, which leaves 10^19 to 2^64 - 1.
        benchmark::DoNotOptimize(quorvex::randomPrime(20));
    }
}

} // namespace

BENCHMARK(checkLargestPrime);
BENCHMARK(checkRandom64BitPrime);
BENCHMARK(checkRandomOdd64Bit);
// Unit changes only how the time is reported; cases without it use nanoseconds.
BENCHMARK(smallestDivisorOfSemiprime)->Unit(benchmark::kMicrosecond);
BENCHMARK(factorizeSemiprime)->Unit(benchmark::kMicrosecond);
BENCHMARK(factorizeRandom64Bit)->Unit(benchmark::kMicrosecond);
BENCHMARK(factorTexts);
BENCHMARK(countToOneBillion)->Unit(benchmark::kMillisecond);
BENCHMARK(listToOneBillion)->Unit(benchmark::kMillisecond);
BENCHMARK(listTopWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(countTopWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(nextPrimeNearTop)->Unit(benchmark::kMicrosecond);
BENCHMARK(previousPrimeNearTop)->Unit(benchmark::kMicrosecond);
BENCHMARK(randomPrime20Digits)->Unit(benchmark::kMicrosecond);
