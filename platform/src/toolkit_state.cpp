/*
 * Returns the toolkit to its starting state by running each part's own reset and then setting the
 * remaining switches directly.
 */
#include "toolkit_state.hpp"

#include "platform/ns_bundle.hpp"
#include "platform/ns_process_info.hpp"
#include "platform/ui_view.hpp"

namespace quorvex {

void resetToolkitState() {
    resetAppearanceProxies();
    resetNotificationCenter();
    resetApplication();
    resetVoiceShortcuts();
    UIView::setAnimationsEnabled(true);
    NSProcessInfo::processInfo().setArguments({});
    NSBundle::mainBundle().setInfoDictionary({});
}

} // namespace quorvex
