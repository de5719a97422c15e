#pragma once

#include "cli/command_entry.hpp"
#include "cli/command_request.hpp"
#include "cli/output_buffer.hpp"
#include "engine/number.hpp"
#include "engine/primality.hpp"
#include "entry/alert_reason.hpp"

#include <span>
#include <string>
#include <string_view>

namespace quorvex::cli {

// A refused entry as its error line names it.
struct RefusedEntry {
    std::string_view place; // "line" or "argument"; empty when no single entry is at fault.
    std::size_t index = 0;
    std::string_view text;
    bool partial = false; // `text` is only the start of a longer entry.
    Oversize oversize = Oversize::none;
};

// Writes one result per entry in the chosen format: the share sentence, a JSON object, or
// the bare result. A refused entry shows its alert on standard error (and, in JSON, as an
// object on standard output, so every input still has its line).
class AnswerWriter {
public:
    AnswerWriter(OutputFormat format, OutputBuffer& out, OutputBuffer& err) noexcept
        : format_(format), out_(out), err_(err) {}

    void checked(const PrimalityResult& result);
    // `factors` as the screen shows them: [1] for 1, else ascending with repeats.
    void factorized(Number number, std::span<const Number> factors);
    void nextPrime(Number number, Number prime);
    void previousPrime(Number number, Number prime);
    void randomPrime(int digitCount, Number prime);

    // One error line on standard error: where the entry stood, the entry, the alert's title,
    // and its message where it adds a fact.
    void refused(AlertReason reason, Number value, const RefusedEntry& entry);

    OutputFormat format() const noexcept { return format_; }
    OutputBuffer& out() const noexcept { return out_; }

private:
    // One answer naming an input and the prime found for it; `sentence` is read in sentence
    // form, and the plain form starts with "input: " when `plainInput` says so.
    void pair(std::string_view inputKey, Number input, std::string_view primeKey, Number prime,
              const std::string& sentence, bool plainInput);

    OutputFormat format_;
    OutputBuffer& out_;
    OutputBuffer& err_;
};

// What an error line adds for an entry too large: above the highest number, or with a number
// or step too long to evaluate; empty for none.
std::string oversizeText(Oversize oversize);

// The catalogue name of a reason, as JSON output spells it ("notNumeric").
std::string_view alertName(AlertReason reason) noexcept;

} // namespace quorvex::cli
