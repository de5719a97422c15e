#include "screens/input/work_queue.hpp"

namespace quorvex {

namespace {

constexpr const char* kWorkQueueLabel = "download";

} // namespace

void runInBackground(DispatchQueue::Block work) {
    // The queue's handle may go at once: its block still runs, and the worker ends after it.
    DispatchQueue queue(kWorkQueueLabel, DispatchQoS::userInitiated);
    queue.asyncBlock(std::move(work));
}

} // namespace quorvex
