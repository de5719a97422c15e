#include "terminal/xdg_mail_service.hpp"

#include "terminal/child_process.hpp"
#include "terminal/terminal_config.hpp"

#include <algorithm>
#include <chrono>

namespace quorvex {

namespace {

// xdg-email's exit status when it found no program to hand the message to.
constexpr int kNoToolStatus = 3;

} // namespace

XdgMailService::XdgMailService(EnvironmentLookup environment, ScreenSuspender& suspender)
    : environment_(std::move(environment)), suspender_(suspender) {}

std::optional<std::string> XdgMailService::tool() const {
    return child_process::findExecutable("xdg-email",
                                         environment_("PATH").value_or("/usr/bin:/bin"));
}

bool XdgMailService::canSendMail() const {
    return tool().has_value();
}

void XdgMailService::sendMail(const MailMessage& message, std::function<void(MailSending)> ended) {
    ended(sendMail(message));
}

MailSending XdgMailService::sendMail(const MailMessage& message) {
    const std::optional<std::string> path = tool();
    if (!path) {
        return {MailSending::noMailProgram};
    }
    const bool optionLike = std::any_of(message.recipients.begin(), message.recipients.end(),
                                        [](const std::string& r) { return r.starts_with('-'); });
    if (optionLike) {
        return {MailSending::failed};
    }
    std::vector<std::string> arguments{*path,           "--utf8", "--subject",
                                       message.subject, "--body", message.body};
    arguments.insert(arguments.end(), message.recipients.begin(), message.recipients.end());
    const bool desktop = isSetAndNonEmpty(environment_, "DISPLAY") ||
                         isSetAndNonEmpty(environment_, "WAYLAND_DISPLAY");
    std::optional<int> status;
    if (desktop) {
        // xdg-email hands the message on and ends at once, or says at once that it found no
        // program; one still running after a while is the mail program, busy with it.
        const child_process::HelperEnding ending = child_process::startWatchingBriefly(
            arguments, std::chrono::milliseconds(terminal_config::kMailHandOverBoundMs));
        status = ending.timedOut ? 0 : ending.status;
    } else {
        suspender_.runSuspended([&] { status = child_process::runInTerminal(arguments); });
    }
    if (status == kNoToolStatus) {
        return {MailSending::noMailProgram};
    }
    return {status == 0 ? MailSending::sent : MailSending::failed};
}

} // namespace quorvex
