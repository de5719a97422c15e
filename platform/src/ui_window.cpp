/*
 * Holds a window's root screen, open menu, first responder and layout scheduling. A root gets
 * appearance callbacks only once the window is key: makeKeyAndVisible() starts them for a root
 * already set, and setRootViewController() for later changes. Their second halves and the layout
 * passes run as main-queue blocks.
 */
#include "platform/ui_window.hpp"

#include "platform/dispatch_queue.hpp"
#include "platform/ui_application.hpp"

#include <algorithm>

namespace quorvex {

UIWindow::UIWindow() = default;

UIWindow::UIWindow(CGRect frame) : UIView(frame) {}

UIWindow::~UIWindow() = default;

void UIWindow::setRootViewController(const std::shared_ptr<UIViewController>& root) {
    if (root == root_) {
        return;
    }
    // Keeps the old root alive after root_ is overwritten, until its did callback has run in the
    // queued block.
    const auto old = root_;
    if (old && key_) {
        old->beginAppearanceTransition(false, false);
    }
    if (old) {
        if (const auto view = old->viewIfLoaded(); view && view->superview().get() == this) {
            view->removeFromSuperview();
        }
    }
    root_ = root;
    if (root_) {
        // Index 0 puts the root's view beneath views already in the window, such as those of
        // presented screens.
        insertSubviewAtIndex(root_->view(), 0);
        if (key_) {
            root_->beginAppearanceTransition(true, false);
        }
    }
    if (key_) {
        DispatchQueue::main().asyncBlock([old, root] {
            if (old) {
                old->endAppearanceTransition();
            }
            if (root) {
                root->endAppearanceTransition();
            }
        });
    }
    setNeedsLayoutPass();
}

void UIWindow::makeKeyAndVisible() {
    // Updated even when this window was made key before, since another window may have taken the
    // place meanwhile; the early return below only prevents a second appearance.
    UIApplication::sharedApplication().keyWindow_ = sharedAs<UIWindow>();
    if (key_) {
        return;
    }
    key_ = true;
    if (const auto root = root_) {
        root->beginAppearanceTransition(true, false);
        DispatchQueue::main().asyncBlock([root] { root->endAppearanceTransition(); });
    }
    setNeedsLayoutPass();
}

// Lists the root first and then each screen presented on the one before, so the last entry is on
// top. Empty without a root.
std::vector<std::shared_ptr<UIViewController>> UIWindow::presentationLayers() const {
    std::vector<std::shared_ptr<UIViewController>> layers;
    for (auto screen = root_; screen; screen = screen->presentedViewController()) {
        layers.push_back(screen);
    }
    return layers;
}

std::shared_ptr<UIViewController> UIWindow::topmostViewController() const {
    const auto layers = presentationLayers();
    return layers.empty() ? nullptr : layers.back();
}

// Replaces an open menu. The menu must not be null, because chooseMenuAction() reads its actions
// directly.
void UIWindow::presentMenu(std::shared_ptr<UIMenu> menu, const std::shared_ptr<NSObject>& source) {
    menu_ = MenuPresentation{std::move(menu), source};
}

// Accepts only an action belonging to the open menu; otherwise it answers false and the menu stays
// open.
bool UIWindow::chooseMenuAction(const std::shared_ptr<UIAction>& action) {
    if (!menu_ || !action) {
        return false;
    }
    const auto actions = menu_->menu->allActions();
    if (std::find(actions.begin(), actions.end(), action) == actions.end()) {
        return false;
    }
    // Closed before the action runs, so a menu that the action itself opens is not wiped
    // afterwards.
    menu_.reset();
    action->perform();
    return true;
}

// Merges requests: three calls before the block runs give one layout pass. The weak pointer lets
// the window be destroyed while a pass is waiting, and a window not yet held by a shared pointer
// is skipped.
void UIWindow::setNeedsLayoutPass() {
    const std::weak_ptr<UIWindow> weakWindow = sharedAs<UIWindow>();
    if (layoutPending_ || weakWindow.expired()) {
        return;
    }
    layoutPending_ = true;
    DispatchQueue::main().asyncBlock([weakWindow] {
        // Changes made during the pass ask for the next one.
        if (const auto window = weakWindow.lock()) {
            window->layoutPending_ = false;
            window->layoutIfNeeded();
        }
    });
}

// The current responder must agree to resign first; if it refuses, it keeps its place and the
// answer is false. Null asks it to resign and leaves none.
bool UIWindow::setFirstResponder(const std::shared_ptr<UIResponder>& responder) {
    const auto current = firstResponder_.lock();
    if (current == responder) {
        return true;
    }
    if (current && !current->resignFirstResponder()) {
        return false;
    }
    firstResponder_ = responder;
    return true;
}

// Clears only if the given responder is still the current one, so a late call from a former
// responder cannot remove its successor.
void UIWindow::clearFirstResponder(const UIResponder& responder) {
    if (firstResponder_.lock().get() == &responder) {
        firstResponder_.reset();
    }
}

} // namespace quorvex
