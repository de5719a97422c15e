#pragma once

#include "platform/dispatch_queue.hpp"
#include "platform/services.hpp"
#include "terminal/environment.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace quorvex {

// Opens addresses with xdg-open, only where a desktop session can show a browser (DISPLAY or
// WAYLAND_DISPLAY). On a bare console it declines, and the screen shows the address instead,
// rather than starting a text browser over the application; so it does when xdg-open says it
// could not open the address.
class DesktopURLOpener final : public URLOpeningService {
public:
    explicit DesktopURLOpener(EnvironmentLookup environment);

    // False at once without a desktop or xdg-open; otherwise true, and xdg-open's refusal is
    // told to the failure observer later, on the main queue.
    bool openURL(const std::string& url) override;

    // Told of an address that could not be opened, so the screen can show it for copying.
    void setFailureObserver(std::function<void(const std::string& url)> observer) {
        failureObserver_ = std::move(observer);
    }

    // For quitting: xdg-open is watched no longer (it goes on by itself) and nothing is told.
    void stopWatching();

private:
    std::optional<std::string> openerFor(const std::string& url) const;

    EnvironmentLookup environment_;
    std::function<void(const std::string&)> failureObserver_;
    std::stop_source stopping_;
    std::shared_ptr<DispatchQueue> watching_;
};

} // namespace quorvex
