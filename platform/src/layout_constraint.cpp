/*
 * Pairs an attribute of one view with an attribute of another, or with a bare number, and installs
 * the pair on the view that spans both items. Anchors build the constraints, which join no view
 * until setActive puts them in a host's list and asks that host for a new layout. The list owns an
 * active constraint, while the constraint refers to its items and host weakly, so they don't keep
 * each other alive.
 */
#include "platform/layout_constraint.hpp"

#include <algorithm>

namespace quorvex {

namespace {

// The closest view that both items are in (the first item alone when there is no second).
std::shared_ptr<UIView> commonAncestor(const std::shared_ptr<UIView>& first,
                                       const std::shared_ptr<UIView>& second) {
    if (!second) {
        return first;
    }
    // Climbs from the first item, so the first hit is the lowest view that qualifies. For two
    // buttons in one panel, the first button fails and its superview, the panel, is returned.
    for (auto candidate = first; candidate; candidate = candidate->superview()) {
        if (second->isDescendantOfView(*candidate)) {
            return candidate;
        }
    }
    return first;
}

} // namespace

NSLayoutConstraint::NSLayoutConstraint(std::weak_ptr<UIView> firstItem,
                                       NSLayoutAttribute firstAttribute,
                                       std::weak_ptr<UIView> secondItem,
                                       NSLayoutAttribute secondAttribute, double constant)
    : firstItem_(std::move(firstItem)), firstAttribute_(firstAttribute),
      secondItem_(std::move(secondItem)), secondAttribute_(secondAttribute), constant_(constant) {}

void NSLayoutConstraint::setActive(bool active) {
    // Without this check a second activation would put the constraint in the host's list twice.
    if (active == active_) {
        return;
    }
    const auto self = sharedAs<NSLayoutConstraint>();
    if (active) {
        // A first item that is gone leaves nothing to install on; active_ stays false, so a later
        // call tries again.
        const auto first = firstItem();
        if (!first) {
            return;
        }
        const auto host = commonAncestor(first, secondItem());
        host->constraints_.push_back(self);
        // Remembered because deactivation must find the same host even if the items have moved in
        // the view tree since.
        installedOn_ = host;
        host->setNeedsLayout();
    } else if (const auto host = installedOn_.lock()) {
        auto& list = host->constraints_;
        list.erase(std::remove(list.begin(), list.end(), self), list.end());
        installedOn_.reset();
        host->setNeedsLayout();
    }
    // If the host died first, its list went with it, and only the flag is left to clear.
    active_ = active;
}

void NSLayoutConstraint::activateConstraints(
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& list) {
    for (const auto& constraint : list) {
        constraint->setActive(true);
    }
}

std::shared_ptr<NSLayoutConstraint> NSLayoutAnchor::constraintTo(const NSLayoutAnchor& other,
                                                                 double constant) const {
    return std::make_shared<NSLayoutConstraint>(view_, attribute_, other.view_, other.attribute_,
                                                constant);
}

std::shared_ptr<NSLayoutConstraint>
NSLayoutXAxisAnchor::constraintEqualToAnchor(const NSLayoutXAxisAnchor& other) const {
    return constraintTo(other, 0);
}

std::shared_ptr<NSLayoutConstraint>
NSLayoutXAxisAnchor::constraintEqualToAnchorConstant(const NSLayoutXAxisAnchor& other,
                                                     double constant) const {
    return constraintTo(other, constant);
}

std::shared_ptr<NSLayoutConstraint>
NSLayoutYAxisAnchor::constraintEqualToAnchor(const NSLayoutYAxisAnchor& other) const {
    return constraintTo(other, 0);
}

std::shared_ptr<NSLayoutConstraint>
NSLayoutYAxisAnchor::constraintEqualToAnchorConstant(const NSLayoutYAxisAnchor& other,
                                                     double constant) const {
    return constraintTo(other, constant);
}

std::shared_ptr<NSLayoutConstraint>
NSLayoutDimension::constraintEqualToConstant(double constant) const {
    // The empty weak pointer locks to null, which makes the dimension's own view the host.
    return std::make_shared<NSLayoutConstraint>(view_, attribute_, std::weak_ptr<UIView>(),
                                                NSLayoutAttributeNotAnAttribute, constant);
}

std::shared_ptr<NSLayoutConstraint>
NSLayoutDimension::constraintEqualToAnchor(const NSLayoutDimension& other) const {
    return constraintTo(other, 0);
}

} // namespace quorvex
