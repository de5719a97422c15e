#pragma once

#include "platform/dispatch_queue.hpp"

namespace quorvex {

// Submits an action's work to a new serial queue labelled "download" of user-initiated
// quality. Every action gets its own queue; none is kept or reused.
void runInBackground(DispatchQueue::Block work);

} // namespace quorvex
