#include "cli/entry_command.hpp"

#include "cli/line_reader.hpp"
#include "engine/factorization.hpp"
#include "engine/prime_search.hpp"
#include "entry/number_entry.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace quorvex::cli {

namespace {

EntryScreen screenOf(CommandKind kind) {
    switch (kind) {
    case CommandKind::factorize:
        return EntryScreen::factorize;
    case CommandKind::next:
        return EntryScreen::next;
    case CommandKind::previous:
        return EntryScreen::previous;
    default:
        return EntryScreen::check;
    }
}

// Where an entry came from, spelled out only when it is refused.
struct EntrySource {
    const char* kind; // "argument" or "line"
    std::size_t index;

    std::string describe() const { return std::string(kind) + " " + std::to_string(index); }
};

// Answers one entry; false when it was refused.
bool answerEntry(CommandKind kind, std::string_view text, const EntrySource& source,
                 AnswerWriter& answers) {
    const EntryResult parsed = parseNumberEntry(text);
    if (!parsed.ok()) {
        answers.refused(parsed.reason(), 0, source.describe());
        return false;
    }
    const Number number = parsed.number();
    if (const std::optional<AlertReason> reason = validateEntryNumber(screenOf(kind), number)) {
        answers.refused(*reason, 0, source.describe());
        return false;
    }
    switch (kind) {
    case CommandKind::factorize: {
        // As on the Factorize screen, 1 is shown as its own single factor.
        const std::vector<Number> factors =
            number == 1 ? std::vector<Number>{1} : primeFactors(number);
        answers.factorized(number, factors);
        return true;
    }
    case CommandKind::next:
        if (const std::optional<Number> prime = findNextPrime(number)) {
            answers.nextPrime(number, *prime);
            return true;
        }
        answers.refused(AlertReason::overLimit, number, source.describe());
        return false;
    case CommandKind::previous:
        // The range rule let only numbers from 2 up through, and 1 is below each of them.
        answers.previousPrime(number, findPreviousPrime(number).value_or(1));
        return true;
    default:
        answers.checked(isPrimeWithDivisor(number));
        return true;
    }
}

} // namespace

int runEntryCommand(const CommandRequest& request, InputChannel& input, AnswerWriter& answers,
                    OutputBuffer& err) {
    bool anyRefused = false;
    if (!request.operands.empty()) {
        for (std::size_t index = 0; index < request.operands.size() && answers.out().ok();
             ++index) {
            anyRefused |= !answerEntry(request.kind, request.operands[index],
                                       {"argument", index + 1}, answers);
        }
    } else {
        LineReader lines(input);
        std::size_t lineNumber = 0;
        while (answers.out().ok()) {
            const std::optional<std::string_view> line = lines.nextLine();
            if (!line) {
                break;
            }
            anyRefused |= !answerEntry(request.kind, *line, {"line", ++lineNumber}, answers);
        }
        if (lines.failed()) {
            err.append("quorvex: cannot read standard input: ");
            err.append(std::strerror(input.errorNumber()));
            err.endLine();
            return kExitEntryRefused;
        }
    }
    return anyRefused ? kExitEntryRefused : kExitSuccess;
}

} // namespace quorvex::cli
