#pragma once

// P2(x, y), the term of the combinatorial count for the numbers with two large prime factors.

#include "count_tables.hpp"
#include "segmented_sieve.hpp"

#include <cstdint>
#include <vector>

namespace quorvex::detail {

// P2(x, y): the numbers up to x with exactly two prime factors, both above y, as the sum
// over the primes p_b in (y, sqrt(x)] of pi(x / p_b) - (b - 1). The quotients x / p_b lie in
// [sqrt(x), x / y]; that range is cut into pieces that threads sieve on their own, each
// counting pi(x / p_b) from its own start. Folding the pieces in order adds what lies below.
class PartialSieveP2 {
public:
    PartialSieveP2(std::uint64_t x, std::uint64_t y);

    std::uint64_t pieceCount() const noexcept { return pieces_.size(); }

    // What one thread sieves with: the primes of a chunk, walked from the top down.
    struct Scratch {
        PrimeChunks& chunks;
        std::vector<std::uint32_t> chunk;
    };

    // Any thread, each piece once.
    void sievePiece(std::uint64_t k, Scratch& scratch);

    // Once every piece is sieved; piY is pi(y).
    std::uint64_t sum(std::uint64_t piY) const;

private:
    struct Piece {
        std::uint64_t sum = 0;       // pi(x / p) - pi(low - 1) over the piece's primes p
        std::uint64_t quotients = 0; // how many primes p that is
        std::uint64_t primes = 0;    // the primes of [low, high]
        bool holdsRoot = false;      // whether sqrt(x) is one of those p
    };

    std::uint64_t x_;
    std::uint64_t y_;
    std::uint64_t root_;
    std::uint64_t last_;
    SievePlan plan_;
    std::uint64_t width_;
    std::vector<Piece> pieces_;
};

} // namespace quorvex::detail
