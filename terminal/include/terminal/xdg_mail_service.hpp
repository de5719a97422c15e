#pragma once

#include "platform/services.hpp"
#include "terminal/environment.hpp"
#include "terminal/screen_suspender.hpp"

namespace quorvex {

// Hands messages to the user's mail program through xdg-email. On a desktop the program
// opens its own window and is not waited for; on a console it may be a mail program that runs
// in this very terminal, so the screen is suspended while it runs and redrawn after.
class XdgMailService final : public MailService {
public:
    XdgMailService(EnvironmentLookup environment, ScreenSuspender& suspender);

    bool canSendMail() const override;
    bool sendMail(const MailMessage& message) override;

private:
    std::optional<std::string> tool() const;

    EnvironmentLookup environment_;
    ScreenSuspender& suspender_;
};

} // namespace quorvex
