#include "probable_prime.hpp"

#include "montgomery.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>

namespace quorvex::detail {
namespace {

bool isStrongProbablePrimeBase2(const Montgomery& m) noexcept {
    const Word n = m.modulus();
    const int twos = std::countr_zero(n - 1);
    const Word odd = (n - 1) >> twos;

    // 2^odd, left to right: doubling in Montgomery form is an addition.
    int bit = 63 - std::countl_zero(odd);
    Word x = m.twice(m.one());
    while (bit-- > 0) {
        x = m.square(x);
        if (((odd >> bit) & 1) != 0) {
            x = m.twice(x);
        }
    }
    if (x == m.one() || x == m.minusOne()) {
        return true;
    }
    for (int i = 1; i < twos; ++i) {
        x = m.square(x);
        if (x == m.minusOne()) {
            return true;
        }
        if (x == m.one()) {
            return false;
        }
    }
    return false;
}

// The strong base-2 test for several numbers at once. One exponentiation is a chain of
// dependent products; interleaving independent chains keeps the multiplier busy.
constexpr std::size_t kLanes = 4;

std::array<bool, kLanes> areStrongProbablePrimesBase2(const std::array<Word, kLanes>& n) noexcept {
    const std::array<Montgomery, kLanes> m{Montgomery(n[0]), Montgomery(n[1]), Montgomery(n[2]),
                                           Montgomery(n[3])};
    std::array<Word, kLanes> odd{};
    std::array<Word, kLanes> x{};
    int top = 0;
    for (std::size_t l = 0; l < kLanes; ++l) {
        odd[l] = (n[l] - 1) >> std::countr_zero(n[l] - 1);
        x[l] = m[l].one();
        top = std::max(top, 63 - std::countl_zero(odd[l]));
    }
    for (int bit = top; bit >= 0; --bit) {
        for (std::size_t l = 0; l < kLanes; ++l) {
            const Word squared = m[l].square(x[l]);
            const Word doubled = m[l].twice(squared);
            x[l] = ((odd[l] >> bit) & 1) != 0 ? doubled : squared;
        }
    }
    std::array<bool, kLanes> pass{};
    for (std::size_t l = 0; l < kLanes; ++l) {
        Word value = x[l];
        pass[l] = value == m[l].one() || value == m[l].minusOne();
        for (int i = 1; i < std::countr_zero(n[l] - 1) && !pass[l] && value != m[l].one(); ++i) {
            value = m[l].square(value);
            pass[l] = value == m[l].minusOne();
        }
    }
    return pass;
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

// Multiplies Montgomery values by a small signed constant: by additions when it is tiny,
// which is the usual case for Selfridge's Q, else by one Montgomery product.
class SmallMultiplier {
public:
    SmallMultiplier(const Montgomery& m, std::int64_t factor)
        : m_(m), magnitude_(static_cast<Word>(factor < 0 ? -factor : factor)),
          negative_(factor < 0), form_(magnitude_ > kAddLimit ? m.toForm(magnitude_) : 0) {}

    Word operator()(Word x) const noexcept {
        Word product = 0;
        if (magnitude_ <= kAddLimit) {
            for (Word i = 0; i < magnitude_; ++i) {
                product = m_.add(product, x);
            }
        } else {
            product = m_.multiply(x, form_);
        }
        return negative_ ? m_.subtract(0, product) : product;
    }

private:
    static constexpr Word kAddLimit = 8;
    const Montgomery& m_;
    Word magnitude_;
    bool negative_;
    Word form_;
};

bool isStrongLucasProbablePrime(const Montgomery& m) noexcept {
    const Word n = m.modulus();
    // Selfridge: the first D of 5, -7, 9, -11, ... with (D / n) = -1. A square never has
    // one, so squares are caught before the search would run long.
    std::int64_t d = 5;
    for (int tries = 0;; ++tries) {
        const Word residue = d > 0 ? static_cast<Word>(d) : n - static_cast<Word>(-d) % n;
        const int symbol = jacobi(residue, n);
        if (symbol == -1) {
            break;
        }
        if (symbol == 0 && static_cast<Word>(d < 0 ? -d : d) % n != 0) {
            return false;
        }
        if (tries == 6) {
            const Word root = integerSquareRoot(n);
            if (root * root == n) {
                return false;
            }
        }
        d = d > 0 ? -(d + 2) : -d + 2;
    }
    const std::int64_t q = (1 - d) / 4;
    if (std::gcd(static_cast<Word>(q < 0 ? -q : q), n) != 1) {
        return false;
    }

    // The V-only ladder keeps (V_k, V_k+1) and Q^k; U_d = 0 is then 2 V_d+1 = P V_d, since
    // D U_k = 2 V_k+1 - P V_k and D is invertible modulo n. With P = 1 and a small Q, every
    // step is two independent multiplications plus additions.
    const SmallMultiplier timesQ(m, q);
    const Word k = n + 1; // n is odd and below 2^64 - 1 here, so this does not wrap
    const int twos = std::countr_zero(k);
    const Word odd = k >> twos;

    Word v = m.one();                              // V_1 = P
    Word qk = timesQ(m.one());                     // Q^1
    Word vNext = m.subtract(m.one(), m.twice(qk)); // V_2 = P^2 - 2Q
    int bit = 63 - std::countl_zero(odd);
    while (bit-- > 0) {
        const Word mixed = m.subtract(m.multiply(v, vNext), qk); // V_2k+1 = V_k V_k+1 - P Q^k
        if (((odd >> bit) & 1) != 0) {
            vNext = m.subtract(m.square(vNext), m.twice(timesQ(qk))); // V_2k+2
            v = mixed;
            qk = timesQ(m.square(qk));
        } else {
            v = m.subtract(m.square(v), m.twice(qk)); // V_2k
            vNext = mixed;
            qk = m.square(qk);
        }
    }
    if (v == 0 || m.twice(vNext) == v) {
        return true;
    }
    for (int i = 1; i < twos; ++i) {
        v = m.subtract(m.square(v), m.twice(qk));
        if (v == 0) {
            return true;
        }
        qk = m.square(qk);
    }
    return false;
}

} // namespace

bool passesBailliePsw(std::uint64_t n) noexcept {
    const Montgomery m(n);
    return isStrongProbablePrimeBase2(m) && isStrongLucasProbablePrime(m);
}

std::size_t keepBailliePswPrimes(std::uint64_t* values, std::size_t count) noexcept {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; i += kLanes) {
        const std::size_t used = std::min(kLanes, count - i);
        std::array<Word, kLanes> group{};
        for (std::size_t l = 0; l < kLanes; ++l) {
            group[l] = values[i + (l < used ? l : 0)]; // spare lanes repeat the first
        }
        const std::array<bool, kLanes> pass = areStrongProbablePrimesBase2(group);
        for (std::size_t l = 0; l < used; ++l) {
            if (pass[l] && isStrongLucasProbablePrime(Montgomery(group[l]))) {
                values[kept++] = group[l];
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
