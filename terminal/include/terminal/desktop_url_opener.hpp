#pragma once

#include "platform/services.hpp"
#include "terminal/environment.hpp"

namespace quorvex {

// Opens addresses with xdg-open, only where a desktop session can show a browser (DISPLAY or
// WAYLAND_DISPLAY). On a bare console it declines, and the screen shows the address instead,
// rather than starting a text browser over the application.
class DesktopURLOpener final : public URLOpeningService {
public:
    explicit DesktopURLOpener(EnvironmentLookup environment);

    bool openURL(const std::string& url) override;

private:
    EnvironmentLookup environment_;
};

} // namespace quorvex
