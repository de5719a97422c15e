#pragma once

#include "cli/command_line.hpp"
#include "cli/io_channels.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvex::cli::testing {

// Input from a string, handed out at most `chunk` bytes per read so line splitting meets
// every boundary; optionally fails after the text instead of ending.
class StringInput final : public InputChannel {
public:
    explicit StringInput(std::string text, std::size_t chunk = 7, bool failAtEnd = false)
        : text_(std::move(text)), chunk_(chunk), failAtEnd_(failAtEnd) {}

    std::ptrdiff_t read(std::span<char> buffer) override {
        if (position_ == text_.size() && failAtEnd_) {
            return -1;
        }
        const std::size_t count = std::min({chunk_, buffer.size(), text_.size() - position_});
        std::memcpy(buffer.data(), text_.data() + position_, count);
        position_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }
    int errorNumber() const override { return EIO; }

private:
    std::string text_;
    std::size_t chunk_;
    bool failAtEnd_;
    std::size_t position_ = 0;
};

// `count` bytes of `fill` followed by `tail`, made as they are read, so that a test can feed
// more input than it could hold.
class GeneratedInput final : public InputChannel {
public:
    GeneratedInput(char fill, std::uint64_t count, std::string tail)
        : fill_(fill), left_(count), tail_(std::move(tail)) {}

    std::ptrdiff_t read(std::span<char> buffer) override {
        if (left_ != 0) {
            const std::size_t count =
                static_cast<std::size_t>(std::min<std::uint64_t>(left_, buffer.size()));
            std::memset(buffer.data(), fill_, count);
            left_ -= count;
            return static_cast<std::ptrdiff_t>(count);
        }
        const std::size_t count = std::min(buffer.size(), tail_.size() - tailPosition_);
        std::memcpy(buffer.data(), tail_.data() + tailPosition_, count);
        tailPosition_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }
    int errorNumber() const override { return 0; }

private:
    char fill_;
    std::uint64_t left_;
    std::string tail_;
    std::size_t tailPosition_ = 0;
};

// Output into a string, counting writes; can act as a terminal, or fail once it has taken
// `acceptedWrites` writes (EPIPE for a closed pipe, or any other errno).
class StringOutput final : public OutputChannel {
public:
    explicit StringOutput(bool terminal = false) : terminal_(terminal) {}

    void failAfter(std::size_t acceptedWrites, int errorNumber) {
        failAfter_ = acceptedWrites;
        failErrno_ = errorNumber;
    }

    WriteStatus write(std::string_view bytes) override {
        if (failAfter_ && writes_ >= *failAfter_) {
            ++refusedWrites_;
            return failErrno_ == EPIPE ? WriteStatus::closed : WriteStatus::failed;
        }
        ++writes_;
        text_.append(bytes);
        return WriteStatus::ok;
    }
    bool isTerminal() const override { return terminal_; }
    int errorNumber() const override { return failErrno_; }

    const std::string& text() const { return text_; }
    std::size_t writes() const { return writes_; }
    std::size_t refusedWrites() const { return refusedWrites_; }

private:
    bool terminal_;
    std::string text_;
    std::size_t writes_ = 0;
    std::size_t refusedWrites_ = 0;
    std::optional<std::size_t> failAfter_;
    int failErrno_ = 0;
};

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Runs the command line in-process on the given arguments and standard input.
inline RunResult runQuorvex(std::vector<std::string> arguments, std::string input = "") {
    StringInput in(std::move(input));
    StringOutput out;
    StringOutput err;
    const int status = runCommandLine(arguments, {in, out, err});
    return {status, out.text(), err.text()};
}

} // namespace quorvex::cli::testing
