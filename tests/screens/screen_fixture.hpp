#pragma once

#include "look/interface_settings.hpp"
#include "platform/testing/toolkit_harness.hpp"
#include "screens/input/check_view_controller.hpp"
#include "screens/input/input_scenes.hpp"
#include "screens/results/check_results_view_controller.hpp"
#include "screens/results/numbered_table_view_cell.hpp"
#include "screens/results/result_scenes.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quorvex::testing {

inline const std::string kNotNumericMessage =
    "No decimals (such as 0.3)\n\nNo negatives (such as -2)\n\nHighest number allowed: "
    "18446744073709551615";

// The rows a table shows, each as its number label, a space and its text ("4. 5").
inline std::vector<std::string> visibleRows(UITableView& table) {
    std::vector<std::string> rows;
    for (const NSIndexPath& path : table.indexPathsForVisibleRows()) {
        const auto cell =
            std::dynamic_pointer_cast<NumberedTableViewCell>(table.cellForRowAtIndexPath(path));
        if (!cell) {
            rows.emplace_back("?");
            continue;
        }
        rows.push_back(cell->indexLabel.lock()->text().value_or("") + " " +
                       cell->numberLabel.lock()->text().value_or(""));
    }
    return rows;
}

// A new screen of the interface file "Main", when it is a Screen.
template <class Screen>
std::shared_ptr<Screen> instantiate(const std::string& identifier) {
    return std::dynamic_pointer_cast<Screen>(
        UIStoryboard::storyboardWithNameBundle(kMainInterfaceName, nullptr)
            ->instantiateViewControllerWithIdentifier(identifier));
}

// A window whose navigation stack holds a plain screen with an input screen pushed on top,
// both made as the application makes them, from the interface file "Main".
template <class Screen>
class InputScreenTest : public ::testing::Test {
protected:
    // Pushes the screen stored under `identifier` and lets it appear.
    void push(const std::string& identifier) {
        registerInputScenes();
        registerResultScenes();
        navigation = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
        harness.show(navigation);
        screen = instantiate<Screen>(identifier);
        ASSERT_TRUE(screen);
        navigation->pushViewControllerAnimated(screen, false);
        harness.settle();
        button = screen->actionButton.lock();
        spinner = screen->activityIndicator.lock();
        ASSERT_TRUE(button && spinner);
    }

    template <class Result>
    std::shared_ptr<Result> waitForResult() {
        harness.runUntil([&] { return harness.topmostAs<Result>() != nullptr; });
        return harness.topmostAs<Result>();
    }
    std::shared_ptr<UIAlertController> waitForAlert() {
        harness.runUntil([&] { return harness.presentedAlert() != nullptr; });
        return harness.presentedAlert();
    }
    // Idle again: button enabled, spinner stopped, idle timer enabled.
    bool isIdle() const {
        return button->isEnabled() && !spinner->isAnimating() && !harness.idleTimerDisabled();
    }
    bool isBusy() const {
        return !button->isEnabled() && spinner->isAnimating() && harness.idleTimerDisabled();
    }
    // Goes back while the held work is pending, then lets it finish: nothing is shown and the
    // screen ends idle.
    void leaveWhileTheWorkIsHeld() {
        ASSERT_TRUE(harness.settle());
        ASSERT_TRUE(isBusy());
        ASSERT_TRUE(harness.goBack());
        ASSERT_TRUE(harness.settle());
        harness.releaseSerialWork();
        ASSERT_TRUE(harness.finishSerialWork());
        EXPECT_FALSE(navigation->presentedViewController());
        EXPECT_EQ(navigation->viewControllers().size(), 1U);
        EXPECT_TRUE(isIdle());
    }
    // Done on the presented result screen, until the keyboard has had its chance to return.
    void closeResult(const std::shared_ptr<ResultsViewController>& result) {
        ASSERT_TRUE(result);
        ASSERT_TRUE(harness.tap(*result->myToolbar.lock()->items().back()));
        ASSERT_TRUE(harness.runUntil([&] {
            return !navigation->presentedViewController() && !RunLoop::main().hasPendingBlocks();
        }));
    }

    ToolkitHarness harness;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<Screen> screen;
    std::shared_ptr<UIButton> button;
    std::shared_ptr<UIActivityIndicatorView> spinner;
};

// An input screen with one number field.
template <class Screen>
class SingleEntryScreenTest : public InputScreenTest<Screen> {
protected:
    void push(const std::string& identifier) {
        InputScreenTest<Screen>::push(identifier);
        field = this->screen->myTextField.lock();
        ASSERT_TRUE(field);
    }

    // Types the entry and taps the button.
    void enter(const std::string& text) {
        ASSERT_TRUE(this->harness.typeText(*field, text));
        ASSERT_TRUE(this->harness.tap(*this->button));
    }
    bool keyboardIsUp() const { return this->harness.firstResponder() == field; }
    // The entry ended in this alert; the screen is idle again with the text as typed.
    void expectEntryAlert(const std::string& entry, const std::string& title,
                          const std::string& message) {
        const auto alert = this->waitForAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), title);
        EXPECT_EQ(alert->message(), message);
        ASSERT_TRUE(this->harness.settle());
        EXPECT_FALSE(this->harness.template topmostAs<ResultsViewController>());
        EXPECT_TRUE(this->isIdle() && field->isEnabled());
        EXPECT_EQ(field->text(), entry);
    }

    std::shared_ptr<UITextField> field;
};

// A result screen of the interface file, ready to be presented over a plain screen.
template <class Result>
class PresentedResultTest : public ::testing::Test {
protected:
    void instantiateResult(const std::string& identifier) {
        registerResultScenes();
        host = std::make_shared<UIViewController>();
        harness.show(host);
        result = instantiate<Result>(identifier);
        ASSERT_TRUE(result);
    }
    void present() {
        host->presentViewControllerAnimatedCompletion(result, true, nullptr);
        ASSERT_TRUE(harness.settle());
    }

    ToolkitHarness harness;
    std::shared_ptr<UIViewController> host;
    std::shared_ptr<Result> result;
};

// The Check screen.
class CheckScreenTest : public SingleEntryScreenTest<CheckViewController> {
protected:
    void SetUp() override { push("CheckViewController"); }

    bool waitForResult() {
        return InputScreenTest::waitForResult<CheckResultsViewController>() != nullptr;
    }
    bool waitForAlert() { return InputScreenTest::waitForAlert() != nullptr; }
    bool isIdle() const { return InputScreenTest::isIdle() && field->isEnabled(); }
    bool isBusy() const { return InputScreenTest::isBusy() && !field->isEnabled(); }

    // The screen under its own name.
    std::shared_ptr<CheckViewController>& check = screen;
};

} // namespace quorvex::testing
