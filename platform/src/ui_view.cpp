/*
 * Keeps the view tree and what depends on a view's place in it. A parent owns its children through
 * shared pointers while a child points back with a raw one, so insertion, removal and destruction
 * must update both sides together. Changes to the tree ask the window at its top for a layout
 * pass, and layoutTree then walks down from a view, calling the hooks of any view controller on
 * the way. The window, the owning controller and an inherited tint are found by climbing the
 * superviews. First responder status is kept by the window, so a view outside one cannot hold it.
 */
#include "platform/ui_view.hpp"

#include "platform/layout_constraint.hpp"
#include "platform/programmer_checks.hpp"
#include "platform/ui_appearance.hpp"
#include "platform/ui_view_controller.hpp"
#include "platform/ui_window.hpp"

#include <algorithm>
#include <atomic>
#include <typeinfo>

namespace quorvex {

namespace {

std::atomic<bool>& animationsEnabled() {
    static std::atomic<bool> enabled{true};
    return enabled;
}

std::weak_ptr<UIView> weakView(UIView& view) {
    return view.sharedAs<UIView>();
}

// Whether an instance of `container` (a view class, or the class of a view controller whose
// view it is) is among the view's ancestors.
bool isContainedIn(const UIView& view, std::type_index container) {
    // The climb starts at the superview, so a view is not contained in itself. Types are compared
    // exactly: an instance of a subclass of the container does not match.
    for (auto ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
        // typeid evaluates a polymorphic operand, so it gets plain references, not calls.
        const UIView& node = *ancestor;
        if (std::type_index(typeid(node)) == container) {
            return true;
        }
        const auto owner = node.viewController();
        if (const UIViewController* screen = owner.get();
            screen != nullptr && std::type_index(typeid(*screen)) == container) {
            return true;
        }
    }
    return false;
}

std::optional<UIColor> containedProxyTint(const UIView& view) {
    // The first matching proxy wins, in the order of allProxies, even if a later one names more
    // containers. All containers must be among the ancestors, but their nesting is not checked:
    // {A, B} matches A inside B as well as B inside A.
    for (const auto* proxy : UIAppearance::allProxies()) {
        if (proxy->containers().empty() || !proxy->tintColor() ||
            proxy->viewClass() != std::type_index(typeid(UIView))) {
            continue;
        }
        const bool inAll =
            std::all_of(proxy->containers().begin(), proxy->containers().end(),
                        [&](std::type_index container) { return isContainedIn(view, container); });
        if (inAll) {
            return proxy->tintColor();
        }
    }
    return std::nullopt;
}

void layoutTree(UIView& view) {
    // A hidden view cuts off its whole subtree, controller hooks included.
    if (view.isHidden()) {
        return;
    }
    // The shared pointer keeps the controller alive across both hooks, even if layoutSubviews lets
    // go of it.
    const auto owner = view.viewController();
    if (owner) {
        owner->viewWillLayoutSubviews();
    }
    view.layoutSubviews();
    if (owner) {
        owner->viewDidLayoutSubviews();
    }
    // A copy: layout callbacks may change the hierarchy.
    const auto children = view.subviews();
    for (const auto& child : children) {
        layoutTree(*child);
    }
}

} // namespace

UIView::UIView() = default;

UIView::UIView(CGRect frame) : frame_(frame) {}

// Nothing is read from the coder here; the flag makes awakeFromNibRecursively call awakeFromNib on
// this view.
UIView::UIView(const NSCoder& /*coder*/) : fromNib_(true) {}

UIView::~UIView() {
    // A child held elsewhere outlives its parent, and its raw back pointer would dangle if it were
    // not cleared.
    for (const auto& child : subviews_) {
        child->superview_ = nullptr;
    }
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) {
    insertSubviewAtIndex(view, subviews_.size());
}

void UIView::insertSubviewAtIndex(const std::shared_ptr<UIView>& view, std::size_t index) {
    QUORVEX_REQUIRE_MAIN_THREAD();
    if (!view || view.get() == this) {
        return;
    }
    const auto keep = view;
    // Moving within the same parent skips removeFromSuperview, so a first responder inside the
    // view keeps its status.
    if (view->superview_ == this) {
        subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
    } else {
        view->removeFromSuperview();
    }
    // The index counts positions after the view has left its old place. With children a, b, c,
    // adding a again passes index 3, which becomes 2 once a is erased, giving b, c, a.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = this;
    setNeedsLayout();
}

void UIView::removeFromSuperview() {
    QUORVEX_REQUIRE_MAIN_THREAD();
    if (!superview_) {
        return;
    }
    // The superview may hold the last reference to this view.
    const auto keep = weak_from_this().lock();
    // Done while the view is still attached, because the window is found by climbing the
    // superviews. Otherwise the window would keep a first responder outside its tree. Clearing the
    // window as well makes the result independent of what the responder does when asked to resign.
    if (const auto window = this->window()) {
        const auto responder = window->firstResponder();
        const auto* responderView = dynamic_cast<const UIView*>(responder.get());
        if (responderView && (responderView == this || responderView->isDescendantOfView(*this))) {
            responder->resignFirstResponder();
            window->clearFirstResponder(*responder);
        }
    }
    UIView* const parent = superview_;
    auto& siblings = parent->subviews_;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [this](const auto& child) { return child.get() == this; }),
                   siblings.end());
    superview_ = nullptr;
    // Asked of the parent, since this view no longer has a path to the window.
    parent->setNeedsLayout();
}

std::shared_ptr<UIView> UIView::superview() const {
    return superview_ ? superview_->sharedAs<UIView>() : nullptr;
}

// Only the topmost ancestor is tested, so a tree not rooted in a window answers null, and a window
// is its own window.
std::shared_ptr<UIWindow> UIView::window() const {
    const UIView* top = this;
    while (top->superview_) {
        top = top->superview_;
    }
    const auto* window = dynamic_cast<const UIWindow*>(top);
    return window ? const_cast<UIWindow*>(window)->sharedAs<UIWindow>() : nullptr;
}

// A view counts as a descendant of itself.
bool UIView::isDescendantOfView(const UIView& view) const {
    for (const UIView* ancestor = this; ancestor; ancestor = ancestor->superview_) {
        if (ancestor == &view) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<UIViewController> UIView::viewController() const {
    return viewController_ ? viewController_->sharedAs<UIViewController>() : nullptr;
}

std::shared_ptr<UIViewController> UIView::owningViewController() const {
    for (const UIView* view = this; view; view = view->superview_) {
        if (view->viewController_) {
            return view->viewController();
        }
    }
    return nullptr;
}

void UIView::setHidden(bool hidden) {
    if (hidden_ == hidden) {
        return;
    }
    hidden_ = hidden;
    // Showing a view again needs a pass because layoutTree skipped its subtree while it was
    // hidden.
    setNeedsLayout();
}

// The nearest source wins: the view's own colour, a proxy limited to containers, the proxy of its
// class, then the superview by the same rules. A view with none of these up to the root is system
// blue.
UIColor UIView::effectiveTintColor() const {
    if (tintColor_) {
        return *tintColor_;
    }
    if (auto contained = containedProxyTint(*this)) {
        return *contained;
    }
    if (const auto* own = classAppearance(); own && own->tintColor()) {
        return *own->tintColor();
    }
    if (const auto parent = superview()) {
        return parent->effectiveTintColor();
    }
    return UIColor::systemBlueColor();
}

void UIView::setNeedsLayout() {
    QUORVEX_REQUIRE_MAIN_THREAD();
    // Outside a window the request is dropped, not remembered. Nothing is lost when the view is
    // added later, as insertion asks for a pass itself.
    if (const auto window = this->window()) {
        window->setNeedsLayoutPass();
    }
}

void UIView::layoutIfNeeded() {
    // Lays out this subtree at once, whether or not a pass was asked for.
    layoutTree(*this);
}

NSLayoutXAxisAnchor UIView::leftAnchor() {
    // Anchors refer to the view weakly, so holding one does not keep the view alive.
    return {weakView(*this), NSLayoutAttributeLeft};
}
NSLayoutXAxisAnchor UIView::rightAnchor() {
    return {weakView(*this), NSLayoutAttributeRight};
}
NSLayoutXAxisAnchor UIView::centerXAnchor() {
    return {weakView(*this), NSLayoutAttributeCenterX};
}
NSLayoutYAxisAnchor UIView::topAnchor() {
    return {weakView(*this), NSLayoutAttributeTop};
}
NSLayoutYAxisAnchor UIView::bottomAnchor() {
    return {weakView(*this), NSLayoutAttributeBottom};
}
NSLayoutYAxisAnchor UIView::centerYAnchor() {
    return {weakView(*this), NSLayoutAttributeCenterY};
}
NSLayoutDimension UIView::widthAnchor() {
    return {weakView(*this), NSLayoutAttributeWidth};
}
NSLayoutDimension UIView::heightAnchor() {
    return {weakView(*this), NSLayoutAttributeHeight};
}

bool UIView::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) {
        return false;
    }
    const auto window = this->window();
    // The window has the final say and may refuse.
    return window && window->setFirstResponder(sharedAs<UIResponder>());
}

bool UIView::resignFirstResponder() {
    if (const auto window = this->window()) {
        window->clearFirstResponder(*this);
    }
    return true;
}

bool UIView::isFirstResponder() const {
    const auto window = this->window();
    return window && window->firstResponder().get() == this;
}

void UIView::setAnimationsEnabled(bool enabled) {
    animationsEnabled() = enabled;
}

bool UIView::areAnimationsEnabled() {
    return animationsEnabled();
}

UIAppearance& UIView::appearance() {
    return UIAppearance::proxy(typeid(UIView));
}

UIAppearance& UIView::appearanceWhenContainedInInstancesOfClasses(
    const std::vector<std::type_index>& containers) {
    // containedProxyTint looks only at proxies registered for UIView itself, so a tint set here
    // can reach views of any subclass.
    return UIAppearance::proxy(typeid(UIView), containers);
}

void awakeFromNibRecursively(UIView& root) {
    if (root.wasMadeFromNib()) {
        root.awakeFromNib();
    }
    // Taken after the parent has woken, so children it adds in awakeFromNib are woken too. The
    // flag is not cleared, so a second call on the same tree would wake it again.
    const auto children = root.subviews();
    for (const auto& child : children) {
        awakeFromNibRecursively(*child);
    }
}

} // namespace quorvex
