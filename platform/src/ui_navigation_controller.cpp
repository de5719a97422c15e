/*
 * Runs a stack of screens whose last entry is the one shown below the navigation bar. Push, pop
 * and whole-stack changes build a new list and hand it to replaceStack, which updates parent
 * links, appearance callbacks, bar items and the view hierarchy in a fixed order. The bar's items
 * are rebuilt from the stack after each change, so the two keep the same order. Until the
 * container view is loaded, stack changes touch no container subviews, and loadView catches up by
 * showing the current top.
 */
#include "platform/ui_navigation_controller.hpp"

#include "platform/dispatch_queue.hpp"
#include "platform/ui_window.hpp"

#include <algorithm>

namespace quorvex {

UINavigationController::UINavigationController()
    : navigationBar_(std::make_shared<UINavigationBar>()) {}

UINavigationController::UINavigationController(const NSCoder& coder)
    : UIViewController(coder), navigationBar_(std::make_shared<UINavigationBar>()) {}

UINavigationController::UINavigationController(const std::shared_ptr<UIViewController>& root)
    : UINavigationController() {
    if (root) {
        adoptChild(*this, *root);
        stack_.push_back(root);
        updateBarItems();
    }
}

UINavigationController::~UINavigationController() {
    // Screens can outlive this controller through references held elsewhere, so each is released
    // from its parent first.
    for (const auto& screen : stack_) {
        releaseChild(*screen);
    }
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::vector<std::shared_ptr<UIViewController>>
UINavigationController::childViewControllersInView() const {
    if (stack_.empty()) {
        return {};
    }
    return {stack_.back()};
}

void UINavigationController::loadView() {
    auto view = std::make_shared<UIView>();
    view->addSubview(navigationBar_);
    // The view must be set before showTopView runs, since that returns early while no view is
    // loaded.
    setView(view);
    showTopView();
}

void UINavigationController::updateBarItems() {
    std::vector<std::shared_ptr<UINavigationItem>> items;
    for (const auto& screen : stack_) {
        items.push_back(screen->navigationItem());
    }
    navigationBar_->setItems(std::move(items));
}

void UINavigationController::showTopView() {
    // Asking only for an already loaded view keeps a stack change from forcing the container to
    // load.
    const auto view = viewIfLoaded();
    if (!view) {
        return;
    }
    const auto top = topViewController();
    const auto topView = top ? top->view() : nullptr;
    // This is a copy, so removing subviews inside the loop doesn't disturb the iteration.
    const auto shown = view->subviews();
    for (const auto& subview : shown) {
        if (subview != navigationBar_ && subview != topView) {
            subview->removeFromSuperview();
        }
    }
    // A top view that is already in place is left alone, which avoids a needless removal and
    // insertion.
    if (topView && topView->superview() != view) {
        view->addSubview(topView);
    }
}

void UINavigationController::replaceStack(std::vector<std::shared_ptr<UIViewController>> screens,
                                          bool animated) {
    QUORVEX_REQUIRE_MAIN_THREAD();
    // The old top is taken before stack_ is overwritten; holding it by shared pointer also keeps a
    // popped screen alive for the callbacks below.
    const auto oldTop = topViewController();
    for (const auto& screen : stack_) {
        // Only screens missing from the new list lose their parent; those that stay are not
        // released in between.
        if (std::find(screens.begin(), screens.end(), screen) == screens.end()) {
            releaseChild(*screen);
        }
    }
    for (const auto& screen : screens) {
        adoptChild(*this, *screen);
    }
    stack_ = std::move(screens);
    lastAnimated_ = animated;
    const auto newTop = topViewController();
    const bool visible = isVisible();
    // Appearance callbacks are sent only when the top really changes and this controller is
    // visible, so swapping screens lower in the stack is silent.
    if (newTop != oldTop && visible) {
        // The new top loads before the old one hears it is leaving.
        if (newTop) {
            newTop->loadViewIfNeeded();
        }
        if (oldTop) {
            oldTop->beginAppearanceTransition(false, animated);
        }
        if (newTop) {
            newTop->beginAppearanceTransition(true, animated);
        }
    }
    updateBarItems();
    showTopView();
    if (newTop != oldTop && visible) {
        // The end of the transition is put off to a later main queue block, after the bar and
        // views are updated. Capturing both screens by shared pointer keeps them alive until then.
        DispatchQueue::main().asyncBlock([oldTop, newTop] {
            if (oldTop) {
                oldTop->endAppearanceTransition();
            }
            if (newTop) {
                newTop->endAppearanceTransition();
            }
        });
    }
}

void UINavigationController::setViewControllersAnimated(
    std::vector<std::shared_ptr<UIViewController>> screens, bool animated) {
    // Null entries are dropped first because replaceStack dereferences each screen.
    screens.erase(std::remove(screens.begin(), screens.end(), nullptr), screens.end());
    replaceStack(std::move(screens), animated);
}

void UINavigationController::pushViewControllerAnimated(
    const std::shared_ptr<UIViewController>& screen, bool animated) {
    // A screen is on one stack once, so pushing it again is refused.
    if (!screen || std::find(stack_.begin(), stack_.end(), screen) != stack_.end() ||
        screen->parentViewController()) {
        return;
    }
    auto screens = stack_;
    screens.push_back(screen);
    replaceStack(std::move(screens), animated);
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    // The root can't be popped: with one screen or none the stack stays as it is and null is
    // returned.
    if (stack_.size() < 2) {
        return nullptr;
    }
    auto popped = stack_.back();
    auto screens = stack_;
    screens.pop_back();
    replaceStack(std::move(screens), animated);
    return popped;
}

std::vector<std::shared_ptr<UIViewController>>
UINavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.size() < 2) {
        return {};
    }
    // The removed screens are copied out before the stack is replaced: from A, B, C the result is
    // B, C and A remains.
    std::vector<std::shared_ptr<UIViewController>> popped(stack_.begin() + 1, stack_.end());
    replaceStack({stack_.front()}, animated);
    return popped;
}

} // namespace quorvex
