/*
 * Describes equations between view attributes and provides the anchors from which they are made.
 * An anchor pairs a view with one attribute, and its typed subclasses turn anchors, or an anchor
 * and a number, into shared constraint objects. Views are referenced weakly throughout, so neither
 * an anchor nor a constraint keeps a view alive. Activation is a separate step on the finished
 * constraint, singly or through a list.
 */
#pragma once

#include "platform/ui_view.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace quorvex {

enum NSLayoutAttribute {
    NSLayoutAttributeNotAnAttribute,
    NSLayoutAttributeLeft,
    NSLayoutAttributeRight,
    NSLayoutAttributeTop,
    NSLayoutAttributeBottom,
    NSLayoutAttributeWidth,
    NSLayoutAttributeHeight,
    NSLayoutAttributeCenterX,
    NSLayoutAttributeCenterY,
};

// One equation between two view attributes: first = second + constant, or first = constant.
// Active constraints are installed on the closest common ancestor of their views, where they
// can be read back (UIView::constraints); the front end places views by ViewLayout instead.
class NSLayoutConstraint : public NSObject {
public:
    NSLayoutConstraint(std::weak_ptr<UIView> firstItem, NSLayoutAttribute firstAttribute,
                       std::weak_ptr<UIView> secondItem, NSLayoutAttribute secondAttribute,
                       double constant);

    std::shared_ptr<UIView> firstItem() const { return firstItem_.lock(); }
    NSLayoutAttribute firstAttribute() const { return firstAttribute_; }
    // Null when no second view was given and also when that view has been destroyed, so null alone
    // does not tell the two apart.
    std::shared_ptr<UIView> secondItem() const { return secondItem_.lock(); }
    NSLayoutAttribute secondAttribute() const { return secondAttribute_; }
    double constant() const { return constant_; }

    // Reads the stored flag only; it does not check whether the views still exist.
    bool isActive() const { return active_; }
    void setActive(bool active);
    static void activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& list);

private:
    std::weak_ptr<UIView> firstItem_;
    NSLayoutAttribute firstAttribute_;
    std::weak_ptr<UIView> secondItem_;
    NSLayoutAttribute secondAttribute_;
    // Added to the second side: with a second attribute of 10 and a constant of 3, the equation
    // asks for 13.
    double constant_;
    bool active_ = false;
    // Weak, so that a view holding its constraints and a constraint pointing back cannot keep each
    // other alive.
    std::weak_ptr<UIView> installedOn_;
};

// An attribute of a view, from which constraints are made.
class NSLayoutAnchor {
public:
    NSLayoutAnchor(std::weak_ptr<UIView> view, NSLayoutAttribute attribute)
        : view_(std::move(view)), attribute_(attribute) {}
    std::shared_ptr<UIView> view() const { return view_.lock(); }
    NSLayoutAttribute attribute() const { return attribute_; }

protected:
    // Protected because it accepts an anchor of any kind; callers go through the subclasses, whose
    // parameter types restrict what may be paired.
    std::shared_ptr<NSLayoutConstraint> constraintTo(const NSLayoutAnchor& other,
                                                     double constant) const;

    std::weak_ptr<UIView> view_;
    NSLayoutAttribute attribute_;
};

// Taking only its own type makes pairing a horizontal anchor with a vertical one a compile error.
// The inherited constructor still accepts any attribute, so whoever creates the anchor must pass a
// fitting one.
class NSLayoutXAxisAnchor : public NSLayoutAnchor {
public:
    using NSLayoutAnchor::NSLayoutAnchor;
    std::shared_ptr<NSLayoutConstraint>
    constraintEqualToAnchor(const NSLayoutXAxisAnchor& other) const;
    std::shared_ptr<NSLayoutConstraint>
    constraintEqualToAnchorConstant(const NSLayoutXAxisAnchor& other, double constant) const;
};

class NSLayoutYAxisAnchor : public NSLayoutAnchor {
public:
    using NSLayoutAnchor::NSLayoutAnchor;
    std::shared_ptr<NSLayoutConstraint>
    constraintEqualToAnchor(const NSLayoutYAxisAnchor& other) const;
    std::shared_ptr<NSLayoutConstraint>
    constraintEqualToAnchorConstant(const NSLayoutYAxisAnchor& other, double constant) const;
};

class NSLayoutDimension : public NSLayoutAnchor {
public:
    using NSLayoutAnchor::NSLayoutAnchor;
    // Needs no second anchor, unlike the other constraint makers here.
    std::shared_ptr<NSLayoutConstraint> constraintEqualToConstant(double constant) const;
    std::shared_ptr<NSLayoutConstraint>
    constraintEqualToAnchor(const NSLayoutDimension& other) const;
};

} // namespace quorvex
