/*
 * Shows a mail draft as a sheet and hands it to the platform's mail service when Send is tapped.
 * Send and Cancel both end in finish, which gives the outcome to the delegate, or closes the
 * composer itself when there is none.
 */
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
    if (platformServices().mail->sendMail(MailMessage{to_, subject_, body_})) {
        finish(MFMailComposeResultSent, std::nullopt);
    } else {
        finish(MFMailComposeResultFailed,
               NSError{"MFMailComposeErrorDomain", 1, "The mail program could not be started."});
    }
}

void MFMailComposeViewController::cancel() {
    finish(MFMailComposeResultCancelled, std::nullopt);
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

// Builds the texts from the fields as they are now. setMessageBodyIsHTML doesn't refresh a loaded
// view, though send would pass on the new body.
void MFMailComposeViewController::loadView() {
    auto view = makeSheetView();
    std::string recipients;
    for (const auto& recipient : to_) {
        // The separator depends on the text so far: "a" and "b" give "a, b", and without
        // recipients the label reads "To: " alone.
        recipients += (recipients.empty() ? "" : ", ") + recipient;
    }
    const auto body = UIFont::preferredFontForTextStyle(UIFontTextStyleBody);
    view->addSubview(makeSheetLabel("To: " + recipients, body));
    view->addSubview(makeSheetLabel("Subject: " + subject_, body));
    view->addSubview(makeSheetLabel(body_, body));
    auto row = makeButtonRow();
    const auto self = sharedAs<MFMailComposeViewController>();
    row->addSubview(makeSheetButton<MFMailComposeViewController>(
        "Send", self, [](MFMailComposeViewController& composer) { composer.send(); }));
    row->addSubview(makeSheetButton<MFMailComposeViewController>(
        "Cancel", self, [](MFMailComposeViewController& composer) { composer.cancel(); }));
    view->addSubview(row);
    setView(view);
}

} // namespace quorvex
