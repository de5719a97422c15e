#pragma once

#include "cli/io_channels.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace quorvex::cli {

// Splits input into lines without copying each one. A line ends at a line feed, and a
// carriage return right before it belongs to the line ending (files written on other
// systems); a last line without a line feed still counts.
class LineReader {
public:
    explicit LineReader(InputChannel& input);

    // The next line, valid until the following call; no value at the end of input or on a
    // read error (see failed()).
    std::optional<std::string_view> nextLine();
    bool failed() const noexcept { return failed_; }

private:
    bool fill();

    InputChannel& input_;
    std::string buffer_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
};

} // namespace quorvex::cli
