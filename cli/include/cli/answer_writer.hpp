#pragma once

#include "cli/command_request.hpp"
#include "cli/output_buffer.hpp"
#include "engine/number.hpp"
#include "engine/primality.hpp"
#include "entry/alert_reason.hpp"

#include <span>
#include <string_view>

namespace quorvex::cli {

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

    // `where` names the entry ("line 3"); empty when there is only one.
    void refused(AlertReason reason, Number value, std::string_view where);

    OutputFormat format() const noexcept { return format_; }
    OutputBuffer& out() const noexcept { return out_; }

private:
    // One answer naming an input and the prime found for it; `sentence` is read in sentence form.
    void pair(std::string_view inputKey, Number input, std::string_view primeKey, Number prime,
              const std::string& sentence);

    OutputFormat format_;
    OutputBuffer& out_;
    OutputBuffer& err_;
};

// The catalogue name of a reason, as JSON output spells it ("notNumeric").
std::string_view alertName(AlertReason reason) noexcept;

} // namespace quorvex::cli
