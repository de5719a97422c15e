/*
 * Splits input into lines without their line ends, returned as views into one buffer that holds
 * the unread bytes from start_ to end_. A view lasts until the next call of nextLine, which may
 * move or regrow the buffer.
 */
#include "cli/line_reader.hpp"

#include "cli/cli_tuning.hpp"

#include <cstring>
#include <span>

namespace quorvex::cli {

LineReader::LineReader(InputChannel& input) : input_(input), buffer_(kInputChunkSize, '\0') {}

std::optional<std::string_view> LineReader::nextLine() {
    std::size_t searchFrom = start_;
    for (;;) {
        const void* found = std::memchr(buffer_.data() + searchFrom, '\n', end_ - searchFrom);
        if (found != nullptr) {
            const auto lineEnd =
                static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
            std::string_view line(buffer_.data() + start_, lineEnd - start_);
            start_ = lineEnd + 1;
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
            }
            return line;
        }
        if (atEnd_) {
            if (start_ == end_) {
                return std::nullopt;
            }
            const std::string_view last(buffer_.data() + start_, end_ - start_);
            start_ = end_;
            return last.ends_with('\r') ? last.substr(0, last.size() - 1) : last;
        }
        // Bytes already searched are skipped once fill has moved them to the front: with start_ at
        // 100 and end_ at 150, the search goes on at 50.
        searchFrom = end_ - start_;
        if (!fill()) {
            atEnd_ = true;
            searchFrom = 0;
        }
    }
}

// Moves the unread rest to the front and reads more behind it; false at the end of input.
bool LineReader::fill() {
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
    // A line that fills the buffer leaves little room behind it, so the buffer doubles and the
    // next read keeps a useful size.
    if (buffer_.size() - end_ < kInputChunkSize / 2) {
        buffer_.resize(buffer_.size() * 2);
    }
    const std::ptrdiff_t count =
        input_.read(std::span<char>(buffer_.data() + end_, buffer_.size() - end_));
    if (count <= 0) {
        failed_ = count < 0;
        return false;
    }
    end_ += static_cast<std::size_t>(count);
    return true;
}

} // namespace quorvex::cli
