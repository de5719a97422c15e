#pragma once

#include "platform/services.hpp"
#include "terminal/environment.hpp"
#include "terminal/screen_suspender.hpp"

namespace quorvex {

// Hands messages to the user's mail program through xdg-email; without xdg-email, or when it
// finds no mail program (its status 3), there is no mail program. The recipients may be
// empty: the user then fills them in. On a desktop the program opens its own window and is
// waited for only briefly; on a console it may be a mail program that runs in this very terminal,
// so the screen is suspended while it runs and redrawn after.
class XdgMailService final : public MailService {
public:
    XdgMailService(EnvironmentLookup environment, ScreenSuspender& suspender);

    bool canSendMail() const override;
    // Answers at once: the terminal waits for the helper, a bounded time on a desktop.
    void sendMail(const MailMessage& message, std::function<void(MailSending)> ended) override;
    MailSending sendMail(const MailMessage& message);

private:
    std::optional<std::string> tool() const;

    EnvironmentLookup environment_;
    ScreenSuspender& suspender_;
};

} // namespace quorvex
