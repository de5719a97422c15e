#pragma once

#include "platform/ns_object.hpp"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

struct NSNotification {
    std::string name;
    std::shared_ptr<NSObject> object;
    std::optional<std::map<std::string, std::string>> userInfo;
};

// Broadcasts named notifications to observers, synchronously, on the posting thread (the
// main thread in this application). An observer is held weakly: its registrations end when
// it is destroyed, without it having to remove them.
class NSNotificationCenter {
public:
    static NSNotificationCenter& defaultCenter();

    // Registers `selector` of `observer` for `name` (every name when empty) from `object`
    // (any sender when null). The selector takes nothing or the notification.
    template <class T>
    void addObserverSelectorNameObject(const std::shared_ptr<T>& observer, void (T::*selector)(),
                                       std::optional<std::string> name,
                                       const std::shared_ptr<NSObject>& object) {
        addObserver(
            observer,
            [selector](void* self, const NSNotification&) { (static_cast<T*>(self)->*selector)(); },
            std::move(name), object);
    }
    template <class T>
    void addObserverSelectorNameObject(const std::shared_ptr<T>& observer,
                                       void (T::*selector)(const NSNotification&),
                                       std::optional<std::string> name,
                                       const std::shared_ptr<NSObject>& object) {
        addObserver(
            observer,
            [selector](void* self, const NSNotification& note) {
                (static_cast<T*>(self)->*selector)(note);
            },
            std::move(name), object);
    }
    // The untyped form: `call` gets the observer's address while it is alive.
    template <class T>
    void addObserver(const std::shared_ptr<T>& observer,
                     std::function<void(void*, const NSNotification&)> call,
                     std::optional<std::string> name, const std::shared_ptr<NSObject>& object) {
        addRegistration(std::weak_ptr<void>(std::static_pointer_cast<void>(observer)),
                        observer.get(), std::move(call), std::move(name), object);
    }
    // Ends every registration of the observer.
    void removeObserver(const void* observer);

    void
    postNotificationNameObjectUserInfo(const std::string& name,
                                       const std::shared_ptr<NSObject>& object,
                                       std::optional<std::map<std::string, std::string>> userInfo);
    void postNotificationNameObject(const std::string& name,
                                    const std::shared_ptr<NSObject>& object);

    // Registrations whose observer still exists.
    std::size_t observerCount() const;

private:
    struct Registration {
        std::weak_ptr<void> observer;
        const void* address;
        std::function<void(void*, const NSNotification&)> call;
        std::optional<std::string> name;
        std::weak_ptr<NSObject> object;
        bool anyObject;
    };
    void addRegistration(std::weak_ptr<void> observer, const void* address,
                         std::function<void(void*, const NSNotification&)> call,
                         std::optional<std::string> name, const std::shared_ptr<NSObject>& object);
    friend void resetNotificationCenter();

    mutable std::mutex mutex_;
    std::vector<Registration> registrations_;
};

} // namespace quorvex
