#pragma once

#include "engine/number.hpp"
#include "engine/progress.hpp"

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <stop_token>
#include <vector>

namespace quorvex {

// Receives the primes of a range in ascending batches; returning false stops the walk.
using PrimeBatchSink = std::function<bool(std::span<const Number>)>;

// Walks every prime of [lower, upper] (1 included) in order, in working memory of
// O(sqrt(upper)). Returns false when the sink stopped it. With `threads` above 1, that many
// threads sieve pieces of the range ahead while the sink, always called on the calling
// thread and in the same order, takes the finished ones. On one thread, once `stop` is
// requested the walk ends within a batch of sieving primes, before the next batch of primes.
bool visitPrimesInRange(Number lower, Number upper, const PrimeBatchSink& sink,
                        unsigned threads = 1, std::stop_token stop = {});

// The number of primes of [lower, upper], 1 included, on up to `threads` threads (no more
// than the processors there are), telling `progress` how far it has come. Its memory does not
// grow with the thread count beyond a segment or two per thread.
std::uint64_t countPrimesInRange(Number lower, Number upper, unsigned threads = 1,
                                 ProgressObserver* progress = nullptr);

// Whether countPrimesInRange answers [lower, upper] as pi(upper) - pi(lower - 1) rather than
// by sieving it, because that formula (whose cost grows as upper^(2/3)) costs less.
bool countsWithoutSieving(Number lower, Number upper) noexcept;

// Thrown by primesInRange when the list cannot be held in memory, with the exact count of
// primes where that is quick to find, else an upper bound close to it.
class TooManyPrimesError : public std::runtime_error {
public:
    explicit TooManyPrimesError(std::uint64_t approximateCount);
    std::uint64_t approximateCount() const noexcept { return approximateCount_; }

private:
    std::uint64_t approximateCount_;
};

// Every prime of [lower, upper] (lower <= upper), ascending.
// Throws TooManyPrimesError instead of exhausting memory. Once `stop` is requested the walk,
// or the count that names a refused list's length, ends early and the list holds only the
// primes found until then.
std::vector<Number> primesInRange(Number lower, Number upper, std::stop_token stop = {});

} // namespace quorvex
