/*
 * Answers a request for a number of random primes one by one, and stops early once the output has
 * failed.
 */
#include "cli/random_command.hpp"

#include "cli/cli_tuning.hpp"

namespace quorvex::cli {

int runRandomCommand(const CommandRequest& request, AnswerWriter& answers, RandomSource& source) {
    for (std::uint64_t made = 0; made < request.count && answers.out().ok(); ++made) {
        // The argument of value_or is evaluated either way, so the source is drawn from even when
        // the request gives a digit count.
        const int digitCount = request.digitCount.value_or(
            static_cast<int>(uniformRandom(1, kShortcutMaxDigits, source)));
        answers.randomPrime(digitCount, randomPrime(digitCount, source));
    }
    return kExitSuccess;
}

} // namespace quorvex::cli
