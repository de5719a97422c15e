// The command line's input: standard input split into entries, and each entry read as a
// number or an expression. Never a crash; entries stay within the limit whatever the line;
// the entries are those of a plain split written apart from the reader; a long entry is cut
// only when its meaningful part is longer than the limit; a plain number gets the entry
// rule's value and a flat sum of products the value worked out here, or is refused when a
// number or step on the way is longer than expressions may have; an accepted expression
// keeps its value in parentheses and beside neutral terms.
// The first byte cuts the rest into reads of 1 to 64 bytes.
#include "cli/cli_tuning.hpp"
#include "cli/command_entry.hpp"
#include "cli/entry_reader.hpp"
#include "fake_channels.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <gmpxx.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace quorvex;
using namespace quorvex::cli;

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

struct Token {
    std::string text;
    std::size_t line;
};

// Entries as the reader's rules define them: runs between spaces, tabs and line feeds, after a
// byte-order mark at the start; a carriage return ending a line (or the input) is dropped.
std::vector<Token> splitEntries(std::string_view input) {
    if (input.starts_with("\xEF\xBB\xBF")) {
        input.remove_prefix(3);
    }
    std::vector<Token> tokens;
    std::size_t line = 1;
    std::string current;
    for (std::size_t at = 0; at <= input.size(); ++at) {
        const char byte = at < input.size() ? input[at] : '\n';
        if (byte != ' ' && byte != '\t' && byte != '\n') {
            current.push_back(byte);
            continue;
        }
        if (byte == '\n' && current.ends_with('\r')) {
            current.pop_back();
        }
        if (!current.empty()) {
            tokens.push_back({std::move(current), line});
            current.clear();
        }
        line += byte == '\n' ? 1 : 0;
    }
    return tokens;
}

// How long an entry is for the limit: blanks around it, its sign and leading zeros aside.
std::size_t meaningfulLength(std::string_view entry) {
    std::string_view trimmed = trimEntryText(entry);
    if (trimmed.starts_with('+') || trimmed.starts_with('-')) {
        trimmed.remove_prefix(1);
    }
    const std::size_t digits = trimmed.find_first_not_of('0');
    return digits == std::string_view::npos ? 0 : trimmed.size() - digits;
}

// A flat sum of products: its value, or that a number or a step on the way (each product so
// far, each sum so far) had more digits than expressions may have.
struct FlatValue {
    mpz_class value;
    bool tooManyDigits = false;
};

// A sum of products of decimal numbers, with no sign, blank or parenthesis, worked out by
// splitting at the operators, with GMP's integers; no value for a plain number or any text
// that is not such a sum.
std::optional<FlatValue> flatSumOfProducts(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789+*") != std::string_view::npos ||
        text.find_first_of("+*") == std::string_view::npos) {
        return std::nullopt;
    }
    mpz_class limit;
    mpz_ui_pow_ui(limit.get_mpz_t(), 10, kMaxExpressionDigits);
    const auto tooLong = [&limit](const mpz_class& value) { return value >= limit; };
    mpz_class sum = 0;
    mpz_class product = 1;
    std::string number;
    bool tooManyDigits = false;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        const char byte = at < text.size() ? text[at] : '+';
        if (byte >= '0' && byte <= '9') {
            number.push_back(byte);
            continue;
        }
        if (number.empty()) {
            return std::nullopt; // An operator with no number before it.
        }
        const mpz_class value(number, 10);
        number.clear();
        tooManyDigits |= tooLong(value);
        product *= value;
        tooManyDigits |= tooLong(product);
        if (byte == '+') {
            sum += product;
            product = 1;
            tooManyDigits |= tooLong(sum);
        }
    }
    return FlatValue{sum, tooManyDigits};
}

// The digits of a plain entry without sign and leading zeros, or nothing when the trimmed
// entry is not an optional plus and decimal digits.
std::optional<std::string> plainDigits(std::string_view trimmed) {
    if (trimmed.starts_with('+')) {
        trimmed.remove_prefix(1);
    }
    if (trimmed.empty() || trimmed.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t first = trimmed.find_first_not_of('0');
    return first == std::string_view::npos ? "0" : std::string(trimmed.substr(first));
}

bool sameEntry(const CommandEntry& one, const CommandEntry& other) {
    return one.result == other.result && one.oversize == other.oversize;
}

// One entry read as the command line reads it, against what is known of its value.
void checkCommandEntry(std::string_view text) {
    const CommandEntry entry = parseCommandEntry(text);
    if (!entry.result.ok()) {
        require(entry.result.reason() == AlertReason::notNumeric ||
                (entry.result.reason() == AlertReason::noNumber && text.empty()));
    }
    const std::string_view trimmed = trimEntryText(text);
    if (const auto digits = plainDigits(trimmed)) {
        const bool fits =
            digits->size() < 20 || (digits->size() == 20 && *digits <= "18446744073709551615");
        require(entry.result.ok() == fits && (entry.oversize == Oversize::aboveHighest) == !fits);
        require(!fits || std::to_string(entry.result.number()) == *digits);
    }
    if (const auto flat = flatSumOfProducts(trimmed)) {
        const bool fits = !flat->tooManyDigits && flat->value <= kHighestNumber;
        require(entry.result.ok() == fits);
        require(entry.oversize == (flat->tooManyDigits ? Oversize::beyondExpressionDigits
                                   : fits              ? Oversize::none
                                                       : Oversize::aboveHighest));
        require(!fits || flat->value == entry.result.number());
    }
    // Wrapped in parentheses or joined to a neutral term, an expression keeps its value. Kept
    // short, as nesting has a limit.
    if (entry.result.ok() && trimmed.size() < 100) {
        const std::string inner(trimmed);
        for (const std::string& same : {"(" + inner + ")", inner + "*1", "0+" + inner}) {
            require(sameEntry(parseCommandEntry(same), entry));
        }
        const CommandEntry next = parseCommandEntry(inner + "+1");
        if (entry.result.number() < kHighestNumber) {
            require(next.result == EntryResult(entry.result.number() + 1));
        } else {
            require(!next.result.ok() && next.oversize == Oversize::aboveHighest);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t readSize = data[0] % 64 + 1;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    cli::testing::StringInput channel(input, readSize);
    EntryReader reader(channel);
    const std::vector<Token> expected = splitEntries(input);
    std::size_t index = 0;
    while (const auto entry = reader.next()) {
        require(index < expected.size());
        const Token& token = expected[index++];
        require(entry->line == token.line);
        require(entry->text.size() <= kMaxEntryBytes);
        const std::size_t length = meaningfulLength(token.text);
        if (entry->tooLong) {
            // The reader keeps a zero, a sign and a blank beside the meaningful part.
            require(length > kMaxEntryBytes - 8);
            require(!entry->allDigits ||
                    parseCommandEntry(token.text).oversize == Oversize::aboveHighest);
            continue;
        }
        if (token.text.size() <= kMaxEntryBytes) {
            require(entry->text == token.text);
        }
        require(sameEntry(parseCommandEntry(entry->text), parseCommandEntry(token.text)));
        checkCommandEntry(entry->text);
    }
    require(!reader.failed() && index == expected.size());
    // The whole input as one entry, blanks and line breaks in it.
    checkCommandEntry(input);
    return 0;
}
