// The number entry and the List pair rule: never a crash; an accepted entry is exactly a
// signed run of decimal digits in range, and its value prints back to the same digits.
#include "entry/list_entry.hpp"
#include "entry/number_entry.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace quorvex;

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The digits a valid entry stands for, without its sign and leading zeros ("0" for zero),
// or "" when the trimmed text is not a sign and digits. Written apart from the parser.
std::string canonicalDigits(std::string_view trimmed, bool& negative) {
    negative = !trimmed.empty() && trimmed.front() == '-';
    if (!trimmed.empty() && (trimmed.front() == '-' || trimmed.front() == '+')) {
        trimmed.remove_prefix(1);
    }
    if (trimmed.empty() || trimmed.find_first_not_of("0123456789") != std::string_view::npos) {
        return {};
    }
    const std::size_t first = trimmed.find_first_not_of('0');
    return first == std::string_view::npos ? "0" : std::string(trimmed.substr(first));
}

bool fitsIn64Bits(const std::string& digits) {
    constexpr std::string_view kHighest = "18446744073709551615";
    return digits.size() < kHighest.size() ||
           (digits.size() == kHighest.size() && digits <= kHighest);
}

// Checks one field's entry against the independent reading above; answers its result.
EntryResult checkNumberEntry(std::string_view text) {
    const EntryResult result = parseNumberEntry(text);
    const std::string_view trimmed = trimEntryText(text);
    require(trimEntryText(trimmed) == trimmed);
    require(text.find(trimmed) != std::string_view::npos);
    bool negative = false;
    const std::string digits = canonicalDigits(trimmed, negative);
    const bool valid = !digits.empty() && fitsIn64Bits(digits) && (!negative || digits == "0");
    require(result.ok() == valid);
    if (result.ok()) {
        require(std::to_string(result.number()) == digits);
    } else {
        require(result.reason() ==
                (text.empty() ? AlertReason::noNumber : AlertReason::notNumeric));
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkNumberEntry(input);

    // The List screen's two fields, split at the first NUL byte (or in the middle).
    const std::size_t split =
        input.find('\0') != std::string_view::npos ? input.find('\0') : input.size() / 2;
    const std::string_view first = input.substr(0, split);
    const std::string_view second = input.substr(std::min(split + 1, input.size()));
    const EntryResult one = checkNumberEntry(first);
    const EntryResult two = checkNumberEntry(second);
    const ListEntryResult pair = parseListEntry(first, second);
    const bool acceptable = one.ok() && two.ok() && one.number() != 0 && two.number() != 0 &&
                            one.number() != two.number();
    require(pair.ok() == acceptable);
    if (pair.ok()) {
        require(pair.pair() == (NumberPair{one.number(), two.number()}));
        const PrimeRange range = orderRange(pair.pair());
        require(range.lower < range.upper);
    } else {
        // The cursor goes to a field that is itself at fault, or to none for equal numbers.
        const auto atFault = [](const EntryResult& field) {
            return !field.ok() || field.number() == 0;
        };
        switch (pair.failure().focus) {
        case EntryField::first:
            require(atFault(one));
            break;
        case EntryField::second:
            require(atFault(two));
            break;
        case EntryField::none:
            require(pair.failure().reason == AlertReason::sameNumberTwice &&
                    one.number() == two.number());
            break;
        }
    }
    return 0;
}
