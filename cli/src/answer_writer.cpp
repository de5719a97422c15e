/*
 * Turns one result at a time into a single line of output in the format of the run: a sentence, a
 * JSON object or a plain line. Each answer method switches on format_, appends its pieces straight
 * to out_ and ends with endLine(), while next, previous and random answers share pair(). Refusals
 * take another path: refused() writes a line to err_ in every format, and in JSON form first puts
 * an object on out_. Write errors are not looked at here, since the OutputBuffer keeps the status
 * and drops what follows a failure.
 */
#include "cli/answer_writer.hpp"

#include "cli/cli_tuning.hpp"
#include "cli/json_text.hpp"
#include "cli/shown_text.hpp"
#include "engine/factorization.hpp"
#include "entry/share_texts.hpp"
#include "platform/terminal_text.hpp"

#include <string>
#include <vector>

namespace quorvex::cli {

namespace {

// Puts the separator between numbers only, so {2, 2, 3} with a comma gives 2,2,3 and an empty span
// writes nothing.
void appendNumbers(OutputBuffer& out, std::span<const Number> numbers, char separator) {
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        if (index != 0) {
            out.append(separator);
        }
        out.appendNumber(numbers[index]);
    }
}

} // namespace

// In plain form 91 gives "91: 7", and a prime has the word "prime" in the divisor's place.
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
        // Written for primes too, so that the object has the same three keys whatever the answer.
        out_.append(",\"isDivisibleBy\":");
        out_.appendNumber(result.isDivisibleBy);
        out_.append('}');
        break;
    case OutputFormat::plain:
        out_.appendNumber(result.number);
        out_.append(": ");
        if (result.isPrime) {
            out_.append("prime");
        } else {
            out_.appendNumber(result.isDivisibleBy);
        }
        break;
    }
    out_.endLine();
}

// For 12 with the factors {2, 2, 3} the plain line is "12: 2 2 3", and the JSON object starts
// {"number":12,"factors":[2,2,3].
void AnswerWriter::factorized(Number number, std::span<const Number> factors) {
    switch (format_) {
    case OutputFormat::sentence:
        // A single factor means the number is prime (1 included), as the result screen decides.
        out_.append(factors.size() == 1 ? primeShareText(number)
                                        : factorsShareText(number, factors));
        break;
    // The braces give `texts` a scope of its own; without them the jump to the plain case would
    // cross its initialization, which does not compile.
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
            // Unlike the bare digits in "factors", these are display strings and need quotes and
            // escaping.
            appendJsonString(out_, texts[index]);
        }
        out_.append("]}");
        break;
    }
    case OutputFormat::plain:
        // "N: p q r", as coreutils factor writes it.
        out_.appendNumber(number);
        out_.append(": ");
        appendNumbers(out_, factors, ' ');
        break;
    }
    out_.endLine();
}

void AnswerWriter::nextPrime(Number number, Number prime) {
    // The sentence is built only in the sentence form, because pair() reads it in no other and a
    // long batch would pay for it on each entry.
    pair("number", number, "nextPrime", prime,
         format_ == OutputFormat::sentence ? nextPrimeShareText(number, prime) : "", true);
}

void AnswerWriter::previousPrime(Number number, Number prime) {
    pair("number", number, "previousPrime", prime,
         format_ == OutputFormat::sentence ? previousPrimeShareText(number, prime) : "", true);
}

// With 24 and 29 the plain line is "24: 29", and nextPrime() gets {"number":24,"nextPrime":29} in
// JSON. `plainInput` false leaves out the first number in plain form only; JSON carries both
// regardless.
void AnswerWriter::pair(std::string_view inputKey, Number input, std::string_view primeKey,
                        Number prime, const std::string& sentence, bool plainInput) {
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
        if (plainInput) {
            out_.appendNumber(input);
            out_.append(": ");
        }
        out_.appendNumber(prime);
        break;
    }
    out_.endLine();
}

void AnswerWriter::randomPrime(int digitCount, Number prime) {
    // The cast needs a digit count that is not negative, as a negative one would wrap to a huge
    // number. Plain output is the bare prime, one to a line.
    pair("digits", static_cast<Number>(digitCount), "prime", prime,
         format_ == OutputFormat::sentence ? primeShareText(prime) : "", false);
}

// An empty `entry.place` means the refusal belongs to no particular entry, and then both outputs
// leave out the entry and its index.
void AnswerWriter::refused(AlertReason reason, Number value, const RefusedEntry& entry) {
    const AlertText text = alertText(reason, value);
    // The catalogue's message is shown only where it carries a number of its own.
    const bool messageAddsAFact =
        reason == AlertReason::overLimit || reason == AlertReason::tooManyPrimes;
    const std::string fact = oversizeText(entry.oversize);
    // This branch does not return: the error line below is written in JSON form as well.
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
        if (!fact.empty()) {
            out_.append(',');
            appendJsonKey(out_, "detail");
            appendJsonString(out_, fact);
        }
        if (!entry.place.empty()) {
            out_.append(',');
            appendJsonKey(out_, "entry");
            // JSON gets entry.text at full length, whereas the error line shows it through
            // quoteEntry(), which cuts long text.
            appendJsonString(out_, entry.text);
            out_.append(',');
            appendJsonKey(out_, entry.place);
            out_.appendNumber(entry.index);
        }
        out_.append('}');
        out_.endLine();
    }
    err_.append("quorvex: ");
    if (!entry.place.empty()) {
        err_.append(entry.place);
        err_.append(' ');
        err_.appendNumber(entry.index);
        err_.append(": ");
        err_.append(quoteEntry(entry.text, entry.partial));
        err_.append(": ");
    }
    err_.append(escapeForTerminal(text.title));
    // The oversize fact goes before the catalogue's message, so at most one explanation follows
    // the title. It needs no escaping, being made of fixed words and numbers.
    if (!fact.empty()) {
        err_.append(": ");
        err_.append(fact);
    } else if (messageAddsAFact) {
        err_.append(": ");
        err_.append(escapeForTerminal(text.message));
    }
    err_.endLine();
}

// Returns an empty string for Oversize::none, which refused() reads as having no fact to add.
std::string oversizeText(Oversize oversize) {
    switch (oversize) {
    case Oversize::aboveHighest:
        return "above " + std::to_string(kHighestNumber) +
               ", the largest number Quorvex works with";
    case Oversize::beyondExpressionDigits:
        return "a step of the expression has more than " + std::to_string(kMaxExpressionDigits) +
               " digits, the most Quorvex evaluates";
    case Oversize::none:
        break;
    }
    return {};
}

// These names are the "alert" values JSON readers match on, so they have to stay the same even if
// an enumerator is renamed. A value outside the list falls through to "unknownError".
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
