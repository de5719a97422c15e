/*
 * Keeps the process's launch arguments behind a mutex; readers get a copy, so a later setArguments
 * can't change what they hold.
 */
#include "platform/ns_process_info.hpp"

namespace quorvex {

NSProcessInfo& NSProcessInfo::processInfo() {
    static NSProcessInfo info;
    return info;
}

std::vector<std::string> NSProcessInfo::arguments() const {
    const std::lock_guard lock(mutex_);
    return arguments_;
}

void NSProcessInfo::setArguments(std::vector<std::string> arguments) {
    const std::lock_guard lock(mutex_);
    arguments_ = std::move(arguments);
}

} // namespace quorvex
