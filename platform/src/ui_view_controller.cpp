/*
 * Runs a screen's life: its view is built on first use, it can present and be dismissed, and it
 * hears of its appearance in matching will and did callbacks. Presentations are recorded on the
 * outermost parent, so a child screen acts for the whole container it sits in. Presenting and
 * dismissing change the links and send the will callbacks at once; the did callbacks and the
 * completion follow in a block on the main queue. The appearance state kept between the two halves
 * decides which callbacks are due.
 */
#include "platform/ui_view_controller.hpp"

#include "platform/dispatch_queue.hpp"
#include "platform/ui_navigation_controller.hpp"
#include "platform/ui_window.hpp"

namespace quorvex {

namespace {

// Uses viewIfLoaded so that looking for the window does not load the view.
std::shared_ptr<UIWindow> windowOf(const UIViewController& screen) {
    const auto view = screen.viewIfLoaded();
    return view ? view->window() : nullptr;
}

} // namespace

UIViewController::UIViewController() : navigationItem_(std::make_shared<UINavigationItem>()) {}

UIViewController::UIViewController(std::optional<std::string> /*nibName*/,
                                   const NSBundle* /*bundle*/)
    : UIViewController() {}

UIViewController::UIViewController(const NSCoder& /*coder*/) : UIViewController() {}

UIViewController::~UIViewController() {
    // The back pointers are raw and would dangle. They are cleared only if they still point here,
    // since the view may have been given to another controller since.
    if (view_ && view_->viewController_ == this) {
        view_->viewController_ = nullptr;
    }
    if (presented_ && presented_->presenting_ == this) {
        presented_->presenting_ = nullptr;
    }
}

std::shared_ptr<UIView> UIViewController::view() {
    if (!view_) {
        loadView();
        // Covers a loader that answers null or a loadView that sets nothing, so callers get a view
        // in every case.
        if (!view_) {
            setView(std::make_shared<UIView>());
        }
        awakeFromNibRecursively(*view_);
        // Runs last, with the view stored and woken, so viewDidLoad can call view() without
        // starting another load.
        viewDidLoad();
    }
    return view_;
}

void UIViewController::loadView() {
    if (viewLoader_) {
        // The copy stays valid if the loader replaces viewLoader_ while it runs.
        const auto loader = viewLoader_;
        setView(loader(*this));
    } else {
        setView(std::make_shared<UIView>());
    }
}

void UIViewController::setView(std::shared_ptr<UIView> view) {
    if (view_ && view_->viewController_ == this) {
        view_->viewController_ = nullptr;
    }
    // Storing null unloads the view: the next view() call loads again and repeats viewDidLoad.
    view_ = std::move(view);
    if (view_) {
        view_->viewController_ = this;
    }
}

void UIViewController::setTitle(std::optional<std::string> title) {
    title_ = title;
    navigationItem_->setTitle(std::move(title));
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller does not answer itself.
    for (UIViewController* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        if (auto* navigation = dynamic_cast<UINavigationController*>(ancestor)) {
            return navigation->sharedAs<UINavigationController>();
        }
    }
    return nullptr;
}

std::shared_ptr<UIViewController> UIViewController::parentViewController() const {
    return parent_ ? parent_->sharedAs<UIViewController>() : nullptr;
}

// The outermost parent holds the presentation links. For a screen in a navigation controller that
// has no parent, that is the navigation controller.
UIViewController& UIViewController::presentationContext() {
    UIViewController* context = this;
    while (context->parent_) {
        context = context->parent_;
    }
    return *context;
}

const UIViewController& UIViewController::presentationContext() const {
    return const_cast<UIViewController*>(this)->presentationContext();
}

std::shared_ptr<UIViewController> UIViewController::presentedViewController() const {
    return presentationContext().presented_;
}

std::shared_ptr<UIViewController> UIViewController::presentingViewController() const {
    auto* presenting = presentationContext().presenting_;
    return presenting ? presenting->sharedAs<UIViewController>() : nullptr;
}

void UIViewController::presentViewControllerAnimatedCompletion(
    const std::shared_ptr<UIViewController>& screen, bool animated,
    std::function<void()> completion) {
    QUORVEX_REQUIRE_MAIN_THREAD();
    UIViewController& host = presentationContext();
    // Refused: a screen presents one screen at a time, and a screen is presented from one
    // place at a time.
    if (!screen || host.presented_ || screen->presenting_ || screen->parent_ ||
        screen.get() == &host) {
        // A build with checks stops here with the message; other builds return quietly, and the
        // completion is not called.
        QUORVEX_PROGRAMMER_CHECK(false, "presentation refused");
        return;
    }
    const auto window = windowOf(host);
    // Linked before any callback runs, so viewWillDisappear of the host already sees the presented
    // screen, and a second presentation from there is refused.
    host.presented_ = screen;
    screen->presenting_ = &host;
    screen->presentedAnimated_ = animated;
    if (window) {
        // The keyboard goes down while something is presented.
        if (const auto responder = window->firstResponder()) {
            responder->resignFirstResponder();
        }
    }
    // Only a full screen presentation hides the host. With other styles the host stays visible and
    // gets no appearance callbacks.
    const bool covers = screen->presentationStyle_ == UIModalPresentationFullScreen;
    if (covers) {
        host.beginAppearanceTransition(false, animated);
    }
    // May load the view, so viewDidLoad comes after the host's viewWillDisappear and before the
    // screen's viewWillAppear. Without a window the screen is still presented and told so, but its
    // view is not placed anywhere.
    const auto view = screen->view();
    if (window) {
        window->addSubview(view);
    }
    screen->beginAppearanceTransition(true, animated);
    finishPresentation(covers ? host.sharedAs<UIViewController>() : nullptr, screen,
                       std::move(completion));
}

void UIViewController::finishPresentation(const std::shared_ptr<UIViewController>& coveredHost,
                                          const std::shared_ptr<UIViewController>& screen,
                                          std::function<void()> completion) {
    // The block owns both controllers, so they live until it has run. The covered host finishes
    // disappearing before the screen finishes appearing, and the completion comes last.
    DispatchQueue::main().asyncBlock([coveredHost, screen, completion = std::move(completion)] {
        if (coveredHost) {
            coveredHost->endAppearanceTransition();
        }
        screen->endAppearanceTransition();
        if (completion) {
            completion();
        }
    });
}

void UIViewController::dismissViewControllerAnimatedCompletion(bool animated,
                                                               std::function<void()> completion) {
    QUORVEX_REQUIRE_MAIN_THREAD();
    UIViewController& context = presentationContext();
    // A screen that presents something dismisses that; otherwise it dismisses itself through its
    // presenter. If A presents B and B presents C, a call on A removes B and C, while a call on B
    // or on C removes only C.
    UIViewController* host = context.presented_ ? &context : context.presenting_;
    if (!host) {
        // With nothing to dismiss the completion runs at once, not in a later block.
        if (completion) {
            completion();
        }
        return;
    }
    // The dismissed screen and everything it presents, top first.
    std::vector<std::shared_ptr<UIViewController>> chain;
    for (auto screen = host->presented_; screen;
         screen = screen->presentationContext().presented_) {
        // Inserting at the front puts the top screen first: for A presenting B presenting C,
        // dismissed from A, the chain is C, B. It also keeps the screens alive while the links
        // between them are cut.
        chain.insert(chain.begin(), screen);
    }
    // The last in the chain lies directly on the host, so its style alone decides whether the host
    // was hidden and must reappear.
    const bool uncovers = chain.back()->presentationStyle_ == UIModalPresentationFullScreen;
    for (const auto& screen : chain) {
        screen->dismissedAnimated_ = animated;
        screen->beginAppearanceTransition(false, animated);
        UIViewController& screenContext = screen->presentationContext();
        screenContext.presented_.reset();
        screen->presenting_ = nullptr;
        // Only a view placed directly in a window is taken down; one that sits in another view
        // stays there.
        if (const auto view = screen->viewIfLoaded();
            view && std::dynamic_pointer_cast<UIWindow>(view->superview())) {
            view->removeFromSuperview();
        }
    }
    // Cut after the loop, so a new presentation on the host is refused while the chain is being
    // told to disappear, and allowed by the time the host's viewWillAppear runs.
    host->presented_.reset();
    const auto hostShared = host->sharedAs<UIViewController>();
    if (uncovers) {
        host->beginAppearanceTransition(true, animated);
    }
    DispatchQueue::main().asyncBlock(
        [chain, hostShared, uncovers, completion = std::move(completion)] {
            for (const auto& screen : chain) {
                screen->endAppearanceTransition();
            }
            if (uncovers) {
                hostShared->endAppearanceTransition();
            }
            if (completion) {
                completion();
            }
        });
}

void UIViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    if (isAppearing) {
        // A repeated request is dropped before it reaches the children, so viewWillAppear is not
        // sent twice for one appearance.
        if (isVisible()) {
            return;
        }
        loadViewIfNeeded();
        appearance_ = UIAppearanceState::appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (!isVisible()) {
            return;
        }
        appearance_ = UIAppearanceState::disappearing;
        // Remembered because endAppearanceTransition takes no argument and must pass the same
        // value on.
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    for (const auto& child : childViewControllersInView()) {
        child->beginAppearanceTransition(isAppearing, animated);
    }
    if (const auto window = windowOf(*this)) {
        window->setNeedsLayoutPass();
    }
}

void UIViewController::endAppearanceTransition() {
    if (appearance_ == UIAppearanceState::appearing) {
        // Set before the callback, so a transition begun inside viewDidAppear is not overwritten
        // when it returns.
        appearance_ = UIAppearanceState::appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == UIAppearanceState::disappearing) {
        appearance_ = UIAppearanceState::disappeared;
        viewDidDisappear(appearanceAnimated_);
    }
    // Children are asked even if this screen had nothing to finish; each goes by its own state, so
    // one without an open transition gets no callback.
    for (const auto& child : childViewControllersInView()) {
        child->endAppearanceTransition();
    }
}

} // namespace quorvex
