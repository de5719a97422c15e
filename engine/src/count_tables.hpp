#pragma once

// The bounds and tables every term of the combinatorial count shares: phi over the primorial
// of the tiny primes, the primes with their dividers, pi, and mu, the least prime factor and
// the largest one's bound for the numbers up to z.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace quorvex::detail {

// The first kTinyPrimeCount primes are handled by a table of phi over their primorial.
inline constexpr std::uint32_t kTinyPrimeCount = 6;
inline constexpr std::array<std::uint32_t, kTinyPrimeCount> kTinyPrimes{2, 3, 5, 7, 11, 13};
inline constexpr std::uint32_t kPrimorial = 2 * 3 * 5 * 7 * 11 * 13;
inline constexpr std::uint32_t kPrimorialTotient = 1 * 2 * 4 * 6 * 10 * 12;
// y at least 17^2 so that the leaves' primes start above the tiny primes.
inline constexpr std::uint64_t kMinLeafBound = 17 * 17;

// kTinyPhi[r]: how many of 0 .. r have no factor among the tiny primes.
struct TinyPhiTable {
    std::array<std::uint16_t, kPrimorial> counts{};
    constexpr TinyPhiTable() {
        std::uint16_t running = 0;
        for (std::uint32_t r = 0; r < kPrimorial; ++r) {
            bool coprime = true;
            for (const std::uint32_t p : kTinyPrimes) {
                coprime = coprime && r % p != 0;
            }
            running = static_cast<std::uint16_t>(running + (coprime ? 1 : 0));
            counts[r] = running;
        }
    }
};
inline constexpr TinyPhiTable kTinyPhi;

// phi(v, 6): the numbers 1 .. v with no factor among the tiny primes.
inline std::uint64_t tinyPhi(std::uint64_t v) {
    return v / kPrimorial * kPrimorialTotient + kTinyPhi.counts[v % kPrimorial];
}

// floor(cbrt(x)) and floor(x^(1/4)), exact for every 64-bit x.
std::uint64_t integerCubeRoot(std::uint64_t x);
std::uint64_t integerFourthRoot(std::uint64_t x);

// The bounds of Gourdon's form of the count, pi(x) = A + C + D + Phi0 + Sigma + a - 1 - P2
// with a = pi(y): the leaves' primes go up to y, the ordinary leaves up to z, and the primes
// that have hard leaves (D) or leaves of the form C up to xStar. The hard leaves lie below
// x / z; the other leaves' values below sqrt(x), looked up in a table of pi.
struct CountBounds {
    std::uint64_t x = 0;
    std::uint64_t y = 0;        // x^(1/3) < y < sqrt(x), y >= kMinLeafBound
    std::uint64_t z = 0;        // y <= z < sqrt(x)
    std::uint64_t xStar = 0;    // max(x^(1/4), x / y^2), at most y and sqrt(x / y)
    std::uint64_t cubeRoot = 0; // floor(x^(1/3))
    std::uint64_t squareRoot = 0;
    std::uint64_t primeLimit = 0; // the primes listed: max(y, sqrt(x / xStar))
    std::uint64_t piLimit = 0;    // pi tabled up to max(z, primeLimit), to the end of its span

    // From the wished-for y and z, clamped to where the form holds.
    CountBounds(std::uint64_t x, std::uint64_t y, std::uint64_t z);
};

// The pi table's span: 240 numbers, 64 of them coprime to 30.
inline constexpr std::uint32_t kPiSpan = 240;

// pi(n) below 240, where the primes 2, 3 and 5 have no bit in the pi table.
struct SmallPiTable {
    std::array<std::uint8_t, kPiSpan> counts{};
    constexpr SmallPiTable() {
        std::uint8_t running = 0;
        for (std::uint32_t n = 2; n < kPiSpan; ++n) {
            bool prime = true;
            for (std::uint32_t d = 2; d * d <= n; ++d) {
                prime = prime && n % d != 0;
            }
            running = static_cast<std::uint8_t>(running + (prime ? 1 : 0));
            counts[n] = running;
        }
    }
    constexpr std::uint8_t operator[](std::uint64_t n) const { return counts[n]; }
};
inline constexpr SmallPiTable kSmallPi;

// masks[r]: the bits of the residues coprime to 30 up to r within a span.
struct WheelMasks {
    std::array<std::uint64_t, kPiSpan> masks{};
    constexpr WheelMasks() {
        std::uint64_t mask = 0;
        unsigned bit = 0;
        for (std::uint32_t r = 0; r < kPiSpan; ++r) {
            if (r % 2 != 0 && r % 3 != 0 && r % 5 != 0) {
                mask |= std::uint64_t{1} << bit++;
            }
            masks[r] = mask;
        }
    }
};
inline constexpr WheelMasks kWheelMasks;

// The primes below 2^32 a chunk at a time, from a sieve of its own on the wheel of 30 with
// the primes below 2^16 (the engine's sieve would set up buckets and sieving-prime sources for
// every small range). It keeps its buffers, so that a thread that sieves range after range
// allocates them once.
class PrimeChunks {
public:
    // Bytes of the wheel of 30 in a chunk: 32 KiB, within L1.
    static constexpr std::size_t kChunkBytes = std::size_t{1} << 15;

    // Bit j of byte i of the returned span: whether low + 30 i + kResidues[j] is prime, for
    // the `bytes` bytes from low (a multiple of 30, the end below 2^32; 1 is not prime).
    std::span<const std::uint8_t> sieve(std::uint64_t low, std::size_t bytes);

    // The primes of [lower, upper] (upper below 2^32) in ascending order, a chunk at a time.
    void visit(std::uint64_t lower, std::uint64_t upper,
               const std::function<void(std::span<const std::uint32_t>)>& visit);

private:
    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint32_t> primes_;
};

// The primes of [first, last] (first a multiple of 240, last below 2^32) in a sixteenth of a
// byte per number, so that the leaves' many lookups stay in the cache: for each 240 numbers a
// word with a bit per number coprime to 30 that is prime, and the count of the primes of
// [first, the span's start). table[n] is how many primes [first, n] holds; a table from 0 is
// pi itself.
class PiTable {
public:
    PiTable() = default;
    PiTable(std::uint64_t first, std::uint64_t last);

    // Tables [first, last] in place, its storage and `chunks` kept from the table before.
    void assign(std::uint64_t first, std::uint64_t last, PrimeChunks& chunks);

    // The same in steps that threads can share: allocate, sieve each chunk (any thread,
    // each once), then count.
    void allocate(std::uint64_t first, std::uint64_t last);
    std::size_t chunkCount() const noexcept;
    void sieveChunk(std::size_t k, PrimeChunks& chunks);
    void count();

    std::uint64_t first() const noexcept { return first_; }
    // The primes of [first, last].
    std::uint64_t total() const noexcept { return total_; }

    std::uint64_t operator[](std::uint64_t n) const noexcept {
        return n < kPiSpan ? kSmallPi[n] : atLeast7(n);
    }
    // The same for n >= 7 (where the primes 2, 3 and 5 are counted already), without the
    // branch: the leaves' loops look up nothing smaller.
    std::uint64_t atLeast7(std::uint64_t n) const noexcept {
        const std::uint64_t offset = n - first_;
        const Entry& entry = entries_[offset / kPiSpan];
        return entry.count + static_cast<std::uint64_t>(
                                 std::popcount(entry.bits & kWheelMasks.masks[offset % kPiSpan]));
    }

    // Visits the primes of [lower, upper] above 5 within the table, ascending.
    template <typename Visit>
    void visitPrimes(std::uint64_t lower, std::uint64_t upper, Visit visit) const {
        lower = std::max<std::uint64_t>({lower, first_, 7});
        upper = std::min(upper, last_);
        for (std::uint64_t w = (lower - first_) / kPiSpan; lower <= upper && w < entries_.size();
             ++w) {
            const std::uint64_t base = first_ + kPiSpan * w;
            for (std::uint64_t bits = entries_[w].bits; bits != 0; bits &= bits - 1) {
                const std::uint64_t n = base + kSpanResidues[std::countr_zero(bits)];
                if (n > upper) {
                    return;
                }
                if (n >= lower) {
                    visit(n);
                }
            }
        }
    }

private:
    struct Entry {
        std::uint64_t bits = 0;
        std::uint64_t count = 0;
    };
    // The residue within a span of each bit.
    static constexpr auto kSpanResidues = [] {
        std::array<std::uint8_t, 64> residues{};
        unsigned bit = 0;
        for (std::uint32_t r = 0; r < kPiSpan; ++r) {
            if (r % 2 != 0 && r % 3 != 0 && r % 5 != 0) {
                residues[bit++] = static_cast<std::uint8_t>(r);
            }
        }
        return residues;
    }();

    std::uint64_t first_ = 0;
    std::uint64_t last_ = 0;
    std::uint64_t total_ = 0;
    std::vector<Entry> entries_;
};

// Division by a fixed divisor d >= 2 (not a power of two) of any 64-bit numerator as a
// multiplication: floor(n / d) = (t + (n - t) / 2) >> shift with t the high word of
// n * magic, where magic = floor(2^(65 + shift) / d) - 2^64 + 1 and shift = floor(log2 d).
// A 64-bit division costs several times as much, and the leaves divide by the same primes
// again and again.
class Divider {
public:
    __extension__ typedef unsigned __int128 Wide;

    Divider() = default;
    explicit Divider(std::uint64_t d);

    std::uint64_t divide(std::uint64_t n) const noexcept { return divide(n, magic_, shift_); }
    std::uint64_t magic() const noexcept { return magic_; }

    static std::uint64_t divide(std::uint64_t n, std::uint64_t magic, unsigned shift) noexcept {
        const auto t = static_cast<std::uint64_t>((static_cast<Wide>(n) * magic) >> 64);
        return (((n - t) >> 1) + t) >> shift;
    }

private:
    std::uint64_t magic_ = 0;
    unsigned shift_ = 0;
};

// The numbers coprime to 2310 = 2 * 3 * 5 * 7 * 11, 480 in each 2310.
struct CoprimeWheel {
    static constexpr std::uint32_t kModulus = 2310;
    static constexpr std::uint32_t kCoprimes = 480;
    std::array<std::uint16_t, kCoprimes> residues{};
    std::array<std::uint16_t, kModulus + 1> below{}; // below[r]: coprimes in [0, r)
    constexpr CoprimeWheel() {
        std::uint16_t count = 0;
        for (std::uint32_t r = 0; r < kModulus; ++r) {
            below[r] = count;
            if (r % 2 != 0 && r % 3 != 0 && r % 5 != 0 && r % 7 != 0 && r % 11 != 0) {
                residues[count++] = static_cast<std::uint16_t>(r);
            }
        }
        below[kModulus] = count;
    }
};
inline constexpr CoprimeWheel kCoprimeWheel;

// For the numbers m <= z coprime to 2310 (the others have a factor among the tiny primes), in
// two bytes each: whether m can stand in a leaf p m, that is m squarefree with every prime
// factor at most y, with its least prime factor and mu(m). The entry is 0 where m cannot, the
// largest value for a prime, and else lpf(m) for mu(m) = -1 and lpf(m) - 1 for mu(m) = 1: so
// m stands in a leaf of the prime p exactly when p < entry, and the entry's parity gives mu.
// The least prime factor of a composite m <= z < 2^32 fits, being below 2^16.
class FactorTable {
public:
    static constexpr std::uint32_t kModulus = CoprimeWheel::kModulus;
    static constexpr std::uint32_t kCoprimes = CoprimeWheel::kCoprimes;

    FactorTable() = default;
    // The table of y and z, made at once from the primes of `pi`, which must reach z.
    FactorTable(std::uint64_t y, std::uint64_t z, const PiTable& pi);
    // The table's storage, to be made chunk by chunk: any thread, each chunk once.
    FactorTable(std::uint64_t y, std::uint64_t z);
    std::uint64_t chunkCount() const noexcept;
    void makeChunk(std::uint64_t k, const PiTable& pi);

    // How many numbers of [1, n] are coprime to 2310: the index of the first one above n.
    static std::uint64_t indexAbove(std::uint64_t n) noexcept {
        return n / kModulus * kCoprimes + kCoprimeWheel.below[n % kModulus + 1];
    }
    static std::uint64_t number(std::uint64_t index) noexcept {
        return index / kCoprimes * kModulus + kCoprimeWheel.residues[index % kCoprimes];
    }
    std::uint32_t entry(std::uint64_t index) const noexcept { return entries_[index]; }

private:
    std::uint64_t y_ = 0;
    std::uint64_t z_ = 0;
    std::vector<std::uint16_t> entries_;
};

// The primes up to bounds.primeLimit (primes[0] is a placeholder so that primes[b] is the
// b-th prime) with their dividers, pi up to bounds.piLimit, and the factor table up to z.
struct LeafTables {
    std::vector<std::uint32_t> primes;
    std::vector<std::uint64_t> magics; // the dividers' multipliers, for b >= 2
    PiTable pi;
    FactorTable factors;

    // Made on up to `threads` threads.
    explicit LeafTables(const CountBounds& bounds, unsigned threads = 1);

    // floor(n / primes[b]) for b >= 2.
    std::uint64_t divide(std::uint64_t n, std::size_t b) const noexcept {
        return Divider::divide(n, magics[b], static_cast<unsigned>(std::bit_width(primes[b]) - 1));
    }
};

} // namespace quorvex::detail
