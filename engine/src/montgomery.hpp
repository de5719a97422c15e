#pragma once

// Arithmetic modulo an odd 64-bit modulus in Montgomery form (R = 2^64). Values live in
// [0, n); no intermediate ever exceeds 128 bits, so moduli up to 2^64 - 1 are safe.

#include "small_primes.hpp"

#include <cstdint>

namespace quorvex::detail {

using Word = std::uint64_t;
__extension__ typedef unsigned __int128 DoubleWord;

class Montgomery {
public:
    // Requires odd n > 1.
    explicit Montgomery(Word n) noexcept : n_(n), inverse_(inverseModWord(n)), one_((0 - n) % n) {}

    Word modulus() const noexcept { return n_; }
    Word one() const noexcept { return one_; }
    Word minusOne() const noexcept { return n_ - one_; }

    // a * b / R mod n.
    Word multiply(Word a, Word b) const noexcept { return reduce(DoubleWord{a} * b); }
    Word square(Word a) const noexcept { return multiply(a, a); }

    // The corrections below are masks, not branches: which way they go is random, and a
    // mispredicted branch costs more than the whole operation.
    Word add(Word a, Word b) const noexcept {
        const Word gap = n_ - b; // a + b >= n exactly when a >= gap
        return a - gap + (n_ & below(a, gap));
    }
    Word subtract(Word a, Word b) const noexcept { return a - b + (n_ & below(a, b)); }
    Word twice(Word a) const noexcept { return add(a, a); }

    // The Montgomery form of any 64-bit value (one 128-by-64 division).
    Word toForm(Word value) const noexcept {
        return static_cast<Word>((DoubleWord{value % n_} << 64) % n_);
    }

private:
    // T / R mod n for T < n * 2^64: T - m*n is a multiple of R by the choice of m, and the
    // subtraction of the high halves cannot overflow.
    Word reduce(DoubleWord t) const noexcept {
        const Word m = static_cast<Word>(t) * inverse_;
        const Word mnHigh = static_cast<Word>((DoubleWord{m} * n_) >> 64);
        const Word tHigh = static_cast<Word>(t >> 64);
        return tHigh - mnHigh + (n_ & below(tHigh, mnHigh));
    }

    // All ones when a < b, else zero.
    static Word below(Word a, Word b) noexcept { return 0 - static_cast<Word>(a < b); }

    Word n_;
    Word inverse_;
    Word one_;
};

} // namespace quorvex::detail
