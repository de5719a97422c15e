/*
 * Turns window resize signals into bytes on a pipe, so a caller can wait on a descriptor:
 * install() hands out the read end, and consume() empties it, folding however many signals came
 * into one answer.
 */
#include "terminal/resize_signal.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quorvex::resize_signal {

namespace {

int gPipe[2] = {-1, -1};

void handleResize(int /*signal*/) {
    const int savedErrno = errno;
    const char byte = 'w';
    // A full pipe already holds a pending resize, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

int install() {
    if (gPipe[0] >= 0) {
        return gPipe[0];
    }
    // Non-blocking ends keep the handler from stalling on a full pipe and let the loop in
    // consume() end once the pipe is empty.
    if (::pipe2(gPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        gPipe[0] = gPipe[1] = -1;
        return -1;
    }
    struct sigaction action {};
    action.sa_handler = handleResize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
    return gPipe[0];
}

bool consume() {
    if (gPipe[0] < 0) {
        return false;
    }
    bool resized = false;
    char buffer[64];
    while (::read(gPipe[0], buffer, sizeof buffer) > 0) {
        resized = true;
    }
    return resized;
}

} // namespace quorvex::resize_signal
