#pragma once

#include "cli/answer_writer.hpp"
#include "cli/command_request.hpp"
#include "engine/random_prime.hpp"

namespace quorvex::cli {

// Writes `count` random primes with the requested digit count, or with 1 to 10 digits drawn
// at random for each when none was given. Draws come from `source`, the system CSPRNG in
// the process.
int runRandomCommand(const CommandRequest& request, AnswerWriter& answers,
                     RandomSource& source = systemRandomSource());

} // namespace quorvex::cli
