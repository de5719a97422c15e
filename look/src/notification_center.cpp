#include "look/notification_center.hpp"

namespace quorvex {

NSNotificationCenter& notificationCenter() {
    // A function-local static: initialised once, thread-safe.
    static NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    return center;
}

} // namespace quorvex
