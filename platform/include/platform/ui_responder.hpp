#pragma once

#include "platform/ns_object.hpp"

#include <memory>

namespace quorvex {

class NSUserActivity;

// An object that can take the keyboard (the first responder) and advertise a user activity.
// Views and view controllers are responders; so is the application delegate.
class UIResponder : public NSObject {
public:
    virtual bool canBecomeFirstResponder() const { return false; }
    // Answers whether this object is the first responder afterwards.
    virtual bool becomeFirstResponder() { return false; }
    virtual bool resignFirstResponder() { return true; }
    virtual bool isFirstResponder() const { return false; }

    std::shared_ptr<NSUserActivity> userActivity() const { return userActivity_; }
    void setUserActivity(std::shared_ptr<NSUserActivity> activity) {
        userActivity_ = std::move(activity);
    }

private:
    std::shared_ptr<NSUserActivity> userActivity_;
};

} // namespace quorvex
