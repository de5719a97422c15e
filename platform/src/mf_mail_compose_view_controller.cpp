#include "platform/mf_mail_compose_view_controller.hpp"

#include "platform/services.hpp"
#include "sheet_views.hpp"

namespace quorvex {

MFMailComposeViewController::MFMailComposeViewController() = default;

bool MFMailComposeViewController::canSendMail() {
    return platformServices().mail->canSendMail();
}

void MFMailComposeViewController::setMessageBodyIsHTML(std::string body, bool isHTML) {
    body_ = std::move(body);
    isHTML_ = isHTML;
}

void MFMailComposeViewController::send() {
    if (sending_) {
        return;
    }
    setSending(true);
    const std::weak_ptr<MFMailComposeViewController> weakSelf =
        sharedAs<MFMailComposeViewController>();
    platformServices().mail->sendMail(
        MailMessage{to_, subject_, body_}, [weakSelf](MailSending sending) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->setSending(false);
            if (sending) {
                self->finish(MFMailComposeResultSent, std::nullopt);
            } else {
                self->finish(MFMailComposeResultFailed,
                             NSError{"MFMailComposeErrorDomain", 1,
                                     "The mail program could not be started."});
            }
        });
}

void MFMailComposeViewController::cancel() {
    if (!sending_) {
        finish(MFMailComposeResultCancelled, std::nullopt);
    }
}

void MFMailComposeViewController::setSending(bool sending) {
    sending_ = sending;
    for (const auto& button : {sendButton_.lock(), cancelButton_.lock()}) {
        if (button) {
            button->setEnabled(!sending);
        }
    }
}

void MFMailComposeViewController::finish(MFMailComposeResult result,
                                         const std::optional<NSError>& error) {
    // A delegate takes over the closing as well: this branch reports the result and dismisses
    // nothing.
    if (const auto delegate = mailComposeDelegate()) {
        delegate->mailComposeControllerDidFinishWithResultError(*this, result, error);
    } else {
        // Without a delegate nobody would close the composer.
        dismissViewControllerAnimatedCompletion(true, nullptr);
    }
}

void MFMailComposeViewController::loadView() {
    auto view = makeSheetView();
    std::string recipients;
    for (const auto& recipient : to_) {
        recipients += (recipients.empty() ? "" : ", ") + recipient;
    }
    const auto body = UIFont::preferredFontForTextStyle(UIFontTextStyleBody);
    view->addSubview(makeSheetLabel("To: " + recipients, body));
    view->addSubview(makeSheetLabel("Subject: " + subject_, body));
    view->addSubview(makeSheetLabel(body_, body));
    auto row = makeButtonRow();
    const auto self = sharedAs<MFMailComposeViewController>();
    const auto sendButton = makeSheetButton<MFMailComposeViewController>(
        "Send", self, [](MFMailComposeViewController& composer) { composer.send(); });
    const auto cancelButton = makeSheetButton<MFMailComposeViewController>(
        "Cancel", self, [](MFMailComposeViewController& composer) { composer.cancel(); });
    sendButton_ = sendButton;
    cancelButton_ = cancelButton;
    row->addSubview(sendButton);
    row->addSubview(cancelButton);
    view->addSubview(row);
    setSending(sending_);
    setView(view);
}

} // namespace quorvex
