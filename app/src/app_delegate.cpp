#include "app/app_delegate.hpp"

#include "look/theme.hpp"
#include "platform/dispatch_queue.hpp"
#include "platform/ui_view.hpp"

namespace quorvex {

bool AppDelegate::applicationDidFinishLaunchingWithOptions(
    UIApplication& /*application*/, const std::optional<UIApplicationLaunchOptions>& /*options*/) {
    if (isScreenshotMode()) {
        DispatchQueue::main().asyncBlock([] { UIView::setAnimationsEnabled(false); });
    }
    return true;
}

} // namespace quorvex
