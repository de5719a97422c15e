#pragma once

#include "cli/io_channels.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvex::cli {

// Gathers output and hands it to the channel in large writes. Each finished line is flushed
// at once when the channel is a terminal, so a person sees every answer as it comes. After
// a failed write everything further is dropped; callers look at status() to stop early.
class OutputBuffer {
public:
    OutputBuffer(OutputChannel& channel, bool flushEachLine);
    ~OutputBuffer();

    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void append(std::string_view text);
    void append(char character);
    void appendNumber(std::uint64_t number);
    // Ends a line: a line feed, then a flush when the output is line by line.
    void endLine();
    WriteStatus flush();

    WriteStatus status() const noexcept { return status_; }
    bool ok() const noexcept { return status_ == WriteStatus::ok; }
    OutputChannel& channel() const noexcept { return channel_; }

private:
    void flushWhenFull();

    OutputChannel& channel_;
    bool flushEachLine_;
    std::string pending_;
    WriteStatus status_ = WriteStatus::ok;
};

} // namespace quorvex::cli
