#pragma once

#include "platform/ui_menu.hpp"
#include "platform/ui_view.hpp"
#include "platform/ui_view_controller.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// The application's one window. Its subviews are its layers, bottom to top: the root view
// controller's view, then the view of each presented screen. It keeps the first responder
// (the keyboard), the open menu, and runs layout passes as main-queue blocks.
class UIWindow : public UIView {
public:
    UIWindow();
    explicit UIWindow(CGRect frame);
    ~UIWindow() override;

    std::shared_ptr<UIViewController> rootViewController() const { return root_; }
    void setRootViewController(const std::shared_ptr<UIViewController>& root);
    // Shows the window: its root appears. The window becomes the application's key window.
    void makeKeyAndVisible();
    bool isKeyWindow() const { return key_; }

    // The root, then each presented screen in chain order.
    std::vector<std::shared_ptr<UIViewController>> presentationLayers() const;
    // The screen on top: the last presented one, else the root (the top of a navigation
    // controller is inside it).
    std::shared_ptr<UIViewController> topmostViewController() const;

    std::shared_ptr<UIResponder> firstResponder() const { return firstResponder_.lock(); }

    // The menu open over the window: from a button shown as primary action, a bar button
    // item, or a table row's edit menu. One at a time; opening another replaces it.
    struct MenuPresentation {
        std::shared_ptr<UIMenu> menu;
        std::weak_ptr<NSObject> source;
    };
    void presentMenu(std::shared_ptr<UIMenu> menu, const std::shared_ptr<NSObject>& source);
    const std::optional<MenuPresentation>& presentedMenu() const { return menu_; }
    void dismissMenu() { menu_.reset(); }
    // Closes the menu, then runs the action's handler. Answers false when the action is not
    // in the open menu.
    bool chooseMenuAction(const std::shared_ptr<UIAction>& action);

    // The light or dark look the window is drawn in.
    UIUserInterfaceStyle userInterfaceStyle() const { return style_; }
    void setUserInterfaceStyle(UIUserInterfaceStyle style) { style_ = style; }

    // A layout pass is pending on the main queue.
    bool needsLayout() const { return layoutPending_; }
    void setNeedsLayoutPass();

private:
    friend class UIView;
    bool setFirstResponder(const std::shared_ptr<UIResponder>& responder);
    void clearFirstResponder(const UIResponder& responder);

    std::shared_ptr<UIViewController> root_;
    std::weak_ptr<UIResponder> firstResponder_;
    std::optional<MenuPresentation> menu_;
    UIUserInterfaceStyle style_ = UIUserInterfaceStyleLight;
    bool key_ = false;
    bool layoutPending_ = false;
};

} // namespace quorvex
