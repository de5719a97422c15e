#include "count_p2.hpp"

#include "probable_prime.hpp"
#include "tuning.hpp"

#include <algorithm>
#include <span>

namespace quorvex::detail {
namespace {

// Walks the primes of [lower, upper] (upper below 2^32) from the top down, a chunk at a time.
template <typename Visit>
void visitPrimesDescending(std::uint64_t lower, std::uint64_t upper, PrimeChunks& chunks,
                           std::vector<std::uint32_t>& chunk, Visit visit) {
    for (std::uint64_t high = upper; high >= lower;) {
        const std::uint64_t low =
            high - lower < tuning::kDescendingChunk ? lower : high - tuning::kDescendingChunk + 1;
        chunk.clear();
        chunks.visit(low, high, [&](std::span<const std::uint32_t> primes) {
            chunk.insert(chunk.end(), primes.begin(), primes.end());
        });
        std::for_each(chunk.rbegin(), chunk.rend(), visit);
        if (low == lower) {
            return;
        }
        high = low - 1;
    }
}

} // namespace

PartialSieveP2::PartialSieveP2(std::uint64_t x, std::uint64_t y)
    : x_(x), y_(y), root_(integerSquareRoot(x)), last_(std::max(x / (y + 1), root_)),
      // countUpTo needs every prime sieved: never the plan that tests survivors.
      plan_(SievePlan::Way{integerSquareRoot(last_), false}),
      width_(std::clamp(
          (last_ - root_) / tuning::kP2MinPieces + 1, tuning::kP2MinPieceWidth,
          plan_.pieceWidth(tuning::kP2PieceSegments * plan_.segmentNumbers(), ~std::uint64_t{0}))),
      pieces_((last_ - root_) / width_ + 1) {}

void PartialSieveP2::sievePiece(std::uint64_t k, Scratch& scratch) {
    Piece& piece = pieces_[k];
    const std::uint64_t low = root_ + k * width_;
    const std::uint64_t high = last_ - low < width_ ? last_ : low + width_ - 1;
    // The primes p whose quotient x / p lies in [low, high], walked from the top down.
    const std::uint64_t pLow = std::max(y_ + 1, x_ / (high + 1) + 1);
    const std::uint64_t pHigh = std::min(root_, x_ / low);
    SegmentedSieve sieve(low, high, plan_);
    sieve.sieveNext();
    std::uint64_t below = 0; // the primes of the piece before the current segment
    if (pLow <= pHigh) {
        visitPrimesDescending(pLow, pHigh, scratch.chunks, scratch.chunk, [&](std::uint64_t p) {
            const std::uint64_t quotient = x_ / p;
            while (sieve.segmentLast() < quotient) {
                below += sieve.count();
                sieve.sieveNext();
            }
            piece.sum += below + sieve.countUpTo(quotient);
            ++piece.quotients;
            piece.holdsRoot = piece.holdsRoot || p == root_;
        });
    }
    do {
        below += sieve.count();
    } while (sieve.sieveNext());
    piece.primes = below;
}

std::uint64_t PartialSieveP2::sum(std::uint64_t piY) const {
    std::uint64_t primesAbove = 0; // pi(x / p_b) - pi(sqrt(x) - 1) summed over all b
    std::uint64_t before = 0;      // the primes of [sqrt(x), low) of the current piece
    std::uint64_t piRoot = piY;
    bool rootIsPrime = false;
    for (const Piece& piece : pieces_) {
        primesAbove += piece.sum + piece.quotients * before;
        before += piece.primes;
        piRoot += piece.quotients;
        rootIsPrime = rootIsPrime || piece.holdsRoot;
    }
    const std::uint64_t piBelowRoot = piRoot - (rootIsPrime ? 1 : 0);
    const std::uint64_t indexSum = (piRoot * (piRoot - 1) - piY * (piY - 1)) / 2;
    return primesAbove + (piRoot - piY) * piBelowRoot - indexSum;
}

} // namespace quorvex::detail
