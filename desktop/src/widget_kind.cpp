#include "widget_kind.hpp"

#include "kinds/kinds.hpp"

#include <array>
#include <typeindex>
#include <unordered_map>

namespace quorvex {

const WidgetKind& widgetKindOf(const UIView& view) {
    static const std::array<const WidgetKind*, 12> kinds{
        &kNavigationKind, &kVoiceShortcutButtonKind, &kButtonKind,
        &kTextFieldKind,  &kSwitchKind,              &kLabelKind,
        &kActivityIndicatorKind, &kPickerKind,       &kTableKind,
        &kToolbarKind,    &kImageKind,               &kContainerKind};
    // The navigation kind looks at the screen a view belongs to, so it is asked each time;
    // the others are remembered per class.
    if (kNavigationKind.matches(view)) {
        return kNavigationKind;
    }
    static std::unordered_map<std::type_index, const WidgetKind*> byClass;
    const std::type_index type(typeid(view));
    if (const auto found = byClass.find(type); found != byClass.end()) {
        return *found->second;
    }
    for (const WidgetKind* kind : kinds) {
        if (kind != &kNavigationKind && kind->matches(view)) {
            byClass.emplace(type, kind);
            return *kind;
        }
    }
    return kContainerKind;
}

} // namespace quorvex
