#include "terminal/sheet_kind.hpp"

#include "platform/mf_mail_compose_view_controller.hpp"
#include "platform/ui_activity_view_controller.hpp"
#include "platform/ui_alert_controller.hpp"
#include "platform/voice_shortcuts.hpp"

#include <algorithm>
#include <array>

namespace quorvex {

namespace {

template <class Sheet>
bool isSheet(const UIViewController& screen) {
    return dynamic_cast<const Sheet*>(&screen) != nullptr;
}

// An alert closes with its cancel action, or its only one; with several choices and none to
// cancel it waits for one of them.
bool closeAlert(UIViewController& screen) {
    auto& alert = static_cast<UIAlertController&>(screen);
    const auto& actions = alert.actions();
    const auto cancel = std::find_if(actions.begin(), actions.end(), [](const auto& action) {
        return action->style() == UIAlertActionStyleCancel;
    });
    if (cancel != actions.end()) {
        return alert.chooseAction(*cancel);
    }
    return actions.size() == 1 && alert.chooseAction(actions.front());
}

// The other sheets have a cancel of their own.
template <class Sheet>
constexpr SheetKind cancellable() {
    return SheetKind{isSheet<Sheet>, [](UIViewController& screen) {
                         static_cast<Sheet&>(screen).cancel();
                         return true;
                     }};
}

constexpr std::array kSheets{
    SheetKind{isSheet<UIAlertController>, closeAlert},
    cancellable<UIActivityViewController>(),
    cancellable<MFMailComposeViewController>(),
    cancellable<INUIAddVoiceShortcutViewController>(),
    cancellable<INUIEditVoiceShortcutViewController>(),
};

} // namespace

const SheetKind* sheetKindOf(const UIViewController& screen) {
    const auto found = std::find_if(kSheets.begin(), kSheets.end(),
                                    [&](const SheetKind& kind) { return kind.matches(screen); });
    return found == kSheets.end() ? nullptr : &*found;
}

} // namespace quorvex
