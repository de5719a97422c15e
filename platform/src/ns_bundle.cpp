/*
 * Gives the process one shared bundle and looks up values in its information dictionary; a missing
 * key yields an empty optional.
 */
#include "platform/ns_bundle.hpp"

namespace quorvex {

NSBundle& NSBundle::mainBundle() {
    static NSBundle bundle;
    return bundle;
}

std::optional<NSInfoValue> NSBundle::objectForInfoDictionaryKey(const std::string& key) const {
    const auto found = info_.find(key);
    if (found == info_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::string> NSBundle::bundleIdentifier() const {
    const auto value = objectForInfoDictionaryKey("CFBundleIdentifier");
    // A value of another type counts as absent, since std::get would throw on it.
    if (!value || !std::holds_alternative<std::string>(*value)) {
        return std::nullopt;
    }
    return std::get<std::string>(*value);
}

} // namespace quorvex
