#include "count_tables.hpp"

#include "probable_prime.hpp"
#include "small_primes.hpp"
#include "wheel.hpp"
#include "worker_pool.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace quorvex::detail {
std::uint64_t integerCubeRoot(std::uint64_t x) {
    // The cube root of 2^64 - 1; one more cubed passes 2^64.
    constexpr std::uint64_t kLargestRoot = 2'642'245;
    // The double is only an estimate, since a large x is rounded on conversion; the loops below
    // step it to the exact root. The cap keeps the cubes within 64 bits.
    auto root =
        std::min(static_cast<std::uint64_t>(std::cbrt(static_cast<double>(x))), kLargestRoot);
    while (root > 0 && root * root * root > x) {
        --root;
    }
    while (root < kLargestRoot && (root + 1) * (root + 1) * (root + 1) <= x) {
        ++root;
    }
    return root;
}

// floor(sqrt(floor(sqrt(x)))) is floor(x^(1/4)).
std::uint64_t integerFourthRoot(std::uint64_t x) {
    return integerSquareRoot(integerSquareRoot(x));
}

CountBounds::CountBounds(std::uint64_t x_, std::uint64_t y_, std::uint64_t z_)
    : x(x_), cubeRoot(integerCubeRoot(x_)), squareRoot(integerSquareRoot(x_)) {
    y = std::clamp(y_, std::max(cubeRoot + 1, kMinLeafBound), squareRoot - 1);
    z = std::clamp(z_, y, squareRoot - 1);
    // x / y^2 rounded up; y < 2^32, so its square fits.
    const std::uint64_t square = y * y;
    const std::uint64_t aboveSquare = x / square + (x % square != 0 ? 1 : 0);
    xStar = std::max<std::uint64_t>(
        std::min({std::max(integerFourthRoot(x), aboveSquare), y, integerSquareRoot(x / y)}), 1);
    primeLimit = std::max(y, integerSquareRoot(x / xStar));
    // Up to the end of a span of 240, so that windows of pi above the table start a span.
    piLimit = std::min((std::max(z, primeLimit) / 240 + 1) * 240 - 1, squareRoot);
}

std::span<const std::uint8_t> PrimeChunks::sieve(std::uint64_t low, std::size_t bytes) {
    using wheel::kCrossing;
    bytes_.assign(bytes, 0xFF);
    if (low == 0) {
        bytes_[0] &= 0xFE; // 1
    }
    const std::uint64_t end = low + 30 * bytes;
    for (std::size_t index = 3; index < kSmallPrimeCount; ++index) {
        const std::uint64_t p = kSmallPrimes[index].prime;
        if (p * p >= end) {
            break;
        }
        // The first multiple p k from p^2 and low on with k coprime to 30, then along the
        // wheel: k's residue index j tells the bit and the bytes to the next one.
        std::uint64_t k = std::max(p, (low + p - 1) / p);
        k += wheel::kDistanceUp[k % 30];
        std::size_t j = wheel::kIndexOf[k % 30];
        const std::size_t row = 8 * wheel::kIndexOf[p % 30];
        const std::uint64_t quotient = p / 30;
        for (std::uint64_t i = (p * k - low) / 30; i < bytes; j = (j + 1) % 8) {
            bytes_[i] &= kCrossing.keepMask[row + j];
            i += quotient * wheel::kSteps[j] + kCrossing.extraBytes[row + j];
        }
    }
    return bytes_;
}

void PrimeChunks::visit(std::uint64_t lower, std::uint64_t upper,
                        const std::function<void(std::span<const std::uint32_t>)>& visit) {
    std::array<std::uint32_t, 3> tiny{};
    std::size_t tinyCount = 0;
    for (const std::uint32_t p : {2U, 3U, 5U}) {
        if (p >= lower && p <= upper) {
            tiny[tinyCount++] = p;
        }
    }
    if (tinyCount != 0) {
        visit({tiny.data(), tinyCount});
    }
    for (std::uint64_t low = lower / 30 * 30; low <= upper; low += 30 * kChunkBytes) {
        const auto bytes =
            static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, (upper - low) / 30 + 1));
        const std::span<const std::uint8_t> sieved = sieve(low, bytes);
        primes_.clear();
        for (std::size_t i = 0; i < bytes; ++i) {
            for (unsigned bits = sieved[i]; bits != 0; bits &= bits - 1) {
                const std::uint64_t n = low + 30 * i + wheel::kResidues[std::countr_zero(bits)];
                if (n >= lower && n <= upper) {
                    primes_.push_back(static_cast<std::uint32_t>(n));
                }
            }
        }
        visit(primes_);
    }
}

namespace {

// A pi table is sieved in chunks of this many spans, 32 KiB of the wheel of 30 each.
constexpr std::size_t kSpansPerChunk = PrimeChunks::kChunkBytes / 8;

} // namespace

PiTable::PiTable(std::uint64_t first, std::uint64_t last) {
    PrimeChunks chunks;
    assign(first, last, chunks);
}

void PiTable::assign(std::uint64_t first, std::uint64_t last, PrimeChunks& chunks) {
    allocate(first, last);
    for (std::size_t k = 0; k < chunkCount(); ++k) {
        sieveChunk(k, chunks);
    }
    count();
}

void PiTable::allocate(std::uint64_t first, std::uint64_t last) {
    first_ = first;
    last_ = last;
    entries_.resize((last - first) / kPiSpan + 1);
}

std::size_t PiTable::chunkCount() const noexcept {
    return (entries_.size() + kSpansPerChunk - 1) / kSpansPerChunk;
}

void PiTable::sieveChunk(std::size_t k, PrimeChunks& chunks) {
    // A span of 240 numbers is 8 bytes of the wheel of 30, in the same order.
    const std::size_t w = k * kSpansPerChunk;
    const std::size_t spans = std::min(kSpansPerChunk, entries_.size() - w);
    const std::span<const std::uint8_t> bytes = chunks.sieve(first_ + kPiSpan * w, 8 * spans);
    for (std::size_t i = 0; i < spans; ++i) {
        std::memcpy(&entries_[w + i].bits, bytes.data() + 8 * i, 8);
    }
    if (w + spans == entries_.size()) {
        entries_.back().bits &= kWheelMasks.masks[(last_ - first_) % kPiSpan]; // nothing past last
    }
}

void PiTable::count() {
    std::uint64_t below = first_ == 0 ? 3 : 0; // 2, 3 and 5 have no bits
    for (Entry& entry : entries_) {
        entry.count = below;
        below += static_cast<std::uint64_t>(std::popcount(entry.bits));
    }
    total_ = (*this)[last_];
}

Divider::Divider(std::uint64_t d) : shift_(static_cast<unsigned>(std::bit_width(d) - 1)) {
    // 2^(64 + shift) = quotient * d + remainder, then the quotient of twice that, less 2^64.
    const Wide power = static_cast<Wide>(1) << (64 + shift_);
    const auto quotient = static_cast<std::uint64_t>(power / d);
    const auto remainder = static_cast<std::uint64_t>(power % d);
    const std::uint64_t twice = remainder + remainder;
    // The last test catches a doubling that wrapped. For d = 3, 2^65 leaves 2, and twice that
    // holds one more 3.
    magic_ = quotient + quotient + (twice >= d || twice < remainder ? 1 : 0) + 1;
}

namespace {

// Tables up to this are made on one thread.
constexpr std::uint64_t kThreadedTablesFrom = std::uint64_t{1} << 23;

// The factor table is made in chunks of this many numbers, a megabyte of entries.
constexpr std::uint64_t kFactorChunk = std::uint64_t{FactorTable::kModulus} << 10;

} // namespace

FactorTable::FactorTable(std::uint64_t y, std::uint64_t z, const PiTable& pi) : FactorTable(y, z) {
    for (std::uint64_t k = 0; k < chunkCount(); ++k) {
        makeChunk(k, pi);
    }
}

FactorTable::FactorTable(std::uint64_t y, std::uint64_t z)
    : y_(y), z_(z), entries_(indexAbove(z)) {}

std::uint64_t FactorTable::chunkCount() const noexcept {
    return z_ / kFactorChunk + 1;
}

void FactorTable::makeChunk(std::uint64_t k, const PiTable& pi) {
    const std::uint64_t low = k * kFactorChunk;
    const std::uint64_t high = std::min(low + kFactorChunk - 1, z_);
    // low is a multiple of 2310: its numbers' indices start at low / 2310 * 480.
    const std::uint64_t firstIndex = low / kModulus * kCoprimes;
    std::fill(entries_.begin() + static_cast<std::ptrdiff_t>(firstIndex),
              entries_.begin() + static_cast<std::ptrdiff_t>(indexAbove(high)), 0xFFFF);
    if (low == 0) {
        entries_[0] = 0; // 1 is in no leaf
    }
    const auto at = [&](std::uint64_t m) -> std::uint16_t& { return entries_[indexAbove(m) - 1]; };
    // The multiples p number(j) of the chunk, j from `from` on.
    const auto forMultiples = [&](std::uint64_t p, std::uint64_t from, auto visit) {
        std::uint64_t j = std::max(from, indexAbove((low + p - 1) / p - (low == 0 ? 0 : 1)));
        for (std::uint64_t m = p * number(j); m <= high; m = p * number(++j)) {
            visit(at(m));
        }
    };
    // Ascending primes: the first to reach a composite is its least prime factor, which is at
    // most sqrt(z) and so fits; each further one flips the parity, that is mu.
    pi.visitPrimes(13, high / 13, [&](std::uint64_t p) {
        forMultiples(p, 1, [&](std::uint16_t& entry) {
            if (entry == 0xFFFF) {
                entry = static_cast<std::uint16_t>(p);
            } else if (entry != 0) {
                entry ^= 1;
            }
        });
        if (p > y_) {
            forMultiples(p, 0, [](std::uint16_t& entry) { entry = 0; });
        }
        if (p * p <= high) {
            forMultiples(p * p, 0, [](std::uint16_t& entry) { entry = 0; });
        }
    });
    // The primes of the chunk above y that have no multiple but themselves in it.
    pi.visitPrimes(std::max({y_ + 1, high / 13 + 1, low}), high,
                   [&](std::uint64_t p) { at(p) = 0; });
}

LeafTables::LeafTables(const CountBounds& bounds, unsigned threads) : primes{0} {
    // Small tables take less time than starting threads.
    threads = bounds.piLimit < kThreadedTablesFrom ? 1 : threads;
    pi.allocate(0, bounds.piLimit);
    WorkerPool pool;
    ItemQueue sieving(pi.chunkCount());
    pool.run(threads, [&] {
        PrimeChunks chunks;
        sieving.drain(pool, [&](std::uint64_t k) { pi.sieveChunk(k, chunks); });
    });
    pi.count();
    primes.reserve(pi[bounds.primeLimit] + 1);
    for (const std::uint32_t p : {2U, 3U, 5U}) {
        primes.push_back(p);
    }
    pi.visitPrimes(7, bounds.primeLimit,
                   [&](std::uint64_t p) { primes.push_back(static_cast<std::uint32_t>(p)); });
    magics.resize(primes.size());
    factors = FactorTable(bounds.y, bounds.z);
    // The dividers in batches, then the factor table's chunks.
    constexpr std::size_t kBatch = 1 << 16;
    const std::uint64_t batches = (primes.size() + kBatch - 1) / kBatch;
    ItemQueue making(batches + factors.chunkCount());
    pool.run(threads, [&] {
        making.drain(pool, [&](std::uint64_t k) {
            if (k >= batches) {
                factors.makeChunk(k - batches, pi);
                return;
            }
            for (std::size_t b = std::max<std::size_t>(2, k * kBatch);
                 b < std::min(primes.size(), (k + 1) * kBatch); ++b) {
                magics[b] = Divider(primes[b]).magic();
            }
        });
    });
}

} // namespace quorvex::detail
