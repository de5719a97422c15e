#pragma once

#include "look/interface_settings.hpp"
#include "platform/testing/toolkit_harness.hpp"
#include "screens/input/check_view_controller.hpp"
#include "screens/input/input_scenes.hpp"
#include "screens/results/check_results_view_controller.hpp"
#include "screens/results/result_scenes.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace quorvex::testing {

// A new screen of the interface file "Main", when it is a Screen.
template <class Screen>
std::shared_ptr<Screen> instantiate(const std::string& identifier) {
    return std::dynamic_pointer_cast<Screen>(
        UIStoryboard::storyboardWithNameBundle(kMainInterfaceName, nullptr)
            ->instantiateViewControllerWithIdentifier(identifier));
}

// A window whose navigation stack holds a plain screen with the Check screen pushed on top,
// both made as the application makes them, from the interface file "Main".
class CheckScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerInputScenes();
        registerResultScenes();
        navigation = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
        harness.show(navigation);
        check = instantiate<CheckViewController>("CheckViewController");
        ASSERT_TRUE(check);
        navigation->pushViewControllerAnimated(check, false);
        harness.settle();
        field = check->myTextField.lock();
        button = check->actionButton.lock();
        spinner = check->activityIndicator.lock();
        ASSERT_TRUE(field && button && spinner);
    }

    // Types the entry and taps the button.
    void enter(const std::string& text) {
        ASSERT_TRUE(harness.typeText(*field, text));
        ASSERT_TRUE(harness.tap(*button));
    }

    bool waitForResult() {
        return harness.runUntil(
            [&] { return harness.topmostAs<CheckResultsViewController>() != nullptr; });
    }
    bool waitForAlert() {
        return harness.runUntil([&] { return harness.presentedAlert() != nullptr; });
    }
    // Idle again: button and field enabled, spinner stopped, idle timer enabled.
    bool isIdle() const {
        return button->isEnabled() && field->isEnabled() && !spinner->isAnimating() &&
               !harness.idleTimerDisabled();
    }
    bool isBusy() const {
        return !button->isEnabled() && !field->isEnabled() && spinner->isAnimating() &&
               harness.idleTimerDisabled();
    }
    bool keyboardIsUp() const { return harness.firstResponder() == field; }

    ToolkitHarness harness;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<CheckViewController> check;
    std::shared_ptr<UITextField> field;
    std::shared_ptr<UIButton> button;
    std::shared_ptr<UIActivityIndicatorView> spinner;
};

} // namespace quorvex::testing
