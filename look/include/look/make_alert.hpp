#pragma once

#include "engine/number.hpp"
#include "entry/alert_reason.hpp"
#include "platform/ui_alert_controller.hpp"

#include <memory>

namespace quorvex {

// The notification that asks the input screen underneath to raise its keyboard again.
inline constexpr const char* kTryShowingKeyboard = "tryShowingKeyboard";

// The alert for a reason, not yet presented: its title and message, and one "OK" button whose
// handler posts "tryShowingKeyboard" on the default centre once it is chosen.
std::shared_ptr<UIAlertController> makeAlert(AlertReason reason, Number value);

} // namespace quorvex
