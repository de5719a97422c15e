/*
 * Wraps the POSIX read, write and isatty calls on a file descriptor, repeating calls cut short by
 * a signal and keeping errno for the caller.
 */
#include "cli/io_channels.hpp"

#include <cerrno>
#include <unistd.h>

namespace quorvex::cli {

WriteStatus FdOutputChannel::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            errorNumber_ = errno;
            return errno == EPIPE ? WriteStatus::closed : WriteStatus::failed;
        }
        // write may take fewer bytes than asked, so the loop goes on with the rest: of 10 bytes
        // with 4 taken, 6 remain.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return WriteStatus::ok;
}

bool FdOutputChannel::isTerminal() const {
    return ::isatty(fd_) == 1;
}

std::ptrdiff_t FdInputChannel::read(std::span<char> buffer) {
    for (;;) {
        const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
        if (count >= 0) {
            return count;
        }
        if (errno != EINTR) {
            errorNumber_ = errno;
            return -1;
        }
    }
}

} // namespace quorvex::cli
