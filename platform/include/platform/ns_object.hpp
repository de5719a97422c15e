#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quorvex {

// Counts and indexes of the toolkit (rows, components, codes).
using NSInteger = std::int64_t;

// The root of every toolkit object. Objects live in std::shared_ptr; a toolkit object never
// owns what points back at it (delegates, targets, observers and outlets are weak).
class NSObject : public std::enable_shared_from_this<NSObject> {
public:
    // Toolkit objects are made on the main thread only.
    NSObject();
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;
    virtual ~NSObject() = default;

    // This object as a T, or empty when it is not a T or not (or no longer) held by a shared_ptr.
    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }
    template <class T>
    std::shared_ptr<const T> sharedAs() const {
        return std::dynamic_pointer_cast<const T>(weak_from_this().lock());
    }
};

// The name of an action, as a menu or the edit menu offers it ("copy:").
struct Selector {
    std::string name;

    static Selector copy() { return {"copy:"}; }
    friend bool operator==(const Selector&, const Selector&) = default;
};

// An error reported through a completion or a delegate call.
struct NSError {
    std::string domain;
    NSInteger code = 0;
    std::string localizedDescription;

    friend bool operator==(const NSError&, const NSError&) = default;
};

// A selector-like call of a member of a weakly held target. The call does nothing once the
// target is gone, so a control never keeps its screen alive.
class TargetAction {
public:
    using Sender = std::shared_ptr<NSObject>;

    TargetAction(std::weak_ptr<NSObject> target,
                 std::function<void(NSObject& target, const Sender& sender)> call)
        : target_(std::move(target)), call_(std::move(call)) {}

    template <class T>
    static TargetAction make(const std::shared_ptr<T>& target, void (T::*action)()) {
        return TargetAction(
            target, [action](NSObject& t, const Sender&) { (static_cast<T&>(t).*action)(); });
    }
    template <class T>
    static TargetAction make(const std::shared_ptr<T>& target,
                             void (T::*action)(const Sender& sender)) {
        return TargetAction(target, [action](NSObject& t, const Sender& sender) {
            (static_cast<T&>(t).*action)(sender);
        });
    }

    // Calls the action on the target when the target still exists; answers whether it did.
    bool send(const Sender& sender) const {
        const auto target = target_.lock();
        if (!target) {
            return false;
        }
        call_(*target, sender);
        return true;
    }
    bool hasTarget() const { return !target_.expired(); }

private:
    std::weak_ptr<NSObject> target_;
    std::function<void(NSObject&, const Sender&)> call_;
};

} // namespace quorvex
