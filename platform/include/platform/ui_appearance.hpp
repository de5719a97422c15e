#pragma once

#include "platform/attributed_string.hpp"
#include "platform/ui_color.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace quorvex {

// Control states, a bit set; UIControlStateApplication is the range left to applications.
using UIControlState = std::uint32_t;
inline constexpr UIControlState UIControlStateNormal = 0;
inline constexpr UIControlState UIControlStateHighlighted = 1;
inline constexpr UIControlState UIControlStateDisabled = 2;
inline constexpr UIControlState UIControlStateSelected = 4;
inline constexpr UIControlState UIControlStateFocused = 8;
inline constexpr UIControlState UIControlStateApplication = 0xFF0000;

// What one appearance proxy has been given. Proxies are process-wide and last for the life of
// the process; each setter replaces the earlier value. Views read them when they are drawn.
class UIAppearance {
public:
    // A class's proxy, optionally only for views inside instances of the container classes.
    // The same class and containers always give the same proxy.
    static UIAppearance& proxy(std::type_index viewClass,
                               const std::vector<std::type_index>& containers = {});
    // Every proxy made so far, in order of first use.
    static std::vector<const UIAppearance*> allProxies();

    // One recorded change, for observers ("UIView in UIAlertController", "tintColor", ...).
    struct Change {
        std::string proxy;
        std::string property;
        std::optional<UIControlState> state;
        std::optional<UIColor> color;
        std::optional<NSTextAttributes> attributes;
        friend bool operator==(const Change&, const Change&) = default;
    };
    // Called after every change of any proxy; one observer at a time, empty to remove.
    static void setChangeObserver(std::function<void(const Change&)> observer);

    void setTintColor(const UIColor& color);
    std::optional<UIColor> tintColor() const { return tintColor_; }
    void setOnTintColor(const UIColor& color);
    std::optional<UIColor> onTintColor() const { return onTintColor_; }
    void setTitleTextAttributesForState(const NSTextAttributes& attributes, UIControlState state);
    std::optional<NSTextAttributes> titleTextAttributesForState(UIControlState state) const;

    std::type_index viewClass() const { return viewClass_; }
    const std::vector<std::type_index>& containers() const { return containers_; }
    // "UIButton", or "UIView in UIAlertController".
    const std::string& name() const { return name_; }

    UIAppearance(std::type_index viewClass, std::vector<std::type_index> containers);

private:
    void notify(Change change) const;

    std::type_index viewClass_;
    std::vector<std::type_index> containers_;
    std::string name_;
    std::optional<UIColor> tintColor_;
    std::optional<UIColor> onTintColor_;
    std::map<UIControlState, NSTextAttributes> titleTextAttributes_;
};

// The toolkit's own name of a class ("UIAlertController"), for messages and proxy names.
std::string toolkitClassName(std::type_index type);

} // namespace quorvex
