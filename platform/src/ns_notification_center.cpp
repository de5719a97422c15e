/*
 * Delivers named notifications to registered observers within the process. Registrations hold
 * their observers weakly and sit in one list under a mutex; posting prunes dead entries, copies
 * those that match, and then calls them in order of registration on the posting thread.
 */
#include "platform/ns_notification_center.hpp"

#include <algorithm>

namespace quorvex {

NSNotificationCenter& NSNotificationCenter::defaultCenter() {
    static NSNotificationCenter center;
    return center;
}

void NSNotificationCenter::addRegistration(std::weak_ptr<void> observer, const void* address,
                                           std::function<void(void*, const NSNotification&)> call,
                                           std::optional<std::string> name,
                                           const std::shared_ptr<NSObject>& object) {
    const std::lock_guard lock(mutex_);
    // The flag tells "any object" from an object destroyed since; the weak pointer alone locks to
    // null in both cases.
    registrations_.push_back(Registration{std::move(observer), address, std::move(call),
                                          std::move(name), object, object == nullptr});
}

// Compares addresses only, so it also works from an observer's destructor, when the weak pointer
// no longer locks. It drops every registration of that observer.
void NSNotificationCenter::removeObserver(const void* observer) {
    const std::lock_guard lock(mutex_);
    std::erase_if(registrations_,
                  [observer](const Registration& entry) { return entry.address == observer; });
}

void NSNotificationCenter::postNotificationNameObjectUserInfo(
    const std::string& name, const std::shared_ptr<NSObject>& object,
    std::optional<std::map<std::string, std::string>> userInfo) {
    const NSNotification notification{name, object, std::move(userInfo)};
    std::vector<Registration> matching;
    {
        const std::lock_guard lock(mutex_);
        // Registrations of destroyed observers end here.
        std::erase_if(registrations_,
                      [](const Registration& entry) { return entry.observer.expired(); });
        for (const auto& entry : registrations_) {
            // An entry without a name takes every name. One bound to an object needs that very
            // object, so a post without an object reaches only the entries for any object.
            const bool nameMatches = !entry.name || *entry.name == name;
            const bool objectMatches = entry.anyObject || (object && entry.object.lock() == object);
            if (nameMatches && objectMatches) {
                matching.push_back(entry);
            }
        }
    }
    // Observers are called without the lock, so they may post or register in turn.
    for (const auto& entry : matching) {
        // Locking keeps the observer alive during its call and skips one destroyed by an earlier
        // call in this loop. Removal alone doesn't stop a copy already taken.
        if (const auto observer = entry.observer.lock()) {
            entry.call(observer.get(), notification);
        }
    }
}

void NSNotificationCenter::postNotificationNameObject(const std::string& name,
                                                      const std::shared_ptr<NSObject>& object) {
    postNotificationNameObjectUserInfo(name, object, std::nullopt);
}

std::size_t NSNotificationCenter::observerCount() const {
    const std::lock_guard lock(mutex_);
    // Counts registrations, so an observer registered twice counts twice.
    return static_cast<std::size_t>(
        std::count_if(registrations_.begin(), registrations_.end(),
                      [](const Registration& entry) { return !entry.observer.expired(); }));
}

void resetNotificationCenter() {
    auto& center = NSNotificationCenter::defaultCenter();
    const std::lock_guard lock(center.mutex_);
    center.registrations_.clear();
}

} // namespace quorvex
