/*
 * Drives the toolkit's share sheet, alert, mail composer, voice shortcut sheets and application
 * life cycle through a ToolkitHarness, whose services record what reaches them and can be told to
 * fail or to answer later. A typical test shows a screen, presents a controller on it, acts as the
 * user would, and calls settle() so that queued work has run before the results are read. The
 * share sheet tests collect completion calls in one list in their fixture, so a test that presents
 * several sheets clears it between them. The long-text tests share a source that counts the pieces
 * it makes, which shows how much work the sheet does.
 */
#include "platform/testing/toolkit_harness.hpp"
#include "platform/toolkit_constants.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {
namespace {

// One call of the sheet's completion handler, kept so that a test can check both its contents and
// how many calls came.
struct ShareOutcome {
    // Empty when the user cancelled rather than chose an activity, so a cancel can be told from a
    // finished or failed one.
    std::optional<UIActivityType> type;
    bool completed;
    std::optional<NSError> error;
};

// Shows an empty screen before each test and gives derived fixtures one way to present a sheet
// with a fixed text. What the sheet reports ends up in outcomes, where a size of 1 means it
// completed exactly once.
class ShareSheet : public ::testing::Test {
protected:
    void SetUp() override {
        screen = std::make_shared<UIViewController>();
        harness.show(screen);
    }
    // Returns the sheet after settle(), so a test can choose an activity straight away. The
    // handler captures this fixture and writes to its members, so the fixture must outlive
    // whatever can still call the handler.
    std::shared_ptr<UIActivityViewController> presentSheet() {
        auto sheet = std::make_shared<UIActivityViewController>(
            std::vector<std::string>{"The number 97 is prime\n\nhttps://example.org"},
            std::vector<std::shared_ptr<NSObject>>{});
        sheet->setCompletionWithItemsHandler([this](const std::optional<UIActivityType>& type,
                                                    bool completed, const std::vector<std::string>&,
                                                    const std::optional<NSError>& error) {
            outcomes.push_back({type, completed, error});
            // Read inside the handler, because by the time a test looks the sheet is closed either
            // way and the order of closing and completing could no longer be seen.
            presentedAtCompletion = screen->presentedViewController() != nullptr;
        });
        screen->presentViewControllerAnimatedCompletion(sheet, true, nullptr);
        harness.settle();
        return sheet;
    }

    // Declared first, so it is constructed before the screen and the outcomes and destroyed after
    // them.
    ToolkitHarness harness;
    std::shared_ptr<UIViewController> screen;
    // Grows with each completion over the whole test, whichever sheet it came from. The handler
    // only appends, so a test with several sheets clears it before counting again.
    std::vector<ShareOutcome> outcomes;
    // Starts as true so that a handler that never ran cannot pass for one that ran after the sheet
    // had closed.
    bool presentedAtCompletion = true;
};

TEST_F(ShareSheet, CopyHandsTheTextToThePasteboardAndCompletesAfterClosing) {
    const auto sheet = presentSheet();
    ASSERT_TRUE(harness.chooseShareActivity("Copy"));
    ASSERT_TRUE(harness.settle());
    // The blank line and the link must arrive unchanged: the activity passes on the exact text,
    // not the form shown in a preview.
    EXPECT_EQ(harness.pasteboardString(), "The number 97 is prime\n\nhttps://example.org");
    ASSERT_EQ(outcomes.size(), 1u);
    // The type is optional, and an empty optional is unequal to any value, so this also fails when
    // no activity was reported.
    EXPECT_EQ(outcomes[0].type, UIActivityTypeCopyToPasteboard);
    EXPECT_TRUE(outcomes[0].completed);
    EXPECT_FALSE(outcomes[0].error);
    EXPECT_FALSE(presentedAtCompletion);
}

TEST_F(ShareSheet, AFailingPasteboardIsReportedAsAnError) {
    // Set before the activity is chosen, since Copy uses the pasteboard service as it is at that
    // moment.
    harness.services().pasteboard->failing = true;
    presentSheet();
    ASSERT_TRUE(harness.chooseShareActivity("Copy"));
    ASSERT_TRUE(harness.settle());
    ASSERT_EQ(outcomes.size(), 1u);
    // A failure still completes the sheet, with completed false and an error present. A cancel
    // also has completed false, so only the error tells the two apart.
    EXPECT_FALSE(outcomes[0].completed);
    EXPECT_TRUE(outcomes[0].error);
}

// True when some label under root has exactly this text. Part of a longer label does not count,
// and neither does a label without text.
bool showsLabel(const std::shared_ptr<UIView>& root, const std::string& text) {
    return !findViews<UILabel>(root, [&](const UILabel& label) {
                return label.text() == text;
            }).empty();
}

// Must stay byte for byte the same as the string presentSheet() shares, because saved files and
// the pasteboard are compared with it.
constexpr const char* kSharedText = "The number 97 is prime\n\nhttps://example.org";
// The tests hand over only the file name quorvex-check-97.txt; the sheet is expected to put the
// folder in front of it.
constexpr const char* kSuggested = "/home/user/Documents/quorvex-check-97.txt";

// Takes the sheet through its save stages: choosingActivity, then namingFile, then
// confirmingReplace if the path is taken. Cancel goes back a single stage, so from
// confirmingReplace two cancels lead to the list of activities.
class SaveToFile : public ShareSheet {
protected:
    // The sheet asking for the path, with the suggested one in its field.
    std::shared_ptr<UIActivityViewController> naming() {
        auto sheet = presentSheet();
        // Comes before the activity is chosen, so the name is known when the path field is filled.
        sheet->setSuggestedFileName("quorvex-check-97.txt");
        // EXPECT rather than ASSERT, because a GoogleTest ASSERT returns without a value and this
        // helper has to return the sheet.
        EXPECT_TRUE(harness.chooseShareActivity("Save to a file"));
        EXPECT_EQ(sheet->stage(), UIActivityViewController::Stage::namingFile);
        return sheet;
    }
    // Types a new path into the field and presses return.
    void saveAt(UIActivityViewController& sheet, const std::string& path) {
        auto& field = *sheet.pathField();
        // The field already holds the suggested path, so it is emptied first; otherwise the typed
        // path would be mixed with the old one.
        ASSERT_TRUE(harness.clearText(field));
        ASSERT_TRUE(harness.typeText(field, path));
        ASSERT_TRUE(harness.pressReturn(field));
        // After return the sheet may have closed, asked about replacing, or gone back to the field
        // with a notice. The caller checks which, so the helper does not assert an outcome.
        harness.settle();
    }
    RecordingFileSaving& files() { return *harness.services().fileSaving; }
};

TEST_F(SaveToFile, AsksForThePathThenSavesThereAndCompletes) {
    const auto sheet = naming();
    const auto field = sheet->pathField();
    EXPECT_EQ(field->text(), kSuggested);
    EXPECT_EQ(harness.firstResponder(), field) << "the path takes typing at once";
    EXPECT_TRUE(files().requests.empty()) << "nothing is written before the user says where";
    saveAt(*sheet, "/tmp/primes.txt");
    // The index operator adds an empty entry for a missing path, so a file that was not saved
    // shows up as a text mismatch and not as an exception.
    EXPECT_EQ(files().files["/tmp/primes.txt"], kSharedText);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].type, UIActivityTypeSaveToFile);
    EXPECT_TRUE(outcomes[0].completed);
    EXPECT_FALSE(outcomes[0].error);
    EXPECT_FALSE(screen->presentedViewController());
}

// What is at the path decides the question; Cancel goes back to the path, Replace replaces.
TEST_F(SaveToFile, ReplacesAFileOrALinkOnlyWhenTheUserConfirms) {
    struct Case {
        bool isLink;
        const char* question;
    };
    // Both passes use the same screen, which works because a confirmed replace closes the sheet at
    // the end of the first pass.
    for (const Case& entry :
         {Case{false, "Replace the file?"}, Case{true, "Replace the symbolic link?"}}) {
        SCOPED_TRACE(entry.question);
        outcomes.clear();
        // Starts each pass from a known state. In the link pass the regular file is removed again,
        // so the path is either a file or a link and not both, and the question can depend on
        // nothing else.
        files().files = {{"/tmp/old.txt", "old\n"}};
        files().symbolicLinks.clear();
        if (entry.isLink) {
            files().files.clear();
            files().symbolicLinks = {"/tmp/old.txt"};
        }
        const auto sheet = naming();
        saveAt(*sheet, "/tmp/old.txt");
        ASSERT_EQ(sheet->stage(), UIActivityViewController::Stage::confirmingReplace);
        EXPECT_TRUE(showsLabel(sheet->view(), entry.question));
        // Asking must not touch the path: the file pass still counts 1 entry, and the link pass
        // still counts 0 because a link is kept in a separate list.
        EXPECT_EQ(files().files.count("/tmp/old.txt"), entry.isLink ? 0u : 1u);
        EXPECT_TRUE(outcomes.empty());

        sheet->cancel();
        EXPECT_EQ(sheet->stage(), UIActivityViewController::Stage::namingFile);
        EXPECT_EQ(sheet->pathField()->text(), "/tmp/old.txt") << "the path is kept to edit";
        EXPECT_EQ(harness.firstResponder(), sheet->pathField());
        // Pressing return with the unchanged path asks the question again. The earlier Cancel is
        // not remembered as an answer, so Replace has to be tapped on the second question.
        ASSERT_TRUE(harness.pressReturn(*sheet->pathField()));
        ASSERT_TRUE(harness.tap(*findButtonTitled(sheet->view(), "Replace")));
        harness.settle();
        // Looks at the last request because the list keeps growing across both passes. The flag is
        // true only for a save the user has agreed may replace what is there.
        EXPECT_EQ(files().requests.back(), std::make_pair(std::string("/tmp/old.txt"), true));
        EXPECT_EQ(files().files["/tmp/old.txt"], kSharedText);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_TRUE(outcomes[0].completed);
    }
}

TEST_F(SaveToFile, AFailedSaveKeepsTheSheetWithTheProblemSoNothingIsLost) {
    // The service's own message is expected to reach the user word for word, so the checks below
    // compare with this string.
    files().failing = "Could not save /nope/a.txt: the folder /nope does not exist.";
    const auto sheet = naming();
    saveAt(*sheet, "/nope/a.txt");
    // The sheet returns to the path instead of completing, which leaves the typed path to correct
    // and the text still to be shared.
    EXPECT_EQ(sheet->stage(), UIActivityViewController::Stage::namingFile);
    EXPECT_EQ(sheet->notice(), files().failing);
    EXPECT_TRUE(showsLabel(sheet->view(), *files().failing));
    EXPECT_EQ(sheet->pathField()->text(), "/nope/a.txt");
    EXPECT_TRUE(outcomes.empty()) << "no error reaches the screen";

    sheet->cancel(); // back to the activities: the text can still be copied
    EXPECT_EQ(sheet->stage(), UIActivityViewController::Stage::choosingActivity);
    // The notice belongs to the failed save, so it must not stay on display once the user has left
    // that stage.
    EXPECT_FALSE(sheet->notice());
    ASSERT_TRUE(harness.chooseShareActivity("Copy"));
    harness.settle();
    EXPECT_EQ(harness.pasteboardString(), kSharedText);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].type, UIActivityTypeCopyToPasteboard);
}

// The two causes lead to different choices. With no mail program another try cannot succeed, so
// the Mail button goes; when a program is there but refused the text, the button stays for another
// try.
TEST_F(ShareSheet, MailWithoutAMailProgramSaysSoAndOffersTheOthers) {
    struct Case {
        bool missing;
        const char* notice;
        bool mailStillOffered;
    };
    for (const Case& entry :
         {Case{true, "No mail program found. Copy the text, or save it to a file, instead.", false},
          Case{false,
               "The mail program could not take the text. Copy it, or save it to a file, "
               "instead.",
               true}}) {
        SCOPED_TRACE(entry.notice);
        // Needed because the cancel at the end of the previous pass completed a sheet and left an
        // outcome behind.
        outcomes.clear();
        harness.services().mail->noMailProgram = entry.missing;
        // Exactly one of the two switches is on in each pass, so each notice can be traced to a
        // single cause.
        harness.services().mail->failing = !entry.missing;
        const auto sheet = presentSheet();
        ASSERT_TRUE(harness.chooseShareActivity("Mail"));
        harness.settle();
        EXPECT_TRUE(outcomes.empty()) << "the sheet stays, with no \"Unknown error\"";
        EXPECT_EQ(sheet->notice(), entry.notice);
        EXPECT_TRUE(showsLabel(sheet->view(), entry.notice));
        EXPECT_TRUE(findButtonTitled(sheet->view(), "Copy"));
        EXPECT_EQ(findButtonTitled(sheet->view(), "Mail") != nullptr, entry.mailStillOffered);
        // Closes the sheet so that the next pass can present a new one on the same screen.
        sheet->cancel();
        harness.settle();
    }
}

TEST_F(ShareSheet, CancelCompletesWithoutErrorAndMailIsOfferedOnlyWhenItCanBeSent) {
    harness.services().mail->canSend = false;
    auto sheet = presentSheet();
    // The harness returns false when the activity is not on offer; the sheet is still open
    // afterwards and can be cancelled.
    EXPECT_FALSE(harness.chooseShareActivity("Mail"));
    ASSERT_NE(sheet->popoverPresentationController(), nullptr);
    ASSERT_TRUE(harness.cancelShareSheet());
    ASSERT_TRUE(harness.settle());
    ASSERT_EQ(outcomes.size(), 1u);
    // A cancel reports three things at once: no activity type, not completed and no error. Callers
    // can therefore stay quiet instead of showing a problem.
    EXPECT_FALSE(outcomes[0].type);
    EXPECT_FALSE(outcomes[0].completed);
    EXPECT_FALSE(outcomes[0].error);

    // A new sheet is presented after the change, so the test does not depend on an open sheet
    // noticing that mail has become available.
    harness.services().mail->canSend = true;
    presentSheet();
    ASSERT_TRUE(harness.chooseShareActivity("Mail"));
    ASSERT_EQ(harness.services().mail->sent.size(), 1u);
    EXPECT_EQ(harness.services().mail->sent[0].body,
              "The number 97 is prime\n\nhttps://example.org");
}

// A mail service answering on a later turn: the sheet takes nothing else meanwhile, the
// answer then acts as an answer at once does; a sheet closed meanwhile ignores it.
TEST_F(ShareSheet, AMailAnsweredLaterHoldsTheSheetUntilItsAnswer) {
    auto& mail = *harness.services().mail;
    mail.answeringLater = true;
    mail.noMailProgram = true;
    const auto sheet = presentSheet();
    ASSERT_TRUE(harness.chooseShareActivity("Mail"));
    EXPECT_TRUE(sheet->isMailing());
    // Calls the sheet directly instead of tapping a button, so it is the sheet itself that must
    // refuse a second activity while the mail is unanswered.
    EXPECT_FALSE(sheet->performActivity(UIActivityTypeCopyToPasteboard));
    EXPECT_FALSE(harness.pasteboardString());
    // Delivers the held answer now and returns how many were delivered; 1 shows that the refused
    // copy added no second mail.
    EXPECT_EQ(mail.answerHeld(), 1u);
    EXPECT_FALSE(sheet->isMailing());
    EXPECT_EQ(sheet->notice(),
              "No mail program found. Copy the text, or save it to a file, instead.");
    EXPECT_TRUE(outcomes.empty());

    sheet->cancel();
    ASSERT_TRUE(harness.settle());
    outcomes.clear();

    mail.noMailProgram = false;
    const auto second = presentSheet();
    ASSERT_TRUE(second->performActivity(UIActivityTypeMail));
    // Unlike the copy tried above, Cancel is accepted while the mail is unanswered, so a slow mail
    // service cannot trap the user in the sheet.
    second->cancel();
    ASSERT_TRUE(harness.settle());
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].type) << "a cancel";
    // The answer is still held and still delivered although its sheet has closed. The count of
    // outcomes must stay at 1, or the screen would hear of one sheet twice.
    EXPECT_EQ(mail.answerHeld(), 1u);
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(outcomes.size(), 1u) << "the answer after Cancel comes to nothing";
}

TEST(Alert, ChoosingAnActionDismissesThenRunsItsHandler) {
    ToolkitHarness harness;
    auto screen = std::make_shared<UIViewController>();
    harness.show(screen);
    std::vector<std::string> seen;
    auto alert = UIAlertController::alertControllerWithTitleMessagePreferredStyle(
        "Title", "Message", UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitleStyleHandler(
        "OK", UIAlertActionStyleDefault, [&](const std::shared_ptr<UIAlertAction>& action) {
            // Notes, while the handler runs, whether the alert is still presented, so the text
            // itself proves the order of closing and calling.
            seen.push_back(*action->title() +
                           (screen->presentedViewController() ? " over alert" : " after close"));
        }));
    screen->presentViewControllerAnimatedCompletion(alert, true, nullptr);
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(harness.presentedAlert(), alert);
    EXPECT_NE(findButtonTitled(alert->view(), "OK"), nullptr);

    // There is no action with this title, so nothing is chosen and the alert stays open for the
    // next line.
    EXPECT_FALSE(harness.chooseAlertAction("Cancel"));
    ASSERT_TRUE(harness.chooseAlertAction("OK"));
    // Choosing only starts the dismissal. The handler waits for it to finish, which lets a handler
    // present another controller on the same screen.
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(seen, (std::vector<std::string>{"OK after close"}));
    EXPECT_EQ(harness.presentedAlert(), nullptr);
}

// Records each result and closes the composer, since the composer leaves its dismissal to the
// delegate. Only the presence of an error is kept, so errors[i] belongs to results[i].
class MailDelegate : public NSObject, public MFMailComposeViewControllerDelegate {
public:
    void
    mailComposeControllerDidFinishWithResultError(MFMailComposeViewController& controller,
                                                  MFMailComposeResult result,
                                                  const std::optional<NSError>& error) override {
        results.push_back(result);
        errors.push_back(error.has_value());
        controller.dismissViewControllerAnimatedCompletion(true, nullptr);
    }
    std::vector<MFMailComposeResult> results;
    std::vector<bool> errors;
};

TEST(MailComposer, SendingHandsTheMessageToTheMailService) {
    ToolkitHarness harness;
    auto screen = std::make_shared<UIViewController>();
    harness.show(screen);
    auto delegate = std::make_shared<MailDelegate>();
    EXPECT_TRUE(MFMailComposeViewController::canSendMail());
    auto composer = std::make_shared<MFMailComposeViewController>();
    composer->setMailComposeDelegate(delegate);
    composer->setToRecipients({"maker@example.org"});
    composer->setSubject("Quorvex - Prime Numbers v. 1.0.0");
    // The false marks the body as plain text, and the body is expected to reach the service
    // without changes.
    composer->setMessageBodyIsHTML("Hi, I have a question about your app.", false);
    screen->presentViewControllerAnimatedCompletion(composer, true, nullptr);
    ASSERT_TRUE(harness.settle());

    composer->send();
    // No settle() is needed here: the service answers at once, so the message, the delegate's
    // result and the dismissal are all complete when send() returns.
    ASSERT_EQ(harness.services().mail->sent.size(), 1u);
    const auto& mail = harness.services().mail->sent[0];
    EXPECT_EQ(mail.recipients, std::vector<std::string>{"maker@example.org"});
    EXPECT_EQ(mail.subject, "Quorvex - Prime Numbers v. 1.0.0");
    EXPECT_EQ(mail.body, "Hi, I have a question about your app.");
    EXPECT_EQ(delegate->results, std::vector<MFMailComposeResult>{MFMailComposeResultSent});
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    harness.services().mail->failing = true;
    // The composer is no longer presented, but the test still holds it, so sending again exercises
    // the failure path without presenting it a second time.
    composer->send();
    EXPECT_EQ(delegate->results.back(), MFMailComposeResultFailed);
    EXPECT_TRUE(delegate->errors.back());
    harness.services().mail->canSend = false;
    // The static query follows the harness's current mail service: it was true at the start of the
    // test and turns false as soon as the switch changes.
    EXPECT_FALSE(MFMailComposeViewController::canSendMail());
}

// While the mail service has not answered, the message is on its way: Send and Cancel are
// disabled and do nothing; the answer then reaches the delegate.
TEST(MailComposer, WaitsForALaterAnswerWithItsButtonsDisabled) {
    ToolkitHarness harness;
    auto screen = std::make_shared<UIViewController>();
    harness.show(screen);
    auto delegate = std::make_shared<MailDelegate>();
    auto composer = std::make_shared<MFMailComposeViewController>();
    composer->setMailComposeDelegate(delegate);
    screen->presentViewControllerAnimatedCompletion(composer, true, nullptr);
    ASSERT_TRUE(harness.settle());
    auto& mail = *harness.services().mail;
    mail.answeringLater = true;
    // The held answer will be a failure. That leaves a message the user may want to send again, so
    // the buttons must come back afterwards.
    mail.failing = true;
    const auto send = findButtonTitled(composer->view(), "Send");
    const auto cancel = findButtonTitled(composer->view(), "Cancel");
    ASSERT_TRUE(send && cancel);

    send->performPrimaryAction();
    EXPECT_TRUE(composer->isSending());
    EXPECT_FALSE(send->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
    // These direct calls bypass the disabled buttons, so the composer itself has to ignore them. A
    // second send would make the held count below 2, and a cancel would already have given the
    // delegate a result.
    composer->send();
    composer->cancel();
    EXPECT_TRUE(delegate->results.empty());
    EXPECT_EQ(mail.answerHeld(), 1u) << "one message handed on";
    EXPECT_EQ(delegate->results, std::vector<MFMailComposeResult>{MFMailComposeResultFailed});
    EXPECT_TRUE(send->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
}

// Plays the screen behind the voice shortcut button: it presents the sheets the button hands it,
// closes them when they report back, and logs the steps. Cancelling or updating closes the sheet
// without adding to the log.
class VoiceShortcutHost : public UIViewController,
                          public INUIAddVoiceShortcutButtonDelegate,
                          public INUIAddVoiceShortcutViewControllerDelegate,
                          public INUIEditVoiceShortcutViewControllerDelegate {
public:
    void presentAddVoiceShortcutViewControllerForAddVoiceShortcutButton(
        const std::shared_ptr<INUIAddVoiceShortcutViewController>& controller,
        INUIAddVoiceShortcutButton&) override {
        // Set before presenting, so the sheet has someone to report to from the moment the user
        // can act on it.
        controller->setDelegate(sharedAs<VoiceShortcutHost>());
        presentViewControllerAnimatedCompletion(controller, true, nullptr);
        events.push_back("add sheet");
    }
    void presentEditVoiceShortcutViewControllerForAddVoiceShortcutButton(
        const std::shared_ptr<INUIEditVoiceShortcutViewController>& controller,
        INUIAddVoiceShortcutButton&) override {
        controller->setDelegate(sharedAs<VoiceShortcutHost>());
        presentViewControllerAnimatedCompletion(controller, true, nullptr);
        events.push_back("edit sheet");
    }
    void addVoiceShortcutViewControllerDidFinishWithVoiceShortcutError(
        INUIAddVoiceShortcutViewController& controller,
        const std::shared_ptr<INVoiceShortcut>& voiceShortcut,
        const std::optional<NSError>&) override {
        // The phrase goes into the log, so the test can see that the suggested phrase of the
        // activity became the phrase of the stored shortcut.
        events.push_back("added " + voiceShortcut->invocationPhrase());
        controller.dismissViewControllerAnimatedCompletion(true, nullptr);
    }
    void addVoiceShortcutViewControllerDidCancel(
        INUIAddVoiceShortcutViewController& controller) override {
        controller.dismissViewControllerAnimatedCompletion(true, nullptr);
    }
    void editVoiceShortcutViewControllerDidUpdateVoiceShortcutError(
        INUIEditVoiceShortcutViewController& controller, const std::shared_ptr<INVoiceShortcut>&,
        const std::optional<NSError>&) override {
        controller.dismissViewControllerAnimatedCompletion(true, nullptr);
    }
    void editVoiceShortcutViewControllerDidDeleteVoiceShortcutWithIdentifier(
        INUIEditVoiceShortcutViewController& controller, const std::string&) override {
        events.push_back("deleted");
        controller.dismissViewControllerAnimatedCompletion(true, nullptr);
    }
    void editVoiceShortcutViewControllerDidCancel(
        INUIEditVoiceShortcutViewController& controller) override {
        controller.dismissViewControllerAnimatedCompletion(true, nullptr);
    }
    std::vector<std::string> events;
};

TEST(VoiceShortcut, TheButtonOffersAddingThenEditing) {
    ToolkitHarness harness;
    auto host = std::make_shared<VoiceShortcutHost>();
    harness.show(host);
    auto activity = std::make_shared<NSUserActivity>("org.example.quorvex.makeRandomShortcut");
    activity->setTitle("Create Random Prime");
    // Used as the invocation phrase when the user adds the shortcut without typing another, which
    // is why the log later reads "added Create Random Prime".
    activity->setSuggestedInvocationPhrase("Create Random Prime");
    auto button =
        std::make_shared<INUIAddVoiceShortcutButton>(INUIAddVoiceShortcutButtonStyleWhiteOutline);
    button->setShortcut(std::make_shared<INShortcut>(activity));
    button->setDelegate(host);
    host->view()->addSubview(button);
    EXPECT_EQ(button->currentTitle(), "Add to Siri");

    ASSERT_TRUE(harness.tap(*button));
    const auto add = harness.topmostAs<INUIAddVoiceShortcutViewController>();
    ASSERT_NE(add, nullptr);
    add->addVoiceShortcut();
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(harness.topmostViewController(), host);
    // The count is 1 only if the list was empty beforehand. The deletion below empties it again.
    ASSERT_EQ(INVoiceShortcut::allVoiceShortcuts().size(), 1u);

    // The same button now leads to the edit sheet, because its shortcut has been added. The choice
    // depends on what is stored at the time of the tap.
    ASSERT_TRUE(harness.tap(*button));
    const auto edit = harness.topmostAs<INUIEditVoiceShortcutViewController>();
    ASSERT_NE(edit, nullptr);
    edit->deleteVoiceShortcut();
    ASSERT_TRUE(harness.settle());
    EXPECT_TRUE(INVoiceShortcut::allVoiceShortcuts().empty());
    EXPECT_EQ(host->events, (std::vector<std::string>{"add sheet", "added Create Random Prime",
                                                      "edit sheet", "deleted"}));
}

// The smallest application: a navigation root from "Main", and a log of what reached it.
class LoggingDelegate : public UIApplicationDelegate {
public:
    // The answer is what the launch callback returns. The application uses it to decide whether a
    // quick action or activity from the launch options is delivered again.
    explicit LoggingDelegate(bool answer) : answer_(answer) {}
    std::shared_ptr<UIWindow> window() const override { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) override { window_ = std::move(window); }
    bool applicationDidFinishLaunchingWithOptions(
        UIApplication&, const std::optional<UIApplicationLaunchOptions>& options) override {
        // Builds one string from what is present, for example "launched with window with options",
        // so a single comparison covers the window and the options together.
        events.push_back(std::string("launched") + (window_ ? " with window" : "") +
                         (options ? " with options" : ""));
        return answer_;
    }
    void applicationPerformActionForShortcutItemCompletionHandler(
        UIApplication&, const std::shared_ptr<UIApplicationShortcutItem>& item,
        std::function<void(bool)>) override {
        events.push_back("quick action " + item->type());
    }
    bool applicationContinueUserActivityRestorationHandler(
        UIApplication&, const std::shared_ptr<NSUserActivity>& activity,
        std::function<void(const std::vector<std::shared_ptr<NSObject>>&)>) override {
        events.push_back("continue " + activity->activityType());
        return true;
    }
    void applicationWillTerminate(UIApplication&) override {
        events.push_back("will terminate, notified " +
                         std::to_string(notified(UIApplicationWillTerminateNotification)));
    }
    // Returns 0 until a test replaces it. The termination test puts the harness's notification
    // counter here, so the count is taken while the delegate is being called.
    std::function<std::size_t(const std::string&)> notified = [](const std::string&) {
        return std::size_t{0};
    };
    std::vector<std::string> events;

private:
    bool answer_;
    std::shared_ptr<UIWindow> window_;
};

// Must run before harness.launch(), which makes the window from the initial scene of "Main". The
// factory builds a new navigation controller on each call, so launches do not share one.
void registerMain() {
    UIStoryboard::registerScene("Main", "Root",
                                {[] {
                                     return std::make_shared<UINavigationController>(
                                         std::make_shared<UIViewController>());
                                 },
                                 nullptr});
    UIStoryboard::setInitialViewControllerIdentifier("Main", "Root");
}

TEST(Application, LaunchBuildsTheWindowFromMainAndCallsTheDelegate) {
    ToolkitHarness harness;
    registerMain();
    auto delegate = std::make_shared<LoggingDelegate>(true);
    ASSERT_TRUE(harness.launch(delegate, {"--quorvexScreenshots"}));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"launched with window"});
    ASSERT_NE(harness.navigationController(), nullptr);
    EXPECT_TRUE(harness.navigationController()->topViewController()->isVisible());
    // The program name comes first, as in argv, and the arguments given to launch() follow it.
    EXPECT_EQ(NSProcessInfo::processInfo().arguments(),
              (std::vector<std::string>{"quorvex", "--quorvexScreenshots"}));
    // Returns the delegate's own answer, which is true for a continued activity.
    EXPECT_TRUE(UIApplication::sharedApplication().continueUserActivity(
        std::make_shared<NSUserActivity>("type")));
    EXPECT_EQ(delegate->events.back(), "continue type");
}

TEST(Application, ALaunchingQuickActionOrActivityArrivesAgainOnlyWhenTheDelegateAnsweredYes) {
    // A launch option and what the delegate hears of it after launching.
    const std::vector<std::pair<UIApplicationLaunchOptions, std::string>> launches{
        {{{UIApplicationLaunchOptionsShortcutItemKey,
           std::make_shared<UIApplicationShortcutItem>("random", "Random Prime")}},
         "quick action random"},
        {{{UIApplicationLaunchOptionsUserActivityKey, std::make_shared<NSUserActivity>("type")}},
         "continue type"},
    };
    for (const auto& [options, delivery] : launches) {
        // Two options and two answers make four launches. A yes gives two events, the launch and
        // the delivery; a no gives the launch alone, since the delegate has then dealt with the
        // option itself.
        for (const bool answer : {true, false}) {
            SCOPED_TRACE(delivery + (answer ? ", yes" : ", no"));
            // A new harness for each pass keeps the delegate, window and application state of one
            // launch out of the next.
            ToolkitHarness harness;
            registerMain();
            auto delegate = std::make_shared<LoggingDelegate>(answer);
            EXPECT_EQ(harness.launch(delegate, {}, options), answer);
            const std::vector<std::string> expected =
                answer ? std::vector<std::string>{"launched with window with options", delivery}
                       : std::vector<std::string>{"launched with window with options"};
            EXPECT_EQ(delegate->events, expected);
        }
    }
}

TEST(Application, TerminatingTellsTheDelegateThenPostsOnce) {
    ToolkitHarness harness;
    registerMain();
    auto delegate = std::make_shared<LoggingDelegate>(true);
    delegate->notified = [&harness](const std::string& name) {
        return harness.notificationCount(name);
    };
    ASSERT_TRUE(harness.launch(delegate, {}));
    auto& application = UIApplication::sharedApplication();
    application.terminate();
    EXPECT_EQ(harness.notificationCount(UIApplicationWillTerminateNotification), 1U);
    // A second call must change nothing: the log keeps its two entries and the notification count
    // stays at 1.
    application.terminate();
    // "notified 0" was recorded inside the delegate's callback, while the count afterwards is 1,
    // so the delegate is told before the notification is posted.
    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"launched with window", "will terminate, notified 0"}));
    EXPECT_EQ(harness.notificationCount(UIApplicationWillTerminateNotification), 1U)
        << "the application ends once";
}

TEST(Application, IdleTimerAndURLsGoThroughTheirServices) {
    ToolkitHarness harness;
    auto& application = UIApplication::sharedApplication();
    application.setIdleTimerDisabled(true);
    EXPECT_TRUE(harness.idleTimerDisabled());
    EXPECT_TRUE(harness.services().displaySleep->inhibited);
    application.setIdleTimerDisabled(false);
    // The history shows that both changes reached the service, in order; the final state alone
    // would look the same if neither had.
    EXPECT_EQ(harness.services().displaySleep->history, (std::vector<bool>{true, false}));

    const auto url = NSURL::URLWithString("https://example.org/app?action=write-review");
    ASSERT_TRUE(url);
    // Empty until the handler runs, so waiting for an answer is kept apart from an answer of
    // false.
    std::optional<bool> opened;
    application.openURLOptionsCompletionHandler(*url, {}, [&](bool ok) { opened = ok; });
    ASSERT_TRUE(harness.runUntil([&] { return opened.has_value(); }));
    EXPECT_TRUE(*opened);
    EXPECT_EQ(harness.services().urlOpening->opened,
              std::vector<std::string>{"https://example.org/app?action=write-review"});
    // Rejected at parsing, so such text cannot reach openURL: spaces are not allowed, neither in
    // the host, and a percent sign must be followed by two hexadecimal digits, which "zz" is not.
    EXPECT_FALSE(NSURL::URLWithString("not a url"));
    EXPECT_FALSE(NSURL::URLWithString("https://exa mple.org"));
    EXPECT_FALSE(NSURL::URLWithString("https://example.org/%zz"));
}

} // namespace
} // namespace quorvex

namespace quorvex {
namespace {

// Piece `n` of a long text is "<n>;" and counts the pieces made.
class CountingText : public TextSource {
public:
    explicit CountingText(std::size_t pieces) : pieces_(pieces) {}
    std::size_t pieceCount() const override { return pieces_; }
    void appendPiece(std::size_t index, std::string& out) const override {
        ++made;
        out += std::to_string(index) + ";";
    }
    // Mutable because appendPiece() is const. It counts calls, not distinct pieces, so reading the
    // same piece twice adds 2.
    mutable std::size_t made = 0;

private:
    std::size_t pieces_;
};

TEST(TextSources, JoinAndReadOnlyThePiecesTheyNeed) {
    const auto counting = std::make_shared<CountingText>(1000);
    const auto joined =
        concatenatedTextSource({makeTextSource("a "), counting, makeTextSource(" z")});
    // Joining keeps the pieces of its parts: 1 for the start, 1000 from the counter and 1 for the
    // end.
    EXPECT_EQ(joined->pieceCount(), 1002u);
    // The 8 bytes are "a " (2) and "0;", "1;" and "2;" (2 each), so reading stops after the third
    // counted piece. The count is checked before wholeText(), which makes all 1000.
    EXPECT_EQ(textPrefix(*joined, 8), "a 0;1;2;");
    EXPECT_EQ(counting->made, 3u);
    const std::string whole = wholeText(*joined);
    EXPECT_TRUE(whole.starts_with("a 0;1;")) << whole.substr(0, 10);
    EXPECT_TRUE(whole.ends_with("998;999; z"));
    EXPECT_EQ(wholeText(*concatenatedTextSource({})), "");
}

class LongShare : public ShareSheet {
protected:
    // Sets no completion handler, so outcomes stays empty in these tests; they watch the sheet,
    // the screen and the file service instead.
    std::shared_ptr<UIActivityViewController> presentLong(std::size_t pieces) {
        text = std::make_shared<CountingText>(pieces);
        sheet = std::make_shared<UIActivityViewController>(
            std::vector<std::shared_ptr<const TextSource>>{text},
            std::vector<std::shared_ptr<NSObject>>{});
        screen->presentViewControllerAnimatedCompletion(sheet, true, nullptr);
        harness.settle();
        return sheet;
    }
    std::shared_ptr<CountingText> text;
    std::shared_ptr<UIActivityViewController> sheet;
};

TEST_F(LongShare, PreviewsOnlyTheStartOfTheText) {
    presentLong(10'000'000);
    const auto labels = findViews<UILabel>(sheet->view(), [](const UILabel&) { return true; });
    ASSERT_FALSE(labels.empty());
    // Relies on the preview being the first label found in the sheet's view.
    const std::string preview = labels.front()->text().value_or("");
    EXPECT_TRUE(preview.starts_with("0;1;2;"));
    EXPECT_TRUE(preview.ends_with("…"));
    // The limit applies to the shared text; the ellipsis that marks the cut takes 3 more bytes in
    // UTF-8.
    EXPECT_LE(preview.size(), kSharePreviewBytes + 3);
    EXPECT_LT(text->made, 2000u) << "the pieces past the preview are never made";
}

// The first slice is written inside save() and each later one in a block on the main run loop, so
// key presses and Cancel get their turn between slices.
TEST_F(LongShare, SavesASlicePerTurnAndCancelStopsIt) {
    // The pieces 0 to 199999 have 1,088,890 digits and 200,000 semicolons, 1,288,890 bytes in all,
    // which is enough to need more than two slices.
    presentLong(200'000); // about 1.3 MB
    ASSERT_TRUE(harness.chooseShareActivity("Save to a file"));
    sheet->save();
    EXPECT_EQ(sheet->stage(), UIActivityViewController::Stage::saving);
    auto& files = *harness.services().fileSaving;
    EXPECT_EQ(files.appends, 1u) << "one slice, then the loop reads keys";
    ASSERT_TRUE(RunLoop::main().hasPendingBlocks());
    // Runs a single turn rather than settle(), which would carry the save through to its end and
    // leave nothing to cancel.
    RunLoop::main().runOnce();
    EXPECT_EQ(files.appends, 2u);
    sheet->cancel();
    EXPECT_EQ(sheet->stage(), UIActivityViewController::Stage::namingFile);
    EXPECT_EQ(sheet->notice(), "Not saved.");
    harness.settle();
    EXPECT_EQ(files.appends, 2u) << "no slice after Cancel";
    // The unfinished save is given up as a whole, so no partial file is left under the chosen
    // path.
    EXPECT_EQ(files.abandoned, 1);
    EXPECT_TRUE(files.files.empty());
    // Starts again from the first piece. The comparison with the whole text below would fail if
    // slices of the cancelled save were kept or skipped.
    sheet->save();
    ASSERT_TRUE(harness.settle());
    ASSERT_EQ(files.files.size(), 1u);
    // The path is the sheet's own suggestion, which this test does not set, so the single file is
    // read through begin() instead of by name.
    EXPECT_EQ(files.files.begin()->second, wholeText(*text));
    EXPECT_FALSE(screen->presentedViewController()) << "a save that worked closes the sheet";
}

} // namespace
} // namespace quorvex
