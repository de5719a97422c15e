#pragma once

#include "platform/ns_notification_center.hpp"

namespace quorvex {

// The process's default notification centre, fetched once on first use and kept for the life
// of the process. Every post and observer registration of the screens goes through it.
NSNotificationCenter& notificationCenter();

} // namespace quorvex
