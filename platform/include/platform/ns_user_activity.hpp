#pragma once

#include "platform/ns_object.hpp"

#include <memory>
#include <optional>
#include <string>

namespace quorvex {

// Something the user is doing that the system may offer again (a suggestion, a voice
// shortcut). becomeCurrent makes it the process's current activity, offered to the system
// through the user-activity service.
class NSUserActivity : public NSObject {
public:
    explicit NSUserActivity(std::string activityType); // initWithActivityType:

    const std::string& activityType() const { return activityType_; }
    std::optional<std::string> title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    bool isEligibleForSearch() const { return eligibleForSearch_; }
    void setEligibleForSearch(bool eligible) { eligibleForSearch_ = eligible; }
    bool isEligibleForPrediction() const { return eligibleForPrediction_; }
    void setEligibleForPrediction(bool eligible) { eligibleForPrediction_ = eligible; }
    std::optional<std::string> persistentIdentifier() const { return persistentIdentifier_; }
    void setPersistentIdentifier(std::optional<std::string> identifier) {
        persistentIdentifier_ = std::move(identifier);
    }
    std::optional<std::string> suggestedInvocationPhrase() const { return invocationPhrase_; }
    void setSuggestedInvocationPhrase(std::optional<std::string> phrase) {
        invocationPhrase_ = std::move(phrase);
    }

    void becomeCurrent();

private:
    std::string activityType_;
    std::optional<std::string> title_;
    bool eligibleForSearch_ = false;
    bool eligibleForPrediction_ = false;
    std::optional<std::string> persistentIdentifier_;
    std::optional<std::string> invocationPhrase_;
};

} // namespace quorvex
