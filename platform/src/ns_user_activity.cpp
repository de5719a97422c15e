/*
 * Tracks the current activity through a process-wide weak pointer, so being current doesn't keep
 * an activity alive, and currentActivity returns null once it is gone.
 */
#include "platform/ns_user_activity.hpp"

#include "toolkit_state.hpp"

namespace quorvex {

namespace {

std::weak_ptr<NSUserActivity>& current() {
    static std::weak_ptr<NSUserActivity> activity;
    return activity;
}

} // namespace

NSUserActivity::NSUserActivity(std::string activityType) : activityType_(std::move(activityType)) {}

void NSUserActivity::becomeCurrent() {
    ++becomeCurrentCount_;
    current() = sharedAs<NSUserActivity>();
}

void NSUserActivity::resignCurrent() {
    // An activity that has been replaced must not clear its successor.
    if (current().lock().get() == this) {
        current().reset();
    }
}

std::shared_ptr<NSUserActivity> NSUserActivity::currentActivity() {
    return current().lock();
}

void resetCurrentUserActivity() {
    current().reset();
}

} // namespace quorvex
