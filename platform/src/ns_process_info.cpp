#include "platform/ns_process_info.hpp"

#include <mutex>

namespace quorvex {

namespace {

std::mutex& argumentsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& storedArguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

} // namespace

NSProcessInfo& NSProcessInfo::processInfo() {
    static NSProcessInfo info;
    return info;
}

std::vector<std::string> NSProcessInfo::arguments() const {
    const std::lock_guard lock(argumentsMutex());
    return storedArguments();
}

void NSProcessInfo::setArguments(std::vector<std::string> arguments) {
    const std::lock_guard lock(argumentsMutex());
    storedArguments() = std::move(arguments);
}

} // namespace quorvex
