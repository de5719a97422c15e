#pragma once

#include "platform/dispatch_queue.hpp"
#include "platform/services.hpp"
#include "terminal/environment.hpp"
#include "terminal/screen_suspender.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace quorvex {

// Hands messages to the user's mail program through xdg-email; without xdg-email, or when it
// finds no mail program (its status 3), there is no mail program. The recipients may be
// empty: the user then fills them in. On a desktop the program opens its own window: it is
// watched briefly on a queue of its own, so the screen keeps drawing and answering keys, and
// the answer comes on a later turn of the main queue. On a console it may be a mail program
// that runs in this very terminal, so the screen is suspended while it runs, redrawn after,
// and the answer comes at once.
class XdgMailService final : public MailService {
public:
    XdgMailService(EnvironmentLookup environment, ScreenSuspender& suspender);

    bool canSendMail() const override;
    void sendMail(const MailMessage& message, std::function<void(MailSending)> ended) override;

    // For quitting: xdg-email is watched no longer (it goes on by itself) and nothing answers.
    void stopWatching();

private:
    std::optional<std::string> tool() const;
    bool onDesktop() const;

    EnvironmentLookup environment_;
    ScreenSuspender& suspender_;
    std::stop_source stopping_;
    std::shared_ptr<DispatchQueue> watching_;
};

} // namespace quorvex
