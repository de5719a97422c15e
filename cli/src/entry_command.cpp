/*
 * Answers the number commands one entry at a time, from the operands if there are some and
 * otherwise from standard input. runEntryCommand hands each text with its origin to answerEntry,
 * which parses it, checks its range and sends either an answer or a refusal to the AnswerWriter. A
 * refused entry does not stop the run; it is remembered and turns the exit status into
 * kExitEntryRefused.
 */
#include "cli/entry_command.hpp"

#include "cli/command_entry.hpp"
#include "cli/entry_reader.hpp"
#include "engine/factorization.hpp"
#include "engine/prime_search.hpp"
#include "entry/number_entry.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace quorvex::cli {

namespace {

// A kind without a case of its own is validated by the rules of check.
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

// Answers one entry; false when it was refused.
bool answerEntry(CommandKind kind, const RefusedEntry& source, AnswerWriter& answers) {
    const CommandEntry parsed = parseCommandEntry(source.text);
    if (!parsed.result.ok()) {
        RefusedEntry refused = source;
        refused.oversize = parsed.oversize;
        answers.refused(parsed.result.reason(), 0, refused);
        return false;
    }
    const Number number = parsed.result.number();
    // A number that parsed may still be out of range for this command: 1 is refused for previous.
    if (const std::optional<AlertReason> reason = validateEntryNumber(screenOf(kind), number)) {
        answers.refused(*reason, 0, source);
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
        // No larger prime fits in 64 bits, as happens from 18446744073709551557 up. The number
        // itself is passed on here, where the other refusals pass 0.
        answers.refused(AlertReason::overLimit, number, source);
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

// An entry too long for any number or expression, refused without being read whole.
void refuseTooLong(const InputEntry& entry, AnswerWriter& answers) {
    answers.refused(AlertReason::notNumeric, 0,
                    {"line", entry.line, entry.text, true,
                     entry.allDigits ? Oversize::aboveHighest : Oversize::none});
}

} // namespace

int runEntryCommand(const CommandRequest& request, InputChannel& input, AnswerWriter& answers,
                    OutputBuffer& err) {
    bool anyRefused = false;
    if (!request.operands.empty()) {
        for (std::size_t index = 0; index < request.operands.size() && answers.out().ok();
             ++index) {
            // The |= evaluates the call even after a refusal, where || would skip the remaining
            // entries. Positions count from 1.
            anyRefused |= !answerEntry(request.kind,
                                       {"argument", index + 1, request.operands[index]}, answers);
        }
    } else {
        EntryReader entries(input);
        while (answers.out().ok()) {
            const std::optional<InputEntry> entry = entries.next();
            if (!entry) {
                break;
            }
            if (entry->tooLong) {
                refuseTooLong(*entry, answers);
                anyRefused = true;
            } else {
                // The text is a view into the reader's own buffer, so it must be used before the
                // next call of next().
                anyRefused |=
                    !answerEntry(request.kind, {"line", entry->line, entry->text}, answers);
            }
        }
        // next() ends the same way at the end of input and on a read error, so failed() has to
        // tell them apart. Answers already given stand.
        if (entries.failed()) {
            err.append("quorvex: cannot read standard input: ");
            err.append(std::strerror(input.errorNumber()));
            err.endLine();
            return kExitEntryRefused;
        }
    }
    return anyRefused ? kExitEntryRefused : kExitSuccess;
}

} // namespace quorvex::cli
