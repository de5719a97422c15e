#include "terminal/desktop_url_opener.hpp"

#include "terminal/child_process.hpp"
#include "terminal/terminal_config.hpp"

#include <chrono>

namespace quorvex {

DesktopURLOpener::DesktopURLOpener(EnvironmentLookup environment)
    : environment_(std::move(environment)),
      watching_(std::make_shared<DispatchQueue>("url-opening", DispatchQoS::utility)) {}

bool DesktopURLOpener::openURL(const std::string& url) {
    const std::optional<std::string> opener = openerFor(url);
    if (!opener) {
        if (failureObserver_) {
            failureObserver_(url);
        }
        return false;
    }
    // xdg-open hands the address on and ends at once, or says at once that it could not; one
    // still running after a while is the browser itself. Watched off the main thread, so a
    // browser that stays never holds the screen; a refusal is told on the main queue.
    watching_->asyncBlock([arguments = std::vector<std::string>{*opener, url}, url,
                           observer = failureObserver_, stop = stopping_.get_token()] {
        const child_process::HelperEnding ending = child_process::startWatchingBriefly(
            arguments, std::chrono::milliseconds(terminal_config::kURLHandOverBoundMs), stop);
        if (!ending.timedOut && ending.status != 0 && observer && !stop.stop_requested()) {
            DispatchQueue::main().asyncBlock([observer, url] { observer(url); });
        }
    });
    return true;
}

void DesktopURLOpener::stopWatching() {
    stopping_.request_stop();
}

std::optional<std::string> DesktopURLOpener::openerFor(const std::string& url) const {
    const bool desktop = isSetAndNonEmpty(environment_, "DISPLAY") ||
                         isSetAndNonEmpty(environment_, "WAYLAND_DISPLAY");
    // An address starting with '-' would be read as an option.
    if (!desktop || url.empty() || url.front() == '-') {
        return std::nullopt;
    }
    return child_process::findExecutable("xdg-open",
                                         environment_("PATH").value_or("/usr/bin:/bin"));
}

} // namespace quorvex
