#include "probable_prime.hpp"

#include "montgomery.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>
#include <optional>
#include <utility>

namespace quorvex::detail {
namespace {

// Exponentiation chains are sequences of dependent products; running several independent
// chains side by side keeps the multiplier busy. Every step is branch-free (selects
// instead of ifs), since exponent bits are unpredictable.
constexpr std::size_t kLanes = 4;

// v without its factors 2: n - 1 = oddPart(n - 1) * 2^countr_zero(n - 1) for the base-2
// test, and the same for n + 1 for the Lucas test.
Word oddPart(Word v) noexcept {
    return v >> std::countr_zero(v);
}

// 2^odd mod n (in Montgomery form) for L moduli side by side, each chain's state in a
// register: the steps of the others hide each one's latency. Chains whose exponent has
// fewer bits start at 1 and stay there until their top bit.
template <std::size_t L>
std::array<Word, L> powersOfTwo(const std::array<Montgomery, L>& m,
                                const std::array<Word, L>& odd) noexcept {
    std::array<Word, L> x;
    Word anyBits = 0;
    for (std::size_t l = 0; l < L; ++l) {
        x[l] = m[l].one();
        anyBits |= odd[l];
    }
    for (int bit = 63 - std::countl_zero(anyBits); bit >= 0; --bit) {
        for (std::size_t l = 0; l < L; ++l) {
            const Word squared = m[l].square(x[l]);
            const Word doubled = m[l].twice(squared); // times the base 2: an addition
            x[l] = ((odd[l] >> bit) & 1) != 0 ? doubled : squared;
        }
    }
    return x;
}

// The strong base-2 test's end, from x = 2^odd: n passes when x is 1 or -1, or -1 comes up
// among its next twos - 1 squarings.
bool isStrongBase2End(const Montgomery& m, Word x, int twos) noexcept {
    if (x == m.one() || x == m.minusOne()) {
        return true;
    }
    for (int i = 1; i < twos && x != m.one(); ++i) {
        x = m.square(x);
        if (x == m.minusOne()) {
            return true;
        }
    }
    return false;
}

// A small signed value in Montgomery form.
Word formOf(const Montgomery& m, std::int64_t value) noexcept {
    const Word magnitude = m.toForm(static_cast<Word>(value < 0 ? -value : value));
    return value < 0 ? m.subtract(0, magnitude) : magnitude;
}

// The Jacobi symbol (a / n) for odd n.
int jacobi(Word a, Word n) noexcept {
    int result = 1;
    a %= n;
    while (a != 0) {
        const int twos = std::countr_zero(a);
        a >>= twos;
        if ((twos & 1) != 0 && ((n & 7) == 3 || (n & 7) == 5)) {
            result = -result;
        }
        if ((a & 3) == 3 && (n & 3) == 3) {
            result = -result;
        }
        const Word rest = n % a;
        n = a;
        a = rest;
    }
    return n == 1 ? result : 0;
}

// (d / n) for odd n and a small odd d, by reciprocity: one division of n by |d|, then
// small numbers only.
int jacobiOfSmall(std::int64_t d, Word n) noexcept {
    const Word magnitude = static_cast<Word>(d < 0 ? -d : d);
    int symbol = jacobi(n % magnitude, magnitude);
    if ((magnitude & 3) == 3 && (n & 3) == 3) {
        symbol = -symbol;
    }
    if (d < 0 && (n & 3) == 3) {
        symbol = -symbol; // (-1 / n)
    }
    return symbol;
}

// Selfridge's Q for n: the first D of 5, -7, 9, -11, ... with (D / n) = -1, and
// Q = (1 - D) / 4. None when the search shows n composite; a square never has such a D,
// so squares are caught before the search would run long. n has no factor below 128, so
// Q shares none with n unless Q is that large.
std::optional<std::int64_t> selfridgeQ(Word n) noexcept {
    std::int64_t d = 5;
    for (int tries = 0;; ++tries) {
        const int symbol = jacobiOfSmall(d, n);
        if (symbol == -1) {
            break;
        }
        if (symbol == 0) {
            return std::nullopt; // gcd(|D|, n) > 1 and |D| < n
        }
        if (tries == 6) {
            const Word root = integerSquareRoot(n);
            if (root * root == n) {
                return std::nullopt;
            }
        }
        d = d > 0 ? -(d + 2) : -d + 2;
    }
    const std::int64_t q = (1 - d) / 4;
    if (q >= 128 || q <= -128) {
        if (std::gcd(static_cast<Word>(q < 0 ? -q : q), n) != 1) {
            return std::nullopt;
        }
    }
    return q;
}

// The strong Lucas test with P = 1 and Selfridge's Q on a V-only ladder: it keeps
// (V_k, V_k+1) and Q^k from k = 0, doubling k (plus one) per bit of odd(n + 1). U_d = 0
// is read as 2 V_d+1 = P V_d, since D U_k = 2 V_k+1 - P V_k and D is invertible mod n.
// The state lives in locals so it stays in registers; the steps are branch-free.
struct LucasState {
    Word v;
    Word vNext;
    Word qk;
};

// Any small Q: Q^k and Q^k+1 ride along as a second ladder of the same shape, so that no
// step multiplies by Q and every chain is a product or a square per bit.
LucasState lucasLadder(const Montgomery& m, Word q, Word odd) noexcept {
    Word v = m.twice(m.one()); // V_0 = 2
    Word vNext = m.one();      // V_1 = P
    Word qk = m.one();         // Q^0
    Word qkNext = q;           // Q^1
    for (int bit = 63 - std::countl_zero(odd); bit >= 0; --bit) {
        const bool set = ((odd >> bit) & 1) != 0;
        const Word mixed = m.subtract(m.multiply(v, vNext), qk); // V_2k+1 = V_k V_k+1 - Q^k
        // V_2k = V_k^2 - 2 Q^k, or V_2k+2 = V_k+1^2 - 2 Q^k+1.
        const Word squared = m.subtract(m.square(set ? vNext : v), m.twice(set ? qkNext : qk));
        const Word qMixed = m.multiply(qk, qkNext);        // Q^2k+1
        const Word qSquared = m.square(set ? qkNext : qk); // Q^2k or Q^2k+2
        v = set ? mixed : squared;
        vNext = set ? squared : mixed;
        qk = set ? qMixed : qSquared;
        qkNext = set ? qSquared : qMixed;
    }
    return {v, vNext, qk};
}

// Q = -1 (D = 5, about half of all n): Q^k is +-1 by the parity of k, so a step is two
// products and nothing else.
LucasState lucasLadderQMinusOne(const Montgomery& m, Word odd) noexcept {
    const Word two = m.twice(m.one());
    const Word minusTwo = m.subtract(0, two);
    Word v = two;
    Word vNext = m.one();
    bool oddK = false;
    for (int bit = 63 - std::countl_zero(odd); bit >= 0; --bit) {
        const bool set = ((odd >> bit) & 1) != 0;
        const Word qk = oddK ? m.minusOne() : m.one();
        const Word mixed = m.subtract(m.multiply(v, vNext), qk);
        // V_2k = V_k^2 - 2 Q^k; V_2k+2 = V_k+1^2 - 2 Q^k+1 = V_k+1^2 + 2 Q^k.
        const Word squared = m.square(set ? vNext : v);
        const Word adjusted = m.subtract(squared, oddK != set ? minusTwo : two);
        v = set ? mixed : adjusted;
        vNext = set ? adjusted : mixed;
        oddK = set;
    }
    return {v, vNext, oddK ? m.minusOne() : m.one()};
}

// Two Q = -1 ladders side by side: each step of one hides the latency of the other's.
std::array<LucasState, 2> lucasLadderQMinusOnePair(const Montgomery& ma, const Montgomery& mb,
                                                   Word oddA, Word oddB) noexcept {
    const Word twoA = ma.twice(ma.one());
    const Word twoB = mb.twice(mb.one());
    const Word minusTwoA = ma.subtract(0, twoA);
    const Word minusTwoB = mb.subtract(0, twoB);
    Word va = twoA, vNextA = ma.one(), vb = twoB, vNextB = mb.one();
    bool oddKA = false, oddKB = false;
    // From k = 0 a zero bit keeps (V_0, V_1) = (2, 1), so both start at the higher top bit.
    for (int bit = 63 - std::countl_zero(oddA | oddB); bit >= 0; --bit) {
        const bool setA = ((oddA >> bit) & 1) != 0;
        const bool setB = ((oddB >> bit) & 1) != 0;
        const Word mixedA = ma.subtract(ma.multiply(va, vNextA), oddKA ? ma.minusOne() : ma.one());
        const Word mixedB = mb.subtract(mb.multiply(vb, vNextB), oddKB ? mb.minusOne() : mb.one());
        const Word adjustedA =
            ma.subtract(ma.square(setA ? vNextA : va), oddKA != setA ? minusTwoA : twoA);
        const Word adjustedB =
            mb.subtract(mb.square(setB ? vNextB : vb), oddKB != setB ? minusTwoB : twoB);
        va = setA ? mixedA : adjustedA;
        vNextA = setA ? adjustedA : mixedA;
        vb = setB ? mixedB : adjustedB;
        vNextB = setB ? adjustedB : mixedB;
        oddKA = setA;
        oddKB = setB;
    }
    return {LucasState{va, vNextA, oddKA ? ma.minusOne() : ma.one()},
            LucasState{vb, vNextB, oddKB ? mb.minusOne() : mb.one()}};
}

// Two ladders for any small Q side by side, each as lucasLadder.
std::array<LucasState, 2> lucasLadderPair(const Montgomery& ma, Word qa, const Montgomery& mb,
                                          Word qb, Word oddA, Word oddB) noexcept {
    Word va = ma.twice(ma.one()), vNextA = ma.one(), qkA = ma.one(), qkNextA = qa;
    Word vb = mb.twice(mb.one()), vNextB = mb.one(), qkB = mb.one(), qkNextB = qb;
    for (int bit = 63 - std::countl_zero(oddA | oddB); bit >= 0; --bit) {
        const bool setA = ((oddA >> bit) & 1) != 0;
        const bool setB = ((oddB >> bit) & 1) != 0;
        const Word mixedA = ma.subtract(ma.multiply(va, vNextA), qkA);
        const Word mixedB = mb.subtract(mb.multiply(vb, vNextB), qkB);
        const Word squaredA =
            ma.subtract(ma.square(setA ? vNextA : va), ma.twice(setA ? qkNextA : qkA));
        const Word squaredB =
            mb.subtract(mb.square(setB ? vNextB : vb), mb.twice(setB ? qkNextB : qkB));
        const Word qMixedA = ma.multiply(qkA, qkNextA);
        const Word qMixedB = mb.multiply(qkB, qkNextB);
        const Word qSquaredA = ma.square(setA ? qkNextA : qkA);
        const Word qSquaredB = mb.square(setB ? qkNextB : qkB);
        va = setA ? mixedA : squaredA;
        vNextA = setA ? squaredA : mixedA;
        vb = setB ? mixedB : squaredB;
        vNextB = setB ? squaredB : mixedB;
        qkA = setA ? qMixedA : qSquaredA;
        qkNextA = setA ? qSquaredA : qMixedA;
        qkB = setB ? qMixedB : qSquaredB;
        qkNextB = setB ? qSquaredB : qMixedB;
    }
    return {LucasState{va, vNextA, qkA}, LucasState{vb, vNextB, qkB}};
}

// The strong test on the ladder's end state (V_d, V_d+1, Q^d), n + 1 = d 2^twos.
bool isStrongLucasEnd(const Montgomery& m, LucasState state, int twos) noexcept {
    if (state.v == 0 || m.twice(state.vNext) == state.v) {
        return true;
    }
    for (int i = 1; i < twos; ++i) {
        state.v = m.subtract(m.square(state.v), m.twice(state.qk));
        if (state.v == 0) {
            return true;
        }
        state.qk = m.square(state.qk);
    }
    return false;
}

// n is odd and below 2^64 - 1 where the Lucas test runs, so n + 1 does not wrap.
bool passesLucas(const Montgomery& m, std::int64_t q) noexcept {
    const Word odd = oddPart(m.modulus() + 1);
    const LucasState state =
        q == -1 ? lucasLadderQMinusOne(m, odd) : lucasLadder(m, formOf(m, q), odd);
    return isStrongLucasEnd(m, state, std::countr_zero(m.modulus() + 1));
}

bool passesLucas(const Montgomery& m) noexcept {
    const std::optional<std::int64_t> q = selfridgeQ(m.modulus());
    return q && passesLucas(m, *q);
}

// The Lucas test for a run of values, in pairs of the same kind (Q = -1 or not) so two
// ladders run side by side. Writes each verdict to `pass`.
void lucasVerdicts(const std::uint64_t* values, std::size_t count, bool* pass) noexcept {
    std::array<std::size_t, 2> waiting{count, count}; // per kind, a value without a partner
    std::array<std::int64_t, 2> waitingQ{};
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<std::int64_t> q = selfridgeQ(values[i]);
        if (!q) {
            pass[i] = false;
            continue;
        }
        const std::size_t kind = *q == -1 ? 0 : 1;
        if (waiting[kind] == count) {
            waiting[kind] = i;
            waitingQ[kind] = *q;
            continue;
        }
        const std::size_t j = waiting[kind];
        const Montgomery ma(values[j]);
        const Montgomery mb(values[i]);
        const Word oddA = oddPart(values[j] + 1);
        const Word oddB = oddPart(values[i] + 1);
        const std::array<LucasState, 2> states =
            kind == 0
                ? lucasLadderQMinusOnePair(ma, mb, oddA, oddB)
                : lucasLadderPair(ma, formOf(ma, waitingQ[kind]), mb, formOf(mb, *q), oddA, oddB);
        pass[j] = isStrongLucasEnd(ma, states[0], std::countr_zero(values[j] + 1));
        pass[i] = isStrongLucasEnd(mb, states[1], std::countr_zero(values[i] + 1));
        waiting[kind] = count;
    }
    for (std::size_t kind = 0; kind < 2; ++kind) {
        if (waiting[kind] != count) {
            pass[waiting[kind]] = passesLucas(Montgomery(values[waiting[kind]]), waitingQ[kind]);
        }
    }
}

// Keeps, in order and in place, the values that pass the strong base-2 test, kLanes at a
// time side by side; a short last group repeats its first value in the empty lanes.
std::size_t keepStrongBase2(std::uint64_t* values, std::size_t count) noexcept {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; i += kLanes) {
        const std::size_t used = std::min(kLanes, count - i);
        const auto lanes = [&]<std::size_t... L>(std::index_sequence<L...>, auto make) {
            return std::array{make(values[i + (L < used ? L : 0)])...};
        };
        const auto group = lanes(std::make_index_sequence<kLanes>(), [](Word n) { return n; });
        const auto m =
            lanes(std::make_index_sequence<kLanes>(), [](Word n) { return Montgomery(n); });
        const auto odd =
            lanes(std::make_index_sequence<kLanes>(), [](Word n) { return oddPart(n - 1); });
        const std::array<Word, kLanes> x = powersOfTwo(m, odd);
        for (std::size_t l = 0; l < used; ++l) {
            if (isStrongBase2End(m[l], x[l], std::countr_zero(group[l] - 1))) {
                values[kept++] = group[l];
            }
        }
    }
    return kept;
}

} // namespace

bool passesBailliePsw(std::uint64_t n) noexcept {
    const std::array<Montgomery, 1> m{Montgomery(n)};
    return isStrongBase2End(m[0], powersOfTwo(m, {oddPart(n - 1)})[0], std::countr_zero(n - 1)) &&
           passesLucas(m[0]);
}

std::size_t keepBailliePswPrimes(std::uint64_t* values, std::size_t count) noexcept {
    // First the base-2 test on groups of values, keeping those that pass in place, then the
    // Lucas test on those.
    const std::size_t candidates = keepStrongBase2(values, count);
    std::size_t kept = 0;
    constexpr std::size_t kChunk = 64;
    std::array<bool, kChunk> pass{};
    for (std::size_t start = 0; start < candidates; start += kChunk) {
        const std::size_t length = std::min(kChunk, candidates - start);
        lucasVerdicts(values + start, length, pass.data());
        for (std::size_t i = 0; i < length; ++i) {
            if (pass[i]) {
                values[kept++] = values[start + i];
            }
        }
    }
    return kept;
}

std::uint64_t integerSquareRoot(std::uint64_t n) noexcept {
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
    // The double estimate is off by at most one or two either way; settle it exactly.
    while (root > 0 && (root > 0xFFFFFFFFULL || root * root > n)) {
        --root;
    }
    while (root < 0xFFFFFFFFULL && (root + 1) * (root + 1) <= n) {
        ++root;
    }
    return root;
}

} // namespace quorvex::detail
