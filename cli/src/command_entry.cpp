#include "cli/command_entry.hpp"

#include <algorithm>
#include <optional>

namespace quorvex::cli {

namespace {

// Wide enough for every intermediate value of an expression whose result fits 64 bits.
__extension__ using Wide = __int128;

enum class Failure { syntax, negative, tooLarge };

// A value, or why there is none. An overflow keeps the sign the exact result would have had.
struct Value {
    Value(Wide exact = 0) : value(exact) {} // NOLINT: a plain value converts implicitly.

    Wide value;
    std::optional<Failure> failure;

    static Value failed(Failure why) {
        Value failure;
        failure.failure = why;
        return failure;
    }
    static Value overflow(bool negative) {
        return failed(negative ? Failure::negative : Failure::tooLarge);
    }
};

Value add(Wide left, Wide right) {
    Wide sum = 0;
    if (__builtin_add_overflow(left, right, &sum)) {
        return Value::overflow(left < 0);
    }
    return {sum};
}

Value multiply(Wide left, Wide right) {
    Wide product = 0;
    if (__builtin_mul_overflow(left, right, &product)) {
        return Value::overflow((left < 0) != (right < 0));
    }
    return {product};
}

// base^exponent by squaring; any overflow ends it, as every further step would only grow.
Value power(Wide base, Wide exponent) {
    if (exponent < 0) {
        return Value::failed(Failure::syntax); // Not a whole number.
    }
    const bool negative = base < 0 && (exponent & 1) != 0;
    Wide result = 1;
    while (exponent != 0) {
        if ((exponent & 1) != 0 && __builtin_mul_overflow(result, base, &result)) {
            return Value::overflow(negative);
        }
        exponent >>= 1;
        if (exponent != 0 && __builtin_mul_overflow(base, base, &base)) {
            return Value::overflow(negative);
        }
    }
    return {result};
}

// Recursive descent over the grammar, loosest binding first:
//   sum     = product { ("+" | "-") product }
//   product = signed { "*" signed }
//   signed  = ("+" | "-") signed | power
//   power   = atom [ ("^" | "**") signed ]        (right to left: 2^3^2 is 2^9)
//   atom    = number [ ("e" | "E") ["+"] digits ] | "(" sum ")"
// Spaces and tabs may stand between the pieces.
class ExpressionParser {
public:
    explicit ExpressionParser(std::string_view text) noexcept : text_(text) {}

    Value parseWhole() {
        Value value = sum();
        skipBlanks();
        if (!value.failure && position_ != text_.size()) {
            return Value::failed(Failure::syntax);
        }
        return value;
    }

private:
    static constexpr int kMaxDepth = 200; // Nesting deeper than any real entry.

    Value sum() {
        Value left = product();
        while (!left.failure) {
            if (accept('+')) {
                left = combine(left, product(), add);
            } else if (accept('-')) {
                left = combine(left, negate(product()), add);
            } else {
                break;
            }
        }
        return left;
    }

    Value product() {
        Value left = signedTerm();
        while (!left.failure && accept('*')) {
            left = combine(left, signedTerm(), multiply);
        }
        return left;
    }

    Value signedTerm() {
        if (++depth_ > kMaxDepth) {
            return Value::failed(Failure::syntax);
        }
        Value value;
        if (accept('-')) {
            value = negate(signedTerm());
        } else if (accept('+')) {
            value = signedTerm();
        } else {
            value = powerTerm();
        }
        --depth_;
        return value;
    }

    Value powerTerm() {
        const Value base = atom();
        if (!base.failure && (accept('^') || acceptPair('*', '*'))) {
            return combine(base, signedTerm(), power);
        }
        return base;
    }

    Value atom() {
        if (accept('(')) {
            if (++depth_ > kMaxDepth) {
                return Value::failed(Failure::syntax);
            }
            const Value inner = sum();
            --depth_;
            if (!inner.failure && !accept(')')) {
                return Value::failed(Failure::syntax);
            }
            return inner;
        }
        skipBlanks();
        const std::optional<Wide> mantissa = digits();
        if (!mantissa) {
            return Value::failed(Failure::syntax);
        }
        if (position_ < text_.size() && (text_[position_] == 'e' || text_[position_] == 'E')) {
            ++position_;
            if (position_ < text_.size() && text_[position_] == '+') {
                ++position_;
            }
            const std::optional<Wide> exponent = digits();
            if (!exponent) {
                return Value::failed(Failure::syntax);
            }
            return *mantissa == 0 ? Value{0}
                                  : combine(Value{*mantissa}, power(10, *exponent), multiply);
        }
        return {*mantissa};
    }

    // A run of decimal digits; a run too long for the wide type is clamped, which is far
    // above any result that fits and keeps the digits' meaning for 0^N, 1^N and 0eN.
    std::optional<Wide> digits() {
        const std::size_t start = position_;
        constexpr Wide kClamp = Wide{1} << 120;
        Wide value = 0;
        while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') {
            value = std::min(kClamp, value * 10 + (text_[position_] - '0'));
            ++position_;
        }
        return position_ == start ? std::nullopt : std::optional<Wide>(value);
    }

    template <typename Operation>
    static Value combine(const Value& left, const Value& right, Operation operation) {
        if (left.failure) {
            return left;
        }
        if (right.failure) {
            return right;
        }
        return operation(left.value, right.value);
    }

    static Value negate(const Value& value) {
        if (value.failure) {
            // The exact value changes sign with it.
            if (*value.failure == Failure::syntax) {
                return value;
            }
            return Value::failed(*value.failure == Failure::negative ? Failure::tooLarge
                                                                     : Failure::negative);
        }
        return {-value.value}; // Never overflows: every value stays within +-(2^127 - 1).
    }

    void skipBlanks() {
        while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t')) {
            ++position_;
        }
    }

    bool accept(char symbol) {
        skipBlanks();
        if (position_ < text_.size() && text_[position_] == symbol) {
            ++position_;
            return true;
        }
        return false;
    }

    bool acceptPair(char first, char second) {
        skipBlanks();
        if (position_ + 1 < text_.size() && text_[position_] == first &&
            text_[position_ + 1] == second) {
            position_ += 2;
            return true;
        }
        return false;
    }

    std::string_view text_;
    std::size_t position_ = 0;
    int depth_ = 0;
};

bool isDecimal(std::string_view text) noexcept {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

CommandEntry parseCommandEntry(std::string_view text) noexcept {
    const EntryResult plain = parseNumberEntry(text);
    if (plain.ok() || plain.reason() != AlertReason::notNumeric) {
        return {plain};
    }
    std::string_view trimmed = trimEntryText(text);
    const bool plus = trimmed.starts_with('+');
    if (isDecimal(plus ? trimmed.substr(1) : trimmed)) {
        // Digits that did not convert: more than the highest number.
        return {AlertReason::notNumeric, true};
    }
    if (trimmed.starts_with('-') && isDecimal(trimmed.substr(1))) {
        return {AlertReason::notNumeric}; // A negative number, as the entry rules see it.
    }
    const Value value = ExpressionParser(trimmed).parseWhole();
    if (value.failure) {
        return {AlertReason::notNumeric, *value.failure == Failure::tooLarge};
    }
    if (value.value < 0) {
        return {AlertReason::notNumeric};
    }
    if (value.value > static_cast<Wide>(kHighestNumber)) {
        return {AlertReason::notNumeric, true};
    }
    return {static_cast<Number>(value.value)};
}

} // namespace quorvex::cli
