#include "cli/output_buffer.hpp"

#include "cli/cli_tuning.hpp"

#include <array>
#include <charconv>

namespace quorvex::cli {

OutputBuffer::OutputBuffer(OutputChannel& channel, bool flushEachLine)
    : channel_(channel), flushEachLine_(flushEachLine) {
    pending_.reserve(kOutputBufferSize + 256);
}

OutputBuffer::~OutputBuffer() {
    flush();
}

void OutputBuffer::append(std::string_view text) {
    if (ok()) {
        pending_.append(text);
        flushWhenFull();
    }
}

void OutputBuffer::append(char character) {
    if (ok()) {
        pending_.push_back(character);
        flushWhenFull();
    }
}

void OutputBuffer::appendNumber(std::uint64_t number) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    append(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

void OutputBuffer::endLine() {
    append('\n');
    if (flushEachLine_) {
        flush();
    }
}

WriteStatus OutputBuffer::flush() {
    if (ok() && !pending_.empty()) {
        status_ = channel_.write(pending_);
    }
    pending_.clear();
    return status_;
}

void OutputBuffer::flushWhenFull() {
    if (pending_.size() >= kOutputBufferSize) {
        flush();
    }
}

} // namespace quorvex::cli
