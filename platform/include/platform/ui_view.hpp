#pragma once

#include "platform/geometry.hpp"
#include "platform/ui_color.hpp"
#include "platform/ui_responder.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace quorvex {

class NSLayoutConstraint;
class NSLayoutXAxisAnchor;
class NSLayoutYAxisAnchor;
class NSLayoutDimension;
class UIAppearance;
class UIViewController;
class UIWindow;

// Marks an object made from the interface file ("initWithCoder:"). Such views get
// awakeFromNib once their scene or cell is fully built and connected.
class NSCoder {};

// How a view arranges its subviews, in terms every front end reads and turns into its own
// units (the terminal into cells, a window into pixels): a stack along an axis, the gaps
// between its views, where they sit across the axis, which of them grows into the room left,
// and a width given in characters. Front ends place views by this, not by constraints.
enum class LayoutAxis { vertical, horizontal };
enum class LayoutAlignment { fill, leading, center, trailing };
struct ViewLayout {
    LayoutAxis axis = LayoutAxis::vertical;
    // Between neighbouring views, in standard gaps: 0 none, 1 the standard gap, 2 a wide one.
    int spacing = 0;
    LayoutAlignment alignment = LayoutAlignment::fill;
    // Wide enough for this many characters of its text, whatever its content; absent: as the
    // content needs.
    std::optional<int> widthInCharacters;
    // Grows into the room its siblings leave (a table, a filler).
    bool flexible = false;
    // Gives way where room is short: never more than its content needs, less so that the
    // views beside it keep theirs (a long message above a sheet's buttons).
    bool compressible = false;
    friend bool operator==(const ViewLayout&, const ViewLayout&) = default;
};

enum UITextBorderStyle {
    UITextBorderStyleNone,
    UITextBorderStyleLine,
    UITextBorderStyleBezel,
    UITextBorderStyleRoundedRect
};

// The drawing layer's few settings that screens use.
struct CALayer {
    double cornerRadius = 0;
    bool masksToBounds = false;
};

// A rectangle of the screen with subviews, drawn back to front. A view holds its subviews
// strongly and its superview weakly.
class UIView : public UIResponder {
public:
    UIView();                              // init
    explicit UIView(CGRect frame);         // initWithFrame:
    explicit UIView(const NSCoder& coder); // initWithCoder:
    ~UIView() override;

    // Hierarchy.
    void addSubview(const std::shared_ptr<UIView>& view);
    void insertSubviewAtIndex(const std::shared_ptr<UIView>& view, std::size_t index);
    void removeFromSuperview();
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
    std::shared_ptr<UIView> superview() const;
    // The window this view is in, if any.
    std::shared_ptr<UIWindow> window() const;
    bool isDescendantOfView(const UIView& view) const;
    // The view controller whose root view this is, if any.
    std::shared_ptr<UIViewController> viewController() const;
    // The nearest view controller owning this view or an ancestor.
    std::shared_ptr<UIViewController> owningViewController() const;

    // Called once on views made from the interface file, after their scene is connected.
    virtual void awakeFromNib() {}

    // State that the front end draws.
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    std::optional<UIColor> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<UIColor> color) { backgroundColor_ = std::move(color); }
    std::optional<UIColor> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<UIColor> color) { tintColor_ = std::move(color); }
    // The tint the view is drawn with: its own, else what the appearance proxies give it,
    // else its superview's, else the system blue.
    UIColor effectiveTintColor() const;
    CALayer& layer() { return layer_; }
    const CALayer& layer() const { return layer_; }
    std::optional<std::string> accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::optional<std::string> label) {
        accessibilityLabel_ = std::move(label);
    }

    CGRect frame() const { return frame_; }
    const ViewLayout& layout() const { return layout_; }
    void setLayout(const ViewLayout& layout) { layout_ = layout; }

    // Layout. setNeedsLayout asks the window for a layout pass on the main queue;
    // layoutIfNeeded lays this view out at once (layoutSubviews down the tree, and
    // viewDidLayoutSubviews of the view controllers whose views it passes).
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() {}

    // Constraints, for the views that describe their layout that way.
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesMask_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
        translatesMask_ = translates;
    }
    NSLayoutXAxisAnchor leftAnchor();
    NSLayoutXAxisAnchor rightAnchor();
    NSLayoutXAxisAnchor centerXAnchor();
    NSLayoutYAxisAnchor topAnchor();
    NSLayoutYAxisAnchor bottomAnchor();
    NSLayoutYAxisAnchor centerYAnchor();
    NSLayoutDimension widthAnchor();
    NSLayoutDimension heightAnchor();
    // The active constraints installed on this view (the closest common ancestor of their
    // items), in the order they were activated.
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints() const {
        return constraints_;
    }

    // The first responder lives in the window.
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override;

    // Process-wide switch of view animations.
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();

    // Appearance proxies: what every view of a class gets unless it says otherwise.
    static UIAppearance& appearance();
    static UIAppearance&
    appearanceWhenContainedInInstancesOfClasses(const std::vector<std::type_index>& containers);

    bool wasMadeFromNib() const { return fromNib_; }

protected:
    // The proxy of this view's own class (UIButton's for buttons...), consulted by
    // effectiveTintColor after the proxies that match its containers.
    virtual UIAppearance* classAppearance() const { return nullptr; }

private:
    friend class NSLayoutConstraint;
    friend class UIViewController;

    std::vector<std::shared_ptr<UIView>> subviews_;
    UIView* superview_ = nullptr;
    UIViewController* viewController_ = nullptr;
    bool hidden_ = false;
    bool userInteractionEnabled_ = true;
    bool translatesMask_ = true;
    bool fromNib_ = false;
    std::optional<UIColor> backgroundColor_;
    std::optional<UIColor> tintColor_;
    std::optional<std::string> accessibilityLabel_;
    CALayer layer_;
    CGRect frame_{};
    ViewLayout layout_;
    std::vector<std::shared_ptr<NSLayoutConstraint>> constraints_;
};

// Calls awakeFromNib on every view of a tree that was made from the interface file,
// parents before children.
void awakeFromNibRecursively(UIView& root);

} // namespace quorvex
