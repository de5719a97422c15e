// Runs one engine workload for bench/peers, so it can be timed against peer tools.
//
//   quorvex_bench_driver check             numbers on stdin; prints the count of primes and
//                                          the time per number of the checks alone (stderr)
//   quorvex_bench_driver list A B          builds the list of [A, B]; prints its length
//   quorvex_bench_driver next N COUNT      COUNT next-prime searches from N, N+1000, ...
//   quorvex_bench_driver previous N COUNT  COUNT previous-prime searches from N, N-1000, ...
//   quorvex_bench_driver random DIGITS COUNT  COUNT random primes of DIGITS digits
// The last three print a checksum and the processor time per call (stderr).

#include "engine/primality.hpp"
#include "engine/prime_range.hpp"
#include "engine/prime_search.hpp"
#include "engine/random_prime.hpp"

#include <cstdio>
#include <string>
#include <time.h>
#include <vector>

namespace {

using quorvex::Number;

// Processor time of this process: figures stay meaningful on a machine busy with other work.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::vector<Number> readNumbers() {
    std::vector<Number> numbers;
    Number n;
    while (std::scanf("%lu", &n) == 1) {
        numbers.push_back(n);
    }
    return numbers;
}

Number parse(const char* text) {
    return std::stoull(text);
}

void reportPerCall(double start, std::size_t calls) {
    const double seconds = cpuSeconds() - start;
    std::fprintf(stderr, "%.3f us per call\n", seconds * 1e6 / static_cast<double>(calls));
}

int checkNumbers() {
    const std::vector<Number> numbers = readNumbers();
    const double start = cpuSeconds();
    std::size_t primes = 0;
    for (const Number n : numbers) {
        primes += quorvex::isPrimeNumber(n) ? 1 : 0;
    }
    reportPerCall(start, numbers.size());
    std::printf("%zu\n", primes);
    return 0;
}

template <typename Step>
int repeat(std::size_t count, Step step) {
    const double start = cpuSeconds();
    Number checksum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        checksum ^= step(i);
    }
    reportPerCall(start, count);
    std::printf("%lu\n", checksum);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "check") {
            return checkNumbers();
        }
        if (mode == "list" && argc == 4) {
            const auto list = quorvex::primesInRange(parse(argv[2]), parse(argv[3]));
            std::printf("%zu\n", list.size());
            return 0;
        }
        if (mode == "next" && argc == 4) {
            const Number from = parse(argv[2]);
            return repeat(parse(argv[3]),
                          [&](std::size_t i) { return *quorvex::findNextPrime(from + 1000 * i); });
        }
        if (mode == "previous" && argc == 4) {
            const Number from = parse(argv[2]);
            return repeat(parse(argv[3]), [&](std::size_t i) {
                return *quorvex::findPreviousPrime(from - 1000 * i);
            });
        }
        if (mode == "random" && argc == 4) {
            const int digits = std::stoi(argv[2]);
            return repeat(parse(argv[3]),
                          [&](std::size_t) { return quorvex::randomPrime(digits); });
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: see the top of bench_driver.cpp\n");
    return 2;
}
