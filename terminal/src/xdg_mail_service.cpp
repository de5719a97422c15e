#include "terminal/xdg_mail_service.hpp"

#include "terminal/child_process.hpp"

#include <algorithm>

namespace quorvex {

XdgMailService::XdgMailService(EnvironmentLookup environment, ScreenSuspender& suspender)
    : environment_(std::move(environment)), suspender_(suspender) {}

std::optional<std::string> XdgMailService::tool() const {
    return child_process::findExecutable("xdg-email",
                                         environment_("PATH").value_or("/usr/bin:/bin"));
}

bool XdgMailService::canSendMail() const {
    return tool().has_value();
}

bool XdgMailService::sendMail(const MailMessage& message) {
    const std::optional<std::string> path = tool();
    const bool optionLike = std::any_of(message.recipients.begin(), message.recipients.end(),
                                        [](const std::string& r) { return r.starts_with('-'); });
    if (!path || message.recipients.empty() || optionLike) {
        return false;
    }
    std::vector<std::string> arguments{*path,           "--utf8", "--subject",
                                       message.subject, "--body", message.body};
    arguments.insert(arguments.end(), message.recipients.begin(), message.recipients.end());
    const bool desktop = isSetAndNonEmpty(environment_, "DISPLAY") ||
                         isSetAndNonEmpty(environment_, "WAYLAND_DISPLAY");
    if (desktop) {
        return child_process::startDetached(arguments);
    }
    std::optional<int> status;
    suspender_.runSuspended([&] { status = child_process::runInTerminal(arguments); });
    return status == 0;
}

} // namespace quorvex
