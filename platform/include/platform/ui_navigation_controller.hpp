#pragma once

#include "platform/ui_navigation_bar.hpp"
#include "platform/ui_view_controller.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace quorvex {

// One stack of screens under a navigation bar; only the top one is in view. The bar shows
// the top screen's navigation item and a back button when the stack holds more than one.
class UINavigationController : public UIViewController {
public:
    UINavigationController();
    explicit UINavigationController(const NSCoder& coder);
    explicit UINavigationController(
        const std::shared_ptr<UIViewController>& root); // initWithRootViewController:
    ~UINavigationController() override;

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
    void setViewControllersAnimated(std::vector<std::shared_ptr<UIViewController>> screens,
                                    bool animated);
    std::shared_ptr<UIViewController> topViewController() const;

    void pushViewControllerAnimated(const std::shared_ptr<UIViewController>& screen, bool animated);
    // The popped screen; empty (and nothing happens) when only the root is left.
    std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);
    // Whether the last change of the stack was animated.
    std::optional<bool> lastTransitionAnimated() const { return lastAnimated_; }

    std::shared_ptr<UINavigationBar> navigationBar() const { return navigationBar_; }

    void loadView() override;

protected:
    std::vector<std::shared_ptr<UIViewController>> childViewControllersInView() const override;

private:
    void replaceStack(std::vector<std::shared_ptr<UIViewController>> screens, bool animated);
    void showTopView();
    void updateBarItems();

    std::vector<std::shared_ptr<UIViewController>> stack_;
    std::shared_ptr<UINavigationBar> navigationBar_;
    std::optional<bool> lastAnimated_;
};

} // namespace quorvex
