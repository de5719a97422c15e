/*
 * Announces an activity as the current one by passing a shared pointer to it to the installed user
 * activity service.
 */
#include "platform/ns_user_activity.hpp"

#include "platform/services.hpp"

namespace quorvex {

NSUserActivity::NSUserActivity(std::string activityType) : activityType_(std::move(activityType)) {}

void NSUserActivity::becomeCurrent() {
    platformServices().userActivities->activityBecameCurrent(sharedAs<NSUserActivity>());
}

} // namespace quorvex
