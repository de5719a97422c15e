#include "terminal/xdg_mail_service.hpp"

#include "terminal/child_process.hpp"
#include "terminal/terminal_config.hpp"

#include <algorithm>
#include <chrono>
#include <vector>

namespace quorvex {

namespace {

// xdg-email's exit status when it found no program to hand the message to.
constexpr int kNoToolStatus = 3;

MailSending fromStatus(std::optional<int> status) {
    if (status == kNoToolStatus) {
        return {MailSending::noMailProgram};
    }
    return {status == 0 ? MailSending::sent : MailSending::failed};
}

} // namespace

XdgMailService::XdgMailService(EnvironmentLookup environment, ScreenSuspender& suspender)
    : environment_(std::move(environment)), suspender_(suspender),
      watching_(std::make_shared<DispatchQueue>("mail", DispatchQoS::utility)) {}

std::optional<std::string> XdgMailService::tool() const {
    return child_process::findExecutable("xdg-email",
                                         environment_("PATH").value_or("/usr/bin:/bin"));
}

bool XdgMailService::onDesktop() const {
    return isSetAndNonEmpty(environment_, "DISPLAY") ||
           isSetAndNonEmpty(environment_, "WAYLAND_DISPLAY");
}

bool XdgMailService::canSendMail() const {
    return tool().has_value();
}

void XdgMailService::sendMail(const MailMessage& message, std::function<void(MailSending)> ended) {
    const std::optional<std::string> path = tool();
    if (!path) {
        ended({MailSending::noMailProgram});
        return;
    }
    if (std::any_of(message.recipients.begin(), message.recipients.end(),
                    [](const std::string& r) { return r.starts_with('-'); })) {
        ended({MailSending::failed}); // a recipient is never taken as an option
        return;
    }
    std::vector<std::string> arguments{*path,           "--utf8", "--subject",
                                       message.subject, "--body", message.body};
    arguments.insert(arguments.end(), message.recipients.begin(), message.recipients.end());
    if (!onDesktop()) {
        std::optional<int> status;
        suspender_.runSuspended([&] { status = child_process::runInTerminal(arguments); });
        ended(fromStatus(status));
        return;
    }
    // xdg-email hands the message on and ends at once, or says at once that it found no
    // program; one still running after a while is the mail program, busy with it. Watched off
    // the main thread, so the screen never waits for it.
    watching_->asyncBlock([arguments = std::move(arguments), ended = std::move(ended),
                           stop = stopping_.get_token()]() mutable {
        const child_process::HelperEnding ending = child_process::startWatchingBriefly(
            arguments, std::chrono::milliseconds(terminal_config::kMailHandOverBoundMs), stop);
        if (stop.stop_requested()) {
            return;
        }
        const MailSending sending = fromStatus(ending.timedOut ? 0 : ending.status);
        DispatchQueue::main().asyncBlock(
            [ended = std::move(ended), sending]() mutable { ended(sending); });
    });
}

void XdgMailService::stopWatching() {
    stopping_.request_stop();
}

} // namespace quorvex
