#include "cli/answer_writer.hpp"

#include "cli/json_text.hpp"
#include "engine/factorization.hpp"
#include "entry/share_texts.hpp"

#include <string>
#include <vector>

namespace quorvex::cli {

namespace {

void appendNumbers(OutputBuffer& out, std::span<const Number> numbers, char separator) {
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        if (index != 0) {
            out.append(separator);
        }
        out.appendNumber(numbers[index]);
    }
}

} // namespace

void AnswerWriter::checked(const PrimalityResult& result) {
    switch (format_) {
    case OutputFormat::sentence:
        out_.append(result.isPrime ? primeShareText(result.number)
                                   : notPrimeShareText(result.number, result.isDivisibleBy));
        break;
    case OutputFormat::json:
        out_.append("{\"number\":");
        out_.appendNumber(result.number);
        out_.append(result.isPrime ? ",\"isPrime\":true" : ",\"isPrime\":false");
        out_.append(",\"isDivisibleBy\":");
        out_.appendNumber(result.isDivisibleBy);
        out_.append('}');
        break;
    case OutputFormat::plain:
        if (result.isPrime) {
            out_.append("prime");
        } else {
            out_.appendNumber(result.isDivisibleBy);
        }
        break;
    }
    out_.endLine();
}

void AnswerWriter::factorized(Number number, std::span<const Number> factors) {
    switch (format_) {
    case OutputFormat::sentence:
        // A single factor means the number is prime (1 included), as the result screen decides.
        out_.append(factors.size() == 1 ? primeShareText(number)
                                        : factorsShareText(number, factors));
        break;
    case OutputFormat::json: {
        out_.append("{\"number\":");
        out_.appendNumber(number);
        out_.append(",\"factors\":[");
        appendNumbers(out_, factors, ',');
        out_.append("],\"factorTexts\":[");
        const std::vector<std::string> texts = makeFactorTexts(factors, superscriptDigits());
        for (std::size_t index = 0; index < texts.size(); ++index) {
            if (index != 0) {
                out_.append(',');
            }
            appendJsonString(out_, texts[index]);
        }
        out_.append("]}");
        break;
    }
    case OutputFormat::plain:
        appendNumbers(out_, factors, ' ');
        break;
    }
    out_.endLine();
}

void AnswerWriter::nextPrime(Number number, Number prime) {
    pair("number", number, "nextPrime", prime,
         format_ == OutputFormat::sentence ? nextPrimeShareText(number, prime) : "");
}

void AnswerWriter::previousPrime(Number number, Number prime) {
    pair("number", number, "previousPrime", prime,
         format_ == OutputFormat::sentence ? previousPrimeShareText(number, prime) : "");
}

void AnswerWriter::pair(std::string_view inputKey, Number input, std::string_view primeKey,
                        Number prime, const std::string& sentence) {
    switch (format_) {
    case OutputFormat::sentence:
        out_.append(sentence);
        break;
    case OutputFormat::json:
        out_.append('{');
        appendJsonKey(out_, inputKey);
        out_.appendNumber(input);
        out_.append(',');
        appendJsonKey(out_, primeKey);
        out_.appendNumber(prime);
        out_.append('}');
        break;
    case OutputFormat::plain:
        out_.appendNumber(prime);
        break;
    }
    out_.endLine();
}

void AnswerWriter::randomPrime(int digitCount, Number prime) {
    pair("digits", static_cast<Number>(digitCount), "prime", prime,
         format_ == OutputFormat::sentence ? primeShareText(prime) : "");
}

void AnswerWriter::refused(AlertReason reason, Number value, std::string_view where) {
    const AlertText text = alertText(reason, value);
    if (format_ == OutputFormat::json) {
        out_.append('{');
        appendJsonKey(out_, "alert");
        appendJsonString(out_, alertName(reason));
        out_.append(',');
        appendJsonKey(out_, "title");
        appendJsonString(out_, text.title);
        out_.append(',');
        appendJsonKey(out_, "message");
        appendJsonString(out_, text.message);
        out_.append('}');
        out_.endLine();
    }
    err_.append("quorvex: ");
    if (!where.empty()) {
        err_.append(where);
        err_.append(": ");
    }
    err_.append(text.title);
    err_.append('\n');
    err_.append(text.message);
    err_.append('\n');
    err_.flush();
}

std::string_view alertName(AlertReason reason) noexcept {
    switch (reason) {
    case AlertReason::noFirstNumber:
        return "noFirstNumber";
    case AlertReason::noSecondNumber:
        return "noSecondNumber";
    case AlertReason::noNumber:
        return "noNumber";
    case AlertReason::notNumeric:
        return "notNumeric";
    case AlertReason::overLimit:
        return "overLimit";
    case AlertReason::notPositive:
        return "notPositive";
    case AlertReason::noPreviousPrime:
        return "noPreviousPrime";
    case AlertReason::sameNumberTwice:
        return "sameNumberTwice";
    case AlertReason::emailFailed:
        return "emailFailed";
    case AlertReason::tooManyPrimes:
        return "tooManyPrimes";
    case AlertReason::unknownError:
        break;
    }
    return "unknownError";
}

} // namespace quorvex::cli
