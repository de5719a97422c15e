#pragma once

#include "platform/services.hpp"
#include "terminal/environment.hpp"

#include <functional>

namespace quorvex {

// Opens addresses with xdg-open, only where a desktop session can show a browser (DISPLAY or
// WAYLAND_DISPLAY). On a bare console it declines, and the screen shows the address instead,
// rather than starting a text browser over the application.
class DesktopURLOpener final : public URLOpeningService {
public:
    explicit DesktopURLOpener(EnvironmentLookup environment);

    bool openURL(const std::string& url) override;

    // Told of an address that could not be opened, so the screen can show it for copying.
    void setFailureObserver(std::function<void(const std::string& url)> observer) {
        failureObserver_ = std::move(observer);
    }

private:
    bool open(const std::string& url) const;

    EnvironmentLookup environment_;
    std::function<void(const std::string&)> failureObserver_;
};

} // namespace quorvex
