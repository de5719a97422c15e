#pragma once

#include "cli/cli_tuning.hpp"
#include "cli/io_channels.hpp"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace quorvex::cli {

// Gathers output and hands it to the channel in large writes. Each finished line is flushed
// at once when the channel is a terminal, so a person sees every answer as it comes. After
// a failed write everything further is dropped; callers look at status() to stop early.
// The appends are inline: a batch of a million entries makes several million of them.
class OutputBuffer {
public:
    OutputBuffer(OutputChannel& channel, bool flushEachLine);
    ~OutputBuffer();

    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void append(std::string_view text) {
        if (text.size() > kOutputBufferSize - used_) {
            appendLarge(text);
            return;
        }
        std::memcpy(data_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }

    void append(char character) {
        if (used_ == kOutputBufferSize) {
            flush();
        }
        data_[used_++] = character;
    }

    void appendNumber(std::uint64_t number) {
        constexpr std::size_t kMaxDigits = 20;
        if (kOutputBufferSize - used_ < kMaxDigits) {
            flush();
        }
        char* const start = data_.get() + used_;
        used_ +=
            static_cast<std::size_t>(std::to_chars(start, start + kMaxDigits, number).ptr - start);
    }

    // Ends a line: a line feed, then a flush when the output is line by line.
    void endLine() {
        append('\n');
        if (flushEachLine_) {
            flush();
        }
    }

    WriteStatus flush();

    WriteStatus status() const noexcept { return status_; }
    bool ok() const noexcept { return status_ == WriteStatus::ok; }
    OutputChannel& channel() const noexcept { return channel_; }

private:
    void appendLarge(std::string_view text);

    OutputChannel& channel_;
    bool flushEachLine_;
    std::unique_ptr<char[]> data_;
    std::size_t used_ = 0;
    WriteStatus status_ = WriteStatus::ok;
};

} // namespace quorvex::cli
