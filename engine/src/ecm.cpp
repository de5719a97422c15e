#include "ecm.hpp"

#include "montgomery.hpp"
#include "tuning.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

namespace quorvex::detail {
namespace {

constexpr std::uint32_t kB1 = tuning::kEcmB1;
constexpr std::uint32_t kB2 = tuning::kEcmB2;
constexpr std::uint32_t kGiantStep = 60;
// The eight residues j < 30 coprime to 60: every prime of stage 2 is i*60 +- j.
constexpr std::array<std::uint32_t, 8> kBabySteps{1, 7, 11, 13, 17, 19, 23, 29};

constexpr bool isSmallPrime(std::uint32_t n) {
    if (n < 2) {
        return false;
    }
    for (std::uint32_t d = 2; d * d <= n; ++d) {
        if (n % d == 0) {
            return false;
        }
    }
    return true;
}

// The stage 1 multiplier, the product of the largest power of each prime up to B1, as
// 64-bit words from the lowest.
constexpr std::size_t kMultiplierWords = 4;
constexpr std::array<std::uint64_t, kMultiplierWords> makeStageOneMultiplier() {
    std::array<std::uint64_t, kMultiplierWords> words{1};
    for (std::uint32_t p = 2; p <= kB1; ++p) {
        if (!isSmallPrime(p)) {
            continue;
        }
        std::uint64_t power = p;
        while (power * p <= kB1) {
            power *= p;
        }
        DoubleWord carry = 0;
        for (std::uint64_t& word : words) {
            const DoubleWord product = DoubleWord{word} * power + carry;
            word = static_cast<std::uint64_t>(product);
            carry = product >> 64;
        }
        if (carry != 0) {
            throw "stage 1 multiplier does not fit"; // compile-time guard
        }
    }
    return words;
}
constexpr auto kMultiplier = makeStageOneMultiplier();

// For each giant step i, bit b is set when i*60 - j or i*60 + j (j = kBabySteps[b]) is a
// prime of (B1, B2].
constexpr std::uint32_t kFirstGiant = kB1 / kGiantStep;
constexpr std::uint32_t kLastGiant = (kB2 + kGiantStep - 1) / kGiantStep;
constexpr std::array<std::uint8_t, kLastGiant + 1> makePairMasks() {
    std::array<std::uint8_t, kLastGiant + 1> masks{};
    for (std::uint32_t i = kFirstGiant; i <= kLastGiant; ++i) {
        for (std::size_t b = 0; b < kBabySteps.size(); ++b) {
            for (const std::uint32_t q :
                 {i * kGiantStep - kBabySteps[b], i * kGiantStep + kBabySteps[b]}) {
                if (q > kB1 && q <= kB2 && isSmallPrime(q)) {
                    masks[i] = static_cast<std::uint8_t>(masks[i] | (1U << b));
                }
            }
        }
    }
    return masks;
}
constexpr auto kPairMasks = makePairMasks();

struct Point {
    Word x;
    Word z;
};

// x-only arithmetic on By^2 = x^3 + Ax^2 + x with (A + 2) / 4 = a24 / c kept as a fraction,
// so no modular inverse is ever needed.
class Curve {
public:
    Curve(const Montgomery& m, Word a24, Word c) : m_(m), a24_(a24), c_(c) {}

    Point twice(Point p) const {
        const Word sum = m_.square(m_.add(p.x, p.z));
        const Word difference = m_.square(m_.subtract(p.x, p.z));
        const Word cross = m_.subtract(sum, difference); // 4xz
        const Word scaled = m_.multiply(c_, difference);
        return {m_.multiply(sum, scaled),
                m_.multiply(cross, m_.add(scaled, m_.multiply(a24_, cross)))};
    }

    // p + q, given p - q.
    Point add(Point p, Point q, Point difference) const {
        const Word u = m_.multiply(m_.subtract(p.x, p.z), m_.add(q.x, q.z));
        const Word v = m_.multiply(m_.add(p.x, p.z), m_.subtract(q.x, q.z));
        return {m_.multiply(difference.z, m_.square(m_.add(u, v))),
                m_.multiply(difference.x, m_.square(m_.subtract(u, v)))};
    }

    // (k p, (k + 1) p) by Montgomery's ladder over the bits of k below its top bit.
    std::array<Point, 2> ladder(Point p, const std::uint64_t* words, std::size_t count) const {
        std::size_t top = count * 64 - 1;
        while (((words[top / 64] >> (top % 64)) & 1) == 0) {
            --top;
        }
        std::array<Point, 2> r{p, twice(p)};
        for (std::size_t bit = top; bit-- > 0;) {
            const std::size_t b = (words[bit / 64] >> (bit % 64)) & 1;
            r[1 - b] = add(r[0], r[1], p);
            r[b] = twice(r[b]);
        }
        return r;
    }

private:
    const Montgomery& m_;
    Word a24_;
    Word c_;
};

// Stage 2: the product over the primes q of (B1, B2] of x(q Q) cross-differences, which
// vanishes modulo p when the order of Q modulo p divides q.
Word stageTwo(const Montgomery& m, const Curve& curve, Point q) {
    std::array<Point, 16> odd{}; // odd[k] = (2k + 1) Q
    odd[0] = q;
    const Point doubled = curve.twice(q);
    odd[1] = curve.add(doubled, q, q);
    for (std::size_t k = 2; k < odd.size(); ++k) {
        odd[k] = curve.add(odd[k - 1], doubled, odd[k - 2]);
    }
    const Point step = curve.add(odd[15], odd[14], doubled); // 31Q + 29Q = 60Q
    const std::uint64_t first = kFirstGiant;
    std::array<Point, 2> giant =
        first == 0 ? std::array<Point, 2>{Point{0, 0}, step} : curve.ladder(step, &first, 1);
    Word product = m.one();
    for (std::uint32_t i = kFirstGiant; i <= kLastGiant; ++i) {
        for (std::uint32_t mask = kPairMasks[i]; mask != 0; mask &= mask - 1) {
            const Point& baby =
                odd[kBabySteps[static_cast<std::size_t>(std::countr_zero(mask))] / 2];
            const Word cross =
                m.subtract(m.multiply(giant[0].x, baby.z), m.multiply(baby.x, giant[0].z));
            product = m.multiply(product, cross);
        }
        const Point next = curve.add(giant[1], step, giant[0]);
        giant = {giant[1], next};
    }
    return product;
}

} // namespace

std::uint64_t ecmFindFactor(std::uint64_t n) noexcept {
    const Montgomery m(n);
    for (std::uint64_t sigma = 6; sigma < 6 + tuning::kEcmMaxCurves; ++sigma) {
        // Suyama: u = s^2 - 5, v = 4s, start (u^3 : v^3),
        // (A + 2) / 4 = (v - u)^3 (3u + v) / (16 u^3 v).
        const Word u = m.toForm(sigma * sigma - 5);
        const Word v = m.toForm(4 * sigma);
        const Word u3 = m.multiply(m.square(u), u);
        const Word v3 = m.multiply(m.square(v), v);
        const Word vu = m.subtract(v, u);
        const Word a24 = m.multiply(m.multiply(m.square(vu), vu), m.add(m.add(u, u), m.add(u, v)));
        Word c = m.multiply(u3, v);
        for (int i = 0; i < 4; ++i) {
            c = m.twice(c);
        }
        const Curve curve(m, a24, c);
        const Point q = curve.ladder({u3, v3}, kMultiplier.data(), kMultiplier.size())[0];
        std::uint64_t g = std::gcd(q.z, n);
        if (g == 1) {
            g = std::gcd(stageTwo(m, curve, q), n);
        }
        if (g != 1 && g != n) {
            return g;
        }
    }
    return 0;
}

} // namespace quorvex::detail
