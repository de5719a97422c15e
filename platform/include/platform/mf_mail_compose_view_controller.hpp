#pragma once

#include "platform/ui_button.hpp"
#include "platform/ui_view_controller.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

class MFMailComposeViewController;

enum MFMailComposeResult {
    MFMailComposeResultCancelled,
    MFMailComposeResultSaved,
    MFMailComposeResultSent,
    MFMailComposeResultFailed
};

class MFMailComposeViewControllerDelegate {
public:
    virtual ~MFMailComposeViewControllerDelegate() = default;
    virtual void
    mailComposeControllerDidFinishWithResultError(MFMailComposeViewController& controller,
                                                  MFMailComposeResult result,
                                                  const std::optional<NSError>& error) = 0;
};

// The mail composer: recipients, subject and body; sending hands the message to the mail
// service. The delegate (held weakly) is told how it ended and dismisses the composer.
class MFMailComposeViewController : public UIViewController {
public:
    MFMailComposeViewController();

    // Whether the mail service can send.
    static bool canSendMail();

    std::shared_ptr<MFMailComposeViewControllerDelegate> mailComposeDelegate() const {
        return delegate_.lock();
    }
    void setMailComposeDelegate(std::weak_ptr<MFMailComposeViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    void setToRecipients(std::vector<std::string> recipients) { to_ = std::move(recipients); }
    const std::vector<std::string>& toRecipients() const { return to_; }
    void setSubject(std::string subject) { subject_ = std::move(subject); }
    const std::string& subject() const { return subject_; }
    void setMessageBodyIsHTML(std::string body, bool isHTML);
    const std::string& messageBody() const { return body_; }
    bool isHTML() const { return isHTML_; }

    // The user's choice: Send (through the mail service; failed with an error when it
    // refuses) or Cancel. The delegate gets the result. While the service has not answered,
    // the message is on its way: Send and Cancel are disabled and do nothing.
    void send();
    void cancel();
    bool isSending() const { return sending_; }

    void loadView() override;

private:
    void finish(MFMailComposeResult result, const std::optional<NSError>& error);
    void setSending(bool sending);

    std::weak_ptr<MFMailComposeViewControllerDelegate> delegate_;
    std::vector<std::string> to_;
    std::string subject_;
    std::string body_;
    bool isHTML_ = false;
    bool sending_ = false;
    std::weak_ptr<UIButton> sendButton_;
    std::weak_ptr<UIButton> cancelButton_;
};

} // namespace quorvex
