#pragma once

#include "cli/answer_writer.hpp"
#include "cli/command_request.hpp"
#include "cli/io_channels.hpp"

namespace quorvex::cli {

// Runs check, factorize, next or previous on each operand or, without operands, on each
// line of `input`. A refused entry does not stop the batch; the exit status says whether
// any was refused.
int runEntryCommand(const CommandRequest& request, InputChannel& input, AnswerWriter& answers,
                    OutputBuffer& err);

} // namespace quorvex::cli
