#pragma once

#include "look/interface_settings.hpp"
#include "platform/ui_storyboard.hpp"

#include <memory>
#include <string>

namespace quorvex {

// A new screen of the interface file "Main", when it is a Screen.
template <class Screen>
std::shared_ptr<Screen> instantiateFromMainInterface(const std::string& identifier) {
    const auto storyboard = UIStoryboard::storyboardWithNameBundle(kMainInterfaceName, nullptr);
    return storyboard ? std::dynamic_pointer_cast<Screen>(
                            storyboard->instantiateViewControllerWithIdentifier(identifier))
                      : nullptr;
}

} // namespace quorvex
