#include "terminal/desktop_url_opener.hpp"

#include "terminal/child_process.hpp"

namespace quorvex {

DesktopURLOpener::DesktopURLOpener(EnvironmentLookup environment)
    : environment_(std::move(environment)) {}

bool DesktopURLOpener::openURL(const std::string& url) {
    const bool opened = open(url);
    if (!opened && failureObserver_) {
        failureObserver_(url);
    }
    return opened;
}

bool DesktopURLOpener::open(const std::string& url) const {
    const bool desktop = isSetAndNonEmpty(environment_, "DISPLAY") ||
                         isSetAndNonEmpty(environment_, "WAYLAND_DISPLAY");
    // An address starting with '-' would be read as an option.
    if (!desktop || url.empty() || url.front() == '-') {
        return false;
    }
    const auto path =
        child_process::findExecutable("xdg-open", environment_("PATH").value_or("/usr/bin:/bin"));
    return path && child_process::startDetached({*path, url});
}

} // namespace quorvex
