/*
 * Sieves [lower_, upper_] one segment at a time into a bitmap where each byte stands for 30
 * numbers and each bit for one coprime to 30. The constructor fixes the segment size and, with it,
 * how sieving primes are split by size among chunked lists, walking lanes and two kinds of
 * buckets. Each sieveNext() moves the window, places the primes now needed, fills the segment
 * afresh, crosses off multiples and masks the ends. The collecting and counting methods read that
 * one segment, so they belong between a sieveNext() that returned true and the next call.
 */
#include "segmented_sieve.hpp"

#include "montgomery.hpp"
#include "popcount_clones.hpp"
#include "presieve.hpp"
#include "probable_prime.hpp"
#include "sieving_prime_placement.hpp"
#include "sieving_prime_source.hpp"
#include "small_primes.hpp"
#include "tuning.hpp"
#include "wheel.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace quorvex::detail {
namespace {

using wheel::kResidues;

// The bits of a sieve byte whose residue is at most r.
constexpr std::array<std::uint8_t, 30> makeUpToMasks() {
    // Entry r keeps the bits for numbers up to r within a byte's 30: entry 12 has three bits set,
    // for residues 1, 7 and 11, and entry 0 has none.
    std::array<std::uint8_t, 30> masks{};
    for (std::size_t r = 0; r < 30; ++r) {
        for (std::size_t j = 0; j < 8; ++j) {
            if (kResidues[j] <= r) {
                masks[r] = static_cast<std::uint8_t>(masks[r] | (1U << j));
            }
        }
    }
    return masks;
}
constexpr auto kUpToMasks = makeUpToMasks();

} // namespace

SegmentedSieve::SegmentedSieve(std::uint64_t lower, std::uint64_t upper)
    : SegmentedSieve(lower, upper, SievePlan(lower, upper)) {}

// base_ is lower rounded down to a multiple of 30, so the first and last bytes may reach outside
// the range until maskEnds trims them. For 100 to 200, base_ is 90 and totalBytes_ is 110 / 30 + 1
// = 4, covering 90 to 209. When the plan's limit stops short of the root of upper, composites can
// survive the crossing off, and testSurvivors_ makes collect and count test for them.
SegmentedSieve::SegmentedSieve(std::uint64_t lower, std::uint64_t upper, const SievePlan& plan,
                               BucketBlocks* blocks, SievingBand band)
    : lower_(lower), upper_(upper), base_(lower - lower % 30),
      totalBytes_((upper - base_) / 30 + 1), sieveLimit_(plan.sieveLimit),
      testSurvivors_(sieveLimit_ < integerSquareRoot(upper)), streamed_(plan.streamed),
      table_(plan.primes), band_(band) {
    if (streamed_) {
        // Rounded up to whole 8-byte words for a short range: 13 bytes in total give a segment of
        // 16.
        segmentBytes_ =
            std::min<std::uint64_t>(tuning::kStreamedSegmentBytes, (totalBytes_ + 7) / 8 * 8);
        // No sieving prime exceeds this, so fileSievingPrime never reaches for buckets, which a
        // streamed sieve does not create.
        mediumLimit_ = ~std::uint64_t{0};
    } else {
        // A short range takes a segment just large enough (at least a word).
        segmentShift_ = std::clamp<unsigned>(static_cast<unsigned>(std::bit_width(totalBytes_ - 1)),
                                             3, tuning::kSegmentShift);
        // The size is a power of two so that a shift turns a byte offset into a segment number for
        // the buckets. 1000 bytes in total ask for a shift of 10, hence 1024 bytes, unless tuning
        // caps it lower.
        segmentBytes_ = std::size_t{1} << segmentShift_;
        mediumLimit_ = static_cast<std::uint64_t>(tuning::kBucketPrimeFactor *
                                                  static_cast<double>(segmentBytes_));
        sparseLimit_ = static_cast<std::uint64_t>(tuning::kSparsePrimeFactor *
                                                  static_cast<double>(segmentBytes_));
        // A caller sieving several pieces can lend its blocks to each in turn; without any, the
        // sieve keeps its own in a member, so they last as long as it does.
        if (sieveLimit_ > mediumLimit_ && blocks == nullptr) {
            ownBlocks_ = std::make_unique<BucketBlocks>();
            blocks = ownBlocks_.get();
        }
        if (sieveLimit_ > mediumLimit_) {
            buckets_.emplace(segmentShift_, totalBytes_, std::min(sieveLimit_, sparseLimit_), true,
                             *blocks);
        }
        if (sieveLimit_ > sparseLimit_) {
            sparseBuckets_.emplace(segmentShift_, totalBytes_, sieveLimit_, false, *blocks);
        }
    }
    // The 8 spare bytes let the readers load whole words at the end of the segment.
    segment_.assign(segmentBytes_ + 8, 0);
    addTablePrimes();
    // A prime from the source matters only once its square lies in the range. The 64-bit factor
    // keeps that square from wrapping, as 2^16 squared does not fit 32 bits. Streamed sieves make
    // a source per segment instead.
    if (!streamed_ && sieveLimit_ >= tuning::kSmallPrimeBound &&
        std::uint64_t{tuning::kSmallPrimeBound} * tuning::kSmallPrimeBound <= upper_) {
        source_ = madeSource(sieveLimit_);
    }
}

SegmentedSieve::~SegmentedSieve() = default;

// The band's sieving primes from 2^16 to `limit`: from the plan's table where it has one,
// else made.
std::unique_ptr<SievingPrimeSource> SegmentedSieve::madeSource(std::uint64_t limit) const {
    // A table that ends below the limit would silently leave out sieving primes, so it is used
    // only if it reaches that far.
    if (table_ != nullptr && table_->limit() >= limit) {
        return std::make_unique<SievingPrimeSource>(*table_, limit, band_);
    }
    return std::make_unique<SievingPrimeSource>(tuning::kSmallPrimeBound, limit, band_);
}

// The sieving primes from the table are few: all of them are placed at the start.
void SegmentedSieve::addTablePrimes() {
    const std::uint64_t first = segmentFirst();
    const auto firstAsDouble = static_cast<double>(first);
    for (std::size_t i = 0; i < kSmallPrimes.size(); ++i) {
        const std::uint32_t prime = kSmallPrimes[i].prime;
        // The least composite that a prime must cross off itself is its square; smaller multiples
        // have a smaller prime factor.
        if (prime > sieveLimit_ || std::uint64_t{prime} * prime > upper_) {
            break; // as are all after it
        }
        // Bands deal the primes out in turn: with 4 bands, band 1 takes indices 1, 5, 9 and so on.
        // Each prime thus belongs to exactly one band, and the AND of all bands' segments is the
        // full sieve.
        if (prime >= kFirstCrossingPrime && i % band_.count == band_.index) {
            const std::uint64_t least = cofactorAtOrAbove(first, firstAsDouble, prime);
            const std::uint64_t cofactor = wheelCofactor(least, prime);
            // Near 2^64 the product could wrap and look as if it were in range, hence the double
            // word. Only this prime is skipped, since a larger one may still have a multiple in
            // the range.
            if (DoubleWord{prime} * cofactor > upper_) {
                continue;
            }
            if (prime > sparseLimit_) { // in the tiny segments of a short range
                // This takes the unadjusted cofactor because the wheel of 2310 skips more: 49 is
                // coprime to 30 but not to 2310.
                const Placement placed = placeOnBigWheel(prime, least, base_);
                sparseBuckets_->add(prime / 30, placed.lane, placed.byte);
            } else {
                fileSievingPrime(prime, placeMultiple(prime, cofactor, base_));
            }
        }
    }
}

// The prime is kept as prime / 30, and the lane supplies the residue that this drops. The placed
// byte counts from base_; the chunked lists and buckets take it so, while the walking lanes want
// it relative to the current segment.
void SegmentedSieve::fileSievingPrime(std::uint32_t prime, Placement placed) {
    if (prime <= tuning::kChunkedPrimeLimit) {
        chunkedPrimes_[placed.lane >> 3].push_back(walkingPrime(prime, placed));
    } else if (prime <= mediumLimit_) {
        walkingLanes_.add(prime / 30, placed.lane, placed.byte - segmentStart_);
    } else {
        buckets_->add(prime / 30, placed.lane, placed.byte);
    }
}

// Places the made sieving primes up to `limit` that are not placed yet.
void SegmentedSieve::addMadePrimes(std::uint64_t limit) {
    // Called with a limit that grows from segment to segment, so a prime is placed only when its
    // square comes within reach. Batches are ascending, which the binary searches rely on.
    const std::uint64_t first = segmentFirst();
    for (;;) {
        const auto end = std::upper_bound(pending_.begin(), pending_.end(), limit);
        const auto count = static_cast<std::size_t>(end - pending_.begin());
        // Those that wait in the sparse buckets step along the wheel of 2310.
        const auto sparse = static_cast<std::size_t>(
            std::upper_bound(pending_.begin(), end, sparseLimit_) - pending_.begin());
        forEachPlacedPrime(
            pending_.first(sparse), first, base_ / 30, totalBytes_,
            [&](std::uint32_t prime, Placement placed) { fileSievingPrime(prime, placed); });
        forEachPlacedPrime<true>(pending_.subspan(sparse, count - sparse), first, base_ / 30,
                                 totalBytes_, [&](std::uint32_t prime, Placement placed) {
                                     sparseBuckets_->add(prime / 30, placed.lane, placed.byte);
                                 });
        // Dropping what was placed ensures that no prime is filed twice; what remains is above the
        // limit and waits for a later segment.
        pending_ = pending_.subspan(count);
        if (!pending_.empty() || stop_.stop_requested()) {
            return;
        }
        pending_ = source_->next();
        // An empty batch means the source has run dry. Without a source, sieveNext skips this
        // method from then on.
        if (pending_.empty()) {
            source_.reset();
            return;
        }
    }
}

// The lane packs two indices of three bits: lane 29 is 3 * 8 + 5, giving 3 and 5.
SievingPrime SegmentedSieve::walkingPrime(std::uint32_t prime, Placement placed) noexcept {
    return SievingPrime{placed.byte, prime / 30, static_cast<std::uint8_t>(placed.lane >> 3),
                        static_cast<std::uint8_t>(placed.lane & 7)};
}

// False means either that the range is used up or that a stop was requested. After a stop during
// the work the segment may be only partly crossed off, so its bits must not be read as primes.
bool SegmentedSieve::sieveNext() {
    if (nextSegmentStart_ >= totalBytes_ || stop_.stop_requested()) {
        return false;
    }
    // The window is set first because segmentFirst() and segmentLast(), used in placing primes,
    // depend on it.
    segmentStart_ = nextSegmentStart_;
    segmentLength_ = static_cast<std::size_t>(
        std::min<std::uint64_t>(segmentBytes_, totalBytes_ - segmentStart_));
    nextSegmentStart_ += segmentLength_;
    // countUpTo's running count belongs to the previous segment.
    countedBytes_ = 0;
    countedPrimes_ = 0;
    if (source_) {
        // A segment needs sieving primes only up to the root of its last number: one ending at
        // 10^12 needs those up to 10^6.
        addMadePrimes(std::min(sieveLimit_, integerSquareRoot(segmentLast())));
    }
    // Filling overwrites every byte, so it has to come before any crossing off.
    fillFromPattern(segmentLength_);
    crossOffWalking(segmentLength_);
    for (auto* const buckets : {&buckets_, &sparseBuckets_}) {
        if (*buckets) {
            (*buckets)->crossOff(segmentStart_ >> segmentShift_, segment_.data(), segmentLength_);
        }
    }
    if (streamed_) {
        crossOffStreamed(segmentLength_);
    }
    maskEnds(segmentLength_);
    return !stop_.stop_requested();
}

void SegmentedSieve::fillFromPattern(std::size_t length) {
    // The last segment may be shorter than the buffer; stale bits behind it would be picked up by
    // the word-wise readers.
    std::memset(segment_.data() + length, 0, segment_.size() - length);
    // Only band 0 applies the patterns. The others start with all bits set, which changes nothing
    // in the AND.
    if (band_.index != 0) {
        std::memset(segment_.data(), 0xFF, length);
        return;
    }
    fillFromPresievePatterns(segment_.data(), length, base_ / 30 + segmentStart_);
    restorePresievedPrimes(segment_.data(), length, base_, segmentStart_);
}

// The sieving primes above the table come from a sieve of their own, a batch at a time, and
// are crossed off as they are placed: nothing of them is kept between segments.
void SegmentedSieve::crossOffStreamed(std::size_t length) {
    const std::uint64_t limit = std::min(sieveLimit_, integerSquareRoot(segmentLast()));
    // Primes below this bound were already placed by addTablePrimes.
    if (limit < tuning::kSmallPrimeBound) {
        return;
    }
    const std::unique_ptr<SievingPrimeSource> source = madeSource(limit);
    for (auto batch = source->next(); !batch.empty() && !stop_.stop_requested();
         batch = source->next()) {
        forEachPlacedPrime(batch, segmentFirst(), base_ / 30, totalBytes_,
                           [&](std::uint32_t prime, Placement placed) {
                               // A temporary copy: crossing off may advance it, and the next
                               // segment places the prime anew.
                               SievingPrime walking = walkingPrime(prime, placed);
                               crossOffOne(length, walking);
                           });
    }
}

// The small primes cross each L1-sized chunk of the segment in turn, so that the chunk
// stays in L1 while they hit it many times; the others walk the whole segment at once.
void SegmentedSieve::crossOffWalking(std::size_t length) {
    std::uint8_t* const bytes = segment_.data();
    for (std::size_t from = 0; from < length; from += tuning::kChunkBytes) {
        const std::size_t to = std::min(length, from + tuning::kChunkBytes);
        // Expands to eight loops, one per residue class, so each list runs its own crossOffPrime
        // instance without a choice per prime. Primes are passed by reference, so their position
        // carries over to the next chunk and segment.
        [&]<std::size_t... A>(std::index_sequence<A...>) {
            (std::ranges::for_each(chunkedPrimes_[A],
                                   [&](SievingPrime& p) {
                                       crossOffPrime<A>(bytes + from, to - from,
                                                        segmentStart_ + from, p);
                                   }),
             ...);
        }
        (std::make_index_sequence<8>());
    }
    walkingLanes_.crossOff(bytes, length);
}

// Turns the run-time residue index into a template argument; the index must be 0 to 7, as the
// default case takes whatever is left.
void SegmentedSieve::crossOffOne(std::size_t length, SievingPrime& p) {
    std::uint8_t* const bytes = segment_.data();
    switch (p.residueIndex) {
    case 0:
        crossOffPrime<0>(bytes, length, segmentStart_, p);
        break;
    case 1:
        crossOffPrime<1>(bytes, length, segmentStart_, p);
        break;
    case 2:
        crossOffPrime<2>(bytes, length, segmentStart_, p);
        break;
    case 3:
        crossOffPrime<3>(bytes, length, segmentStart_, p);
        break;
    case 4:
        crossOffPrime<4>(bytes, length, segmentStart_, p);
        break;
    case 5:
        crossOffPrime<5>(bytes, length, segmentStart_, p);
        break;
    case 6:
        crossOffPrime<6>(bytes, length, segmentStart_, p);
        break;
    default:
        crossOffPrime<7>(bytes, length, segmentStart_, p);
        break;
    }
}

// For 100 to 200 the first byte loses 91 and 97, and the last, which starts at 180, loses 203 and
// 209.
void SegmentedSieve::maskEnds(std::size_t length) {
    if (segmentStart_ == 0) {
        for (std::size_t j = 0; j < 8; ++j) {
            if (base_ + kResidues[j] < lower_) {
                segment_[0] = static_cast<std::uint8_t>(segment_[0] & ~(1U << j));
            }
        }
    }
    if (segmentStart_ + length == totalBytes_) {
        const std::uint64_t lastFirst = base_ + 30 * (totalBytes_ - 1);
        for (std::size_t j = 0; j < 8; ++j) {
            // Compared as a difference because the sum can wrap: for upper_ = 2^64 - 1 the last
            // byte starts at 2^64 - 16, and adding 17 would give 1.
            if (kResidues[j] > upper_ - lastFirst) {
                segment_[length - 1] = static_cast<std::uint8_t>(segment_[length - 1] & ~(1U << j));
            }
        }
    }
}

namespace {

// Calls emit(n) for every number whose bit is set in the first `length` bytes of a segment
// whose byte 0 stands for the numbers from `first` + 1 up.
template <typename Emit>
void forEachSetBit(const std::uint8_t* bytes, std::size_t length, std::uint64_t first, Emit emit) {
    // The length is rounded up to whole words, so the bytes up to there must be readable and zero.
    const std::size_t words = (length + 7) / 8;
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t bits;
        std::memcpy(&bits, bytes + 8 * w, 8);
        const std::uint64_t wordFirst = first + 240 * w;
        while (bits != 0) {
            emit(wordFirst + wheel::kBitValues[std::countr_zero(bits)]);
            // Clears the lowest set bit, so the loop runs once per set bit and the numbers come
            // out in ascending order.
            bits &= bits - 1;
        }
    }
}

} // namespace

// All survivors are written to `out` before any is tested, so it needs room for them and not just
// for the primes returned.
QUORVEX_POPCOUNT_CLONES std::size_t SegmentedSieve::collect(std::uint64_t* out) const {
    std::size_t count = 0;
    forEachSetBit(segment_.data(), segmentLength_, segmentFirst(),
                  [&](std::uint64_t n) { out[count++] = n; });
    if (!testSurvivors_) {
        return count;
    }
    // Survivors below the square of the sieve limit are prime; the rest need the test.
    const std::uint64_t square = sieveLimit_ * sieveLimit_;
    // The binary search relies on the ascending order. The square fits 64 bits, since sieveLimit_
    // is below a root that is itself below 2^32.
    const std::size_t untested =
        static_cast<std::size_t>(std::lower_bound(out, out + count, square) - out);
    return untested + keepBailliePswPrimes(out + untested, count - untested);
}

std::size_t SegmentedSieve::collectSievingPrimes(std::uint32_t* out, std::size_t fromWord,
                                                 std::size_t toWord) const {
    // Clamping both ends makes a range past the segment empty; fromWord must not exceed toWord, or
    // the unsigned difference wraps. Each word spans 240 numbers.
    const std::size_t from = std::min(fromWord, segmentWords());
    const std::size_t to = std::min(toWord, segmentWords());
    return collectPrimeBits(segment_.data() + 8 * from, to - from, segmentFirst() + 240 * from,
                            out);
}

QUORVEX_POPCOUNT_CLONES std::uint64_t SegmentedSieve::count() {
    if (testSurvivors_) {
        // Allocated on first use and kept for later segments.
        if (!scratch_) {
            scratch_ = std::make_unique_for_overwrite<std::uint64_t[]>(maxPrimesPerSegment());
        }
        return collect(scratch_.get());
    }
    const std::size_t words = (segmentLength_ + 7) / 8;
    std::uint64_t total = 0;
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t bits;
        std::memcpy(&bits, segment_.data() + 8 * w, 8);
        total += static_cast<std::uint64_t>(std::popcount(bits));
    }
    return total;
}

QUORVEX_POPCOUNT_CLONES std::uint64_t SegmentedSieve::countUpTo(std::uint64_t n) {
    // The first comparison keeps n - base_ from wrapping.
    if (n < base_ || (n - base_) / 30 < segmentStart_) {
        return 0;
    }
    const std::uint64_t byte = (n - base_) / 30 - segmentStart_;
    const std::size_t whole =
        static_cast<std::size_t>(std::min<std::uint64_t>(byte, segmentLength_));
    // Calls come with ascending n, so the whole bytes counted last time are counted once.
    for (; countedBytes_ + 8 <= whole; countedBytes_ += 8) {
        std::uint64_t bits;
        std::memcpy(&bits, segment_.data() + countedBytes_, 8);
        countedPrimes_ += static_cast<std::uint64_t>(std::popcount(bits));
    }
    // This may leave countedBytes_ off a multiple of 8; the next call's memcpy copes with an
    // unaligned start.
    for (; countedBytes_ < whole; ++countedBytes_) {
        countedPrimes_ += static_cast<std::uint64_t>(std::popcount(segment_[countedBytes_]));
    }
    if (byte >= segmentLength_) {
        return countedPrimes_;
    }
    // The partial byte is not added to countedPrimes_, because a later n may take in more of it.
    // With base_ 90 in the first segment, n = 200 counts three whole bytes and then the residues
    // up to 20 of the fourth.
    const auto lastByte = static_cast<std::uint8_t>(segment_[whole] & kUpToMasks[(n - base_) % 30]);
    return countedPrimes_ + static_cast<std::uint64_t>(std::popcount(lastByte));
}

std::uint64_t SegmentedSieve::segmentLast() const noexcept {
    // The last byte can reach past upper_, and near 2^64 the formula below would wrap.
    if (segmentStart_ + segmentLength_ >= totalBytes_) {
        return upper_;
    }
    return base_ + 30 * (segmentStart_ + segmentLength_) - 1;
}

} // namespace quorvex::detail
