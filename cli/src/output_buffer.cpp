#include "cli/output_buffer.hpp"

namespace quorvex::cli {

OutputBuffer::OutputBuffer(OutputChannel& channel, bool flushEachLine)
    : channel_(channel), flushEachLine_(flushEachLine),
      data_(std::make_unique_for_overwrite<char[]>(kOutputBufferSize)) {}

OutputBuffer::~OutputBuffer() {
    flush();
}

WriteStatus OutputBuffer::flush() {
    // After a failure the bytes are dropped, so the buffer never fills up.
    if (ok() && used_ != 0) {
        status_ = channel_.write(std::string_view(data_.get(), used_));
    }
    used_ = 0;
    return status_;
}

// Text that does not fit what is left: flush, then keep it, or write it straight through
// when it is larger than the whole buffer.
void OutputBuffer::appendLarge(std::string_view text) {
    flush();
    if (text.size() <= kOutputBufferSize) {
        append(text);
    } else if (ok()) {
        status_ = channel_.write(text);
    }
}

} // namespace quorvex::cli
