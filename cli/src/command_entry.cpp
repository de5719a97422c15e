#include "cli/command_entry.hpp"

#include "cli/cli_tuning.hpp"

#include <algorithm>
#include <gmpxx.h>
#include <optional>
#include <string>

namespace quorvex::cli {

namespace {

enum class Failure { syntax, tooManyDigits };

// A whole number, exact, or why there is none.
struct Value {
    mpz_class number;
    std::optional<Failure> failure;

    static Value failed(Failure why) {
        Value failure;
        failure.failure = why;
        return failure;
    }
};

// 10^kMaxExpressionDigits: every number and step stays below it in magnitude.
const mpz_class& digitLimit() {
    static const mpz_class limit = [] {
        mpz_class power;
        mpz_ui_pow_ui(power.get_mpz_t(), 10, kMaxExpressionDigits);
        return power;
    }();
    return limit;
}

Value bounded(mpz_class number) {
    if (mpz_cmpabs(number.get_mpz_t(), digitLimit().get_mpz_t()) >= 0) {
        return Value::failed(Failure::tooManyDigits);
    }
    return {std::move(number), std::nullopt};
}

Value add(const mpz_class& left, const mpz_class& right) {
    return bounded(left + right);
}

Value multiply(const mpz_class& left, const mpz_class& right) {
    return bounded(left * right);
}

// base^exponent. A base of 0, 1 or -1 takes any exponent; a larger one is refused before
// the work when the result would certainly pass the limit, so no step is much longer.
Value power(const mpz_class& base, const mpz_class& exponent) {
    if (sgn(exponent) < 0) {
        return Value::failed(Failure::syntax); // Not a whole number.
    }
    if (sgn(exponent) == 0) {
        return {mpz_class(1), std::nullopt};
    }
    if (mpz_cmpabs_ui(base.get_mpz_t(), 1) <= 0) {
        const bool negative = sgn(base) < 0 && mpz_odd_p(exponent.get_mpz_t()) != 0;
        return {negative ? mpz_class(-1) : mpz_class(abs(base)), std::nullopt};
    }
    // |base| >= 2^(bits - 1), so the result has at least exponent * (bits - 1) + 1 bits.
    const std::size_t limitBits = mpz_sizeinbase(digitLimit().get_mpz_t(), 2);
    const std::size_t baseBits = mpz_sizeinbase(base.get_mpz_t(), 2);
    if (cmp(exponent, limitBits / (baseBits - 1)) > 0) {
        return Value::failed(Failure::tooManyDigits);
    }
    mpz_class result;
    mpz_pow_ui(result.get_mpz_t(), base.get_mpz_t(), exponent.get_ui());
    return bounded(std::move(result));
}

// The number a run of decimal digits stands for, exactly; refused when it has too many digits.
Value numberOf(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) {
        return {mpz_class(0), std::nullopt};
    }
    digits.remove_prefix(first);
    if (digits.size() > kMaxExpressionDigits) {
        return Value::failed(Failure::tooManyDigits);
    }
    return {mpz_class(std::string(digits), 10), std::nullopt};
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
        const std::string_view mantissa = digitRun();
        if (mantissa.empty()) {
            return Value::failed(Failure::syntax);
        }
        if (position_ < text_.size() && (text_[position_] == 'e' || text_[position_] == 'E')) {
            ++position_;
            if (position_ < text_.size() && text_[position_] == '+') {
                ++position_;
            }
            const std::string_view exponent = digitRun();
            if (exponent.empty()) {
                return Value::failed(Failure::syntax);
            }
            // 0eN is 0 for every N, however long.
            if (mantissa.find_first_not_of('0') == std::string_view::npos) {
                return {mpz_class(0), std::nullopt};
            }
            return combine(numberOf(mantissa),
                           combine(Value{10, std::nullopt}, numberOf(exponent), power), multiply);
        }
        return numberOf(mantissa);
    }

    // The run of decimal digits at the position, passed over; empty when there is none.
    std::string_view digitRun() {
        const std::size_t start = position_;
        while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') {
            ++position_;
        }
        return text_.substr(start, position_ - start);
    }

    template <typename Operation>
    static Value combine(const Value& left, const Value& right, Operation operation) {
        if (left.failure) {
            return left;
        }
        if (right.failure) {
            return right;
        }
        return operation(left.number, right.number);
    }

    static Value negate(Value value) {
        value.number = -value.number;
        return value;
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
        return {AlertReason::notNumeric, Oversize::aboveHighest};
    }
    if (trimmed.starts_with('-') && isDecimal(trimmed.substr(1))) {
        return {AlertReason::notNumeric}; // A negative number, as the entry rules see it.
    }
    const Value value = ExpressionParser(trimmed).parseWhole();
    if (value.failure) {
        return {AlertReason::notNumeric, *value.failure == Failure::tooManyDigits
                                             ? Oversize::beyondExpressionDigits
                                             : Oversize::none};
    }
    if (sgn(value.number) < 0) {
        return {AlertReason::notNumeric};
    }
    if (cmp(value.number, kHighestNumber) > 0) {
        return {AlertReason::notNumeric, Oversize::aboveHighest};
    }
    return {static_cast<Number>(value.number.get_ui())};
}

} // namespace quorvex::cli
