#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace quorvex::cli {

enum class WriteStatus {
    ok,
    closed, // The reader went away (EPIPE): stop quietly.
    failed, // Any other write error; errorNumber() says which.
};

// Where output bytes go: a file descriptor in the process, a string in tests.
class OutputChannel {
public:
    virtual ~OutputChannel() = default;
    virtual WriteStatus write(std::string_view bytes) = 0;
    virtual bool isTerminal() const = 0;
    // The errno of the last failed write.
    virtual int errorNumber() const = 0;
};

// Where entries come from when no number is given on the command line.
class InputChannel {
public:
    virtual ~InputChannel() = default;
    // Fills part of `buffer`; 0 at the end of input, -1 on a read error (errno kept).
    virtual std::ptrdiff_t read(std::span<char> buffer) = 0;
    virtual int errorNumber() const = 0;
};

class FdOutputChannel final : public OutputChannel {
public:
    explicit FdOutputChannel(int fd) noexcept : fd_(fd) {}
    WriteStatus write(std::string_view bytes) override;
    bool isTerminal() const override;
    int errorNumber() const override { return errorNumber_; }

private:
    int fd_;
    int errorNumber_ = 0;
};

class FdInputChannel final : public InputChannel {
public:
    explicit FdInputChannel(int fd) noexcept : fd_(fd) {}
    std::ptrdiff_t read(std::span<char> buffer) override;
    int errorNumber() const override { return errorNumber_; }

private:
    int fd_;
    int errorNumber_ = 0;
};

} // namespace quorvex::cli
