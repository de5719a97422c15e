#pragma once

#include "platform/ui_navigation_bar.hpp"
#include "platform/ui_responder.hpp"
#include "platform/ui_view.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

class NSBundle;
class UINavigationController;
class UIStoryboard;

enum UIModalPresentationStyle {
    // A sheet: the presenting screen stays in view and gets no appearance calls.
    UIModalPresentationAutomatic = -2,
    // Covers the presenting screen, which disappears and later reappears.
    UIModalPresentationFullScreen = 0,
};

// Where a screen is in its appearance cycle.
enum class UIAppearanceState { disappeared, appearing, appeared, disappearing };

// A screen. Its view is made on first use (loadView), then viewDidLoad runs once. While the
// screen comes and goes it gets viewWillAppear:, viewDidAppear:, viewWillDisappear: and
// viewDidDisappear:, and viewDidLayoutSubviews after every layout pass of its view.
//
// Transitions (push, pop, present, dismiss) change the stack and the presented chain at once
// and call the will-methods at once; a layout pass follows on the main queue, then the
// did-methods and the completion run in one later main-queue block ("after the screen is
// gone"). A dismissal with nothing to dismiss runs its completion at once.
//
// Presenting from a screen inside a navigation controller presents from the navigation
// controller (the screen's presentation context); asking such a screen for
// presentedViewController or to dismiss goes to that controller too.
class UIViewController : public UIResponder {
public:
    UIViewController(); // init
    UIViewController(std::optional<std::string> nibName,
                     const NSBundle* bundle);        // initWithNibName:bundle:
    explicit UIViewController(const NSCoder& coder); // initWithCoder:
    ~UIViewController() override;

    // The view, loaded on first use (then viewDidLoad).
    std::shared_ptr<UIView> view();
    std::shared_ptr<UIView> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded() { (void)view(); }
    // Makes the view: the interface file's scene when there is one, else a plain view.
    virtual void loadView();
    void setView(std::shared_ptr<UIView> view);
    // How the interface file builds this screen's view, outlets and actions.
    using ViewLoader = std::function<std::shared_ptr<UIView>(UIViewController&)>;
    void setViewLoader(ViewLoader loader) { viewLoader_ = std::move(loader); }

    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}

    // The title; setting it also sets the navigation item's title.
    std::optional<std::string> title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    std::shared_ptr<UINavigationItem> navigationItem() const { return navigationItem_; }
    std::shared_ptr<UINavigationController> navigationController() const;
    std::shared_ptr<UIViewController> parentViewController() const;
    // The interface file this screen was made from, if any.
    std::shared_ptr<UIStoryboard> storyboard() const { return storyboard_; }

    // Modal presentation.
    void presentViewControllerAnimatedCompletion(const std::shared_ptr<UIViewController>& screen,
                                                 bool animated, std::function<void()> completion);
    // Dismisses what this screen (or its context) presents; asked of a presented screen that
    // presents nothing, dismisses that screen itself.
    void dismissViewControllerAnimatedCompletion(bool animated, std::function<void()> completion);
    std::shared_ptr<UIViewController> presentedViewController() const;
    std::shared_ptr<UIViewController> presentingViewController() const;
    UIModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(UIModalPresentationStyle style) { presentationStyle_ = style; }
    // Whether the presentation that showed this screen was animated.
    bool wasPresentedAnimated() const { return presentedAnimated_; }
    // Whether the dismissal that took this screen away was animated.
    bool wasDismissedAnimated() const { return dismissedAnimated_; }

    UIAppearanceState appearanceState() const { return appearance_; }
    bool isVisible() const {
        return appearance_ == UIAppearanceState::appearing ||
               appearance_ == UIAppearanceState::appeared;
    }

    // Appearance calls for containers and the toolkit: begin calls the will-method,
    // end the did-method; repeated or mismatched calls are ignored. Children in view follow.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();

protected:
    // The children whose views are in this screen's view (the top of a navigation stack).
    virtual std::vector<std::shared_ptr<UIViewController>> childViewControllersInView() const {
        return {};
    }
    static void adoptChild(UIViewController& parent, UIViewController& child) {
        child.parent_ = &parent;
    }
    static void releaseChild(UIViewController& child) { child.parent_ = nullptr; }

private:
    friend class UIStoryboard;
    friend class UIWindow;

    UIViewController& presentationContext();
    const UIViewController& presentationContext() const;
    static void finishPresentation(const std::shared_ptr<UIViewController>& coveredHost,
                                   const std::shared_ptr<UIViewController>& screen,
                                   std::function<void()> completion);

    std::shared_ptr<UIView> view_;
    ViewLoader viewLoader_;
    std::optional<std::string> title_;
    std::shared_ptr<UINavigationItem> navigationItem_;
    std::shared_ptr<UIStoryboard> storyboard_;
    UIViewController* parent_ = nullptr;
    std::shared_ptr<UIViewController> presented_;
    UIViewController* presenting_ = nullptr;
    UIModalPresentationStyle presentationStyle_ = UIModalPresentationAutomatic;
    bool presentedAnimated_ = false;
    bool dismissedAnimated_ = false;
    bool appearanceAnimated_ = false;
    UIAppearanceState appearance_ = UIAppearanceState::disappeared;
};

} // namespace quorvex
