/*
 * Taps the about button of the launched application, picks an entry by its title and checks what
 * follows: an address opened, a sheet presented, a mail sent or an alert shown. The fixture's
 * choose() carries a tap through to its effect, returnToMenu() makes the menu screen appear
 * afresh, and presented() tells what the navigation controller shows on top. The tests share the
 * menu, table, navigation and harness of the base fixture, and set faults on the harness's
 * services before the step that should meet them.
 */
#include "app_fixture.hpp"
#include "look/app_settings.hpp"
#include "quorvex/version.hpp"
#include "screens/input/random_view_controller.hpp"

#include <string>
#include <vector>

namespace quorvex::testing {
namespace {

const std::string kTitle = "Quorvex - Prime Numbers";

// The application on its menu, with the about menu opened from the about button.
class AboutMenuTest : public LaunchedAppTest {
protected:
    void SetUp() override {
        launch();
        about = menu->aboutButton.lock();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may
        // dereference the button without a check of their own.
        ASSERT_TRUE(about);
    }
    // Opens the about menu as a tap on the about button does, and chooses `title` in it.
    void choose(const std::string& title) {
        ASSERT_TRUE(harness.tap(*about));
        ASSERT_TRUE(harness.chooseMenuItem(title));
        ASSERT_TRUE(harness.settle());
    }
    // Leaves the menu and comes back, so it is about to be shown again.
    void returnToMenu() {
        // Row 0 serves only as a way off the menu. Coming back is what makes the application build
        // the about menu again, which the tests calling this rely on.
        ASSERT_TRUE(harness.selectRow(*table, 0));
        ASSERT_TRUE(harness.settle());
        ASSERT_TRUE(harness.goBack());
        ASSERT_TRUE(harness.settle());
    }
    std::shared_ptr<UIViewController> presented() const {
        return navigation->presentedViewController();
    }

    std::shared_ptr<UIBarButtonItem> about;
};

TEST_F(AboutMenuTest, TitledWithTheVersionAndFiveActionsInOrder) {
    ASSERT_TRUE(harness.tap(*about));
    const auto shown = harness.presentedMenu();
    ASSERT_TRUE(shown);
    const auto aboutMenu = shown->menu;
    EXPECT_EQ(aboutMenu, about->menu());
    EXPECT_EQ(shown->source.lock(), about);
    EXPECT_EQ(aboutMenu->title(), kTitle + " v. " + kVersion);
    EXPECT_FALSE(aboutMenu->image());
    EXPECT_FALSE(aboutMenu->identifier());
    EXPECT_EQ(aboutMenu->options(), UIMenuOptionsDisplayInline);

    const std::vector<std::pair<std::string, std::string>> expected{
        {"Email Me", "envelope.badge"},
        {"Leave a Review", "hand.thumbsup"},
        {"Tell a Friend", "square.and.arrow.up"},
        {"More By Kestrane", "apps.iphone"},
        {"Add to Siri", "mic.circle"}};
    ASSERT_EQ(aboutMenu->children().size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(index);
        const auto action = std::dynamic_pointer_cast<UIAction>(aboutMenu->children()[index]);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->title(), expected[index].first);
        ASSERT_TRUE(action->image());
        EXPECT_EQ(action->image()->symbolName(), expected[index].second);
        EXPECT_FALSE(action->identifier());
        EXPECT_FALSE(action->discoverabilityTitle());
        EXPECT_EQ(action->attributes(), 0U);
        EXPECT_EQ(action->state(), UIMenuElementStateOff);
    }
}

// Identity is what counts: the same object would fail even with the right texts in it, because the
// title has to be worked out anew at each return. AboutTitleWithoutVersionTest depends on that.
TEST_F(AboutMenuTest, RebuiltEachTimeTheMenuComesBack) {
    const auto first = about->menu();
    returnToMenu();
    ASSERT_TRUE(about->menu());
    EXPECT_NE(about->menu(), first);
}

// Information dictionaries that hold no text version.
class AboutTitleWithoutVersionTest : public AboutMenuTest,
                                     public ::testing::WithParamInterface<NSInfoDictionary> {};

// SetUp has already built a menu from the earlier dictionary, so the new one is set before
// returnToMenu(), which has the title made again. The composer needs no such step, as it is made
// by the very call that is checked.
TEST_P(AboutTitleWithoutVersionTest, TitleAndMailSubjectAreTheNameAlone) {
    NSBundle::mainBundle().setInfoDictionary(GetParam());
    returnToMenu();
    EXPECT_EQ(about->menu()->title(), kTitle);
    EXPECT_EQ(menu->makeMailComposer()->subject(), kTitle);
}

// Three ways to lack a text version: no entries, an entry under another key, and the right key
// holding the integer 2. The last must give the bare name, without " v. 2" after it.
INSTANTIATE_TEST_SUITE_P(
    Dictionaries, AboutTitleWithoutVersionTest,
    ::testing::Values(NSInfoDictionary{},
                      NSInfoDictionary{{"CFBundleIdentifier", std::string("example")}},
                      NSInfoDictionary{{"CFBundleShortVersionString", std::int64_t{2}}}));

// The whole list of opened addresses is compared, so a second opening or a different address fails
// too. Nothing may be left presented, which rules out an alert as well.
TEST_F(AboutMenuTest, LeaveAReviewOpensTheReviewPage) {
    choose("Leave a Review");
    EXPECT_EQ(harness.services().urlOpening->opened,
              std::vector<std::string>{"https://quorvex.example/app?action=write-review"});
    EXPECT_FALSE(presented());
}

TEST_F(AboutMenuTest, MoreByKestraneOpensTheDeveloperPage) {
    choose("More By Kestrane");
    EXPECT_EQ(harness.services().urlOpening->opened,
              std::vector<std::string>{"https://quorvex.example/developer"});
    EXPECT_FALSE(presented());
}

TEST(AboutSettingsTest, TheFixedAddressesFormURLs) {
    for (const std::string_view address :
         {kStorePageAddress, kReviewPageAddress, kDeveloperPageAddress}) {
        EXPECT_TRUE(NSURL::URLWithString(std::string(address))) << address;
    }
}

TEST_F(AboutMenuTest, TellAFriendSharesTheStorePageFromTheAboutButton) {
    choose("Tell a Friend");
    const auto sheet = std::dynamic_pointer_cast<UIActivityViewController>(presented());
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->activityItems().size(), 1U);
    EXPECT_EQ(sheet->sharedText(), "https://quorvex.example/app");
    // Where a share sheet is shown as a popover, as on an iPad, UIKit raises an exception if it
    // has no bar button or view to point from.
    EXPECT_EQ(sheet->popoverPresentationController()->barButtonItem(), about);
    EXPECT_TRUE(sheet->wasPresentedAnimated());
    ASSERT_TRUE(harness.chooseShareActivity("Copy"));
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(harness.pasteboardString(), "https://quorvex.example/app");
    EXPECT_FALSE(presented());
}

TEST_F(AboutMenuTest, AFailedShareOfTheAppShowsUnknownError) {
    harness.services().pasteboard->failing = true;
    choose("Tell a Friend");
    ASSERT_TRUE(harness.chooseShareActivity("Copy"));
    // Waits for the alert itself, as it comes only after the copy has been tried and has failed.
    ASSERT_TRUE(harness.runUntil([&] { return harness.presentedAlert() != nullptr; }));
    EXPECT_EQ(harness.presentedAlert()->title(), "Unknown error");
}

TEST_F(AboutMenuTest, EmailMeComposesToTheMakerAndSends) {
    choose("Email Me");
    const auto composer = std::dynamic_pointer_cast<MFMailComposeViewController>(presented());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->mailComposeDelegate(), menu);
    EXPECT_EQ(composer->toRecipients(), std::vector<std::string>{"hello@quorvex.example"});
    EXPECT_EQ(composer->subject(), kTitle + " v. " + kVersion);
    EXPECT_EQ(composer->messageBody(), "Hi, I have a question about your app.");
    EXPECT_FALSE(composer->isHTML());

    composer->send();
    ASSERT_TRUE(harness.settle());
    ASSERT_EQ(harness.services().mail->sent.size(), 1U);
    const MailMessage& mail = harness.services().mail->sent[0];
    EXPECT_EQ(mail.recipients, composer->toRecipients());
    EXPECT_EQ(mail.subject, composer->subject());
    EXPECT_EQ(mail.body, composer->messageBody());
    EXPECT_FALSE(presented());
}

TEST_F(AboutMenuTest, CancellingTheComposerClosesItAndNothingElse) {
    choose("Email Me");
    const auto composer = std::dynamic_pointer_cast<MFMailComposeViewController>(presented());
    ASSERT_TRUE(composer);
    composer->cancel();
    ASSERT_TRUE(harness.settle());
    EXPECT_FALSE(presented());
    EXPECT_TRUE(harness.services().mail->sent.empty());
}

TEST_F(AboutMenuTest, WithoutMailEmailMeShowsEmailFailedAndNoComposer) {
    harness.services().mail->canSend = false;
    choose("Email Me");
    const auto alert = harness.presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Email Not Sent");
    // The alert is the presented controller itself, so no composer lies beneath it.
    EXPECT_EQ(presented(), alert);
}

TEST_F(AboutMenuTest, AMessageNoMailProgramTookClosesTheComposerAndShowsEmailFailed) {
    for (const bool noMailProgram : {true, false}) {
        SCOPED_TRACE(noMailProgram ? "no mail program" : "the mail program failed");
        // Exactly one fault is on in each round: first noMailProgram, then failing. canSend stays
        // as it was, so the composer still opens and the fault is met only on sending.
        harness.services().mail->noMailProgram = noMailProgram;
        harness.services().mail->failing = !noMailProgram;
        choose("Email Me");
        const auto composer = std::dynamic_pointer_cast<MFMailComposeViewController>(presented());
        ASSERT_TRUE(composer);
        composer->send();
        ASSERT_TRUE(harness.runUntil([&] { return harness.presentedAlert() != nullptr; }));
        const auto alert = harness.presentedAlert();
        EXPECT_EQ(alert->title(), "Email Not Sent");
        EXPECT_EQ(presented(), alert) << "in place of the composer";
        // The alert must be closed before the next round, which opens the about menu again and
        // expects a composer on top.
        ASSERT_TRUE(harness.chooseAlertAction("OK"));
        ASSERT_TRUE(harness.settle());
        EXPECT_FALSE(presented());
    }
}

// The voice-shortcut sheet's views: its shortcut buttons and its Done buttons.
struct SiriSheet {
    std::vector<std::shared_ptr<INUIAddVoiceShortcutButton>> shortcutButtons;
    std::vector<std::shared_ptr<UIButton>> doneButtons;
};

SiriSheet readSiriSheet(const std::shared_ptr<UIView>& view) {
    SiriSheet sheet;
    sheet.shortcutButtons = findViews<INUIAddVoiceShortcutButton>(view);
    // Picked by title, because the platform's INUIAddVoiceShortcutButton is itself a UIButton and
    // a search by type alone could take it in.
    sheet.doneButtons = findViews<UIButton>(
        view, [](const UIButton& button) { return button.currentTitle() == "Done"; });
    return sheet;
}

// The menu keeps one controller for this sheet, and each opening adds a further pair of buttons to
// its view. So the round is also the expected count: one of each after the first opening, two
// after the second.
TEST_F(AboutMenuTest, AddToSiriTwiceHoldsTwoPairsOfButtonsWithTheirConstraints) {
    for (std::size_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        choose("Add to Siri");
        ASSERT_EQ(presented(), menu->addToSiriController);
        EXPECT_TRUE(menu->addToSiriController->wasPresentedAnimated());
        const auto view = menu->addToSiriController->view();
        EXPECT_EQ(view->backgroundColor(), UIColor::systemBackgroundColor());
        const SiriSheet sheet = readSiriSheet(view);
        ASSERT_EQ(sheet.shortcutButtons.size(), round);
        ASSERT_EQ(sheet.doneButtons.size(), round);
        const auto shortcut = sheet.shortcutButtons.back();
        const auto done = sheet.doneButtons.back();
        EXPECT_EQ(shortcut->style(), INUIAddVoiceShortcutButtonStyleWhiteOutline);
        EXPECT_EQ(shortcut->delegate(), menu);
        ASSERT_TRUE(shortcut->shortcut());
        EXPECT_EQ(shortcut->shortcut()->userActivity()->activityType(),
                  randomShortcutActivityType());
        EXPECT_EQ(menu->view()->userActivity(), harness.services().userActivities->current());
        // With the mask translated, UIKit would add constraints of its own from the frame, and
        // these would clash with the ones below.
        EXPECT_FALSE(shortcut->translatesAutoresizingMaskIntoConstraints());
        EXPECT_FALSE(done->translatesAutoresizingMaskIntoConstraints());
        EXPECT_EQ(done->configuration()->style, UIButtonConfigurationStyle::filled);
        EXPECT_EQ(done->configuration()->attributedTitle->attributesAtIndex(0)->font,
                  UIFont::preferredFontForTextStyle(UIFontTextStyleLargeTitle));

        // Every constraint of this round: on the sheet the five between views, on each button
        // its own sizes.
        struct Expected {
            std::shared_ptr<UIView> first;
            NSLayoutAttribute firstAttribute;
            std::shared_ptr<UIView> second;
            NSLayoutAttribute secondAttribute;
            double constant;
        };
        // Four entries tie the buttons to the sheet or to each other and three are sizes, with no
        // second item. Together they place the pair: the shortcut button is centred and 64 high,
        // so it ends 32 below the centre, and Done begins 64 further down, at 96.
        const std::vector<Expected> expected{
            {shortcut, NSLayoutAttributeCenterX, view, NSLayoutAttributeCenterX, 0},
            {shortcut, NSLayoutAttributeCenterY, view, NSLayoutAttributeCenterY, 0},
            {done, NSLayoutAttributeCenterX, view, NSLayoutAttributeCenterX, 0},
            {done, NSLayoutAttributeTop, shortcut, NSLayoutAttributeBottom, 64},
            {done, NSLayoutAttributeWidth, nullptr, NSLayoutAttributeNotAnAttribute, 120},
            {shortcut, NSLayoutAttributeWidth, nullptr, NSLayoutAttributeNotAnAttribute, 320},
            {shortcut, NSLayoutAttributeHeight, nullptr, NSLayoutAttributeNotAnAttribute, 64},
        };
        std::vector<std::shared_ptr<NSLayoutConstraint>> installed;
        // UIKit keeps an active constraint on the nearest common ancestor of its two items, and a
        // size on the view it applies to, so all three views have to be searched.
        for (const auto& holder :
             {view, std::shared_ptr<UIView>(done), std::shared_ptr<UIView>(shortcut)}) {
            for (const auto& constraint : holder->constraints()) {
                // In the second round the sheet still holds the first pair's constraints; keeping
                // only those that start at the new pair leaves seven again.
                if (constraint->firstItem() == shortcut || constraint->firstItem() == done) {
                    installed.push_back(constraint);
                }
            }
        }
        // The expected entries all differ, so an equal count plus a match for each of them below
        // proves that there is no extra constraint.
        ASSERT_EQ(installed.size(), expected.size());
        for (const Expected& want : expected) {
            const bool found = std::any_of(installed.begin(), installed.end(), [&](const auto& c) {
                return c->isActive() && c->firstItem() == want.first &&
                       c->firstAttribute() == want.firstAttribute &&
                       c->secondItem() == want.second &&
                       c->secondAttribute() == want.secondAttribute &&
                       c->constant() == want.constant;
            });
            EXPECT_TRUE(found) << want.firstAttribute << " " << want.constant;
        }

        ASSERT_TRUE(harness.tap(*done));
        ASSERT_TRUE(harness.settle());
        EXPECT_FALSE(presented());
    }
}

TEST_F(AboutMenuTest, TheShortcutSheetsCloseOnEveryAnswer) {
    choose("Add to Siri");
    const auto shortcut = readSiriSheet(menu->addToSiriController->view()).shortcutButtons.at(0);
    // The add and edit sheets are presented by the voice-shortcut sheet, not by the navigation
    // controller, so presented() can't see them.
    const auto sheetOnTop = [&] { return menu->addToSiriController->presentedViewController(); };

    // Cancel, then add: the add sheet, presented by the voice-shortcut sheet.
    for (const bool adds : {false, true}) {
        // Cancelling comes first because it leaves nothing added: the second tap still meets the
        // add sheet, and adding then turns the button to editing for the loop below.
        ASSERT_TRUE(harness.tap(*shortcut));
        const auto add =
            std::dynamic_pointer_cast<INUIAddVoiceShortcutViewController>(sheetOnTop());
        ASSERT_TRUE(add);
        EXPECT_EQ(add->delegate(), menu);
        adds ? add->addVoiceShortcut() : add->cancel();
        ASSERT_TRUE(harness.settle());
        EXPECT_FALSE(sheetOnTop());
        EXPECT_EQ(presented(), menu->addToSiriController);
    }
    // Once added, the button opens the edit sheet: update, cancel, then delete.
    for (int answer = 0; answer < 3; ++answer) {
        ASSERT_TRUE(harness.tap(*shortcut));
        const auto edit =
            std::dynamic_pointer_cast<INUIEditVoiceShortcutViewController>(sheetOnTop());
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->delegate(), menu);
        // Deleting comes last, as updating and cancelling keep the shortcut and so the next tap
        // opens the edit sheet again.
        if (answer == 0) {
            edit->updateVoiceShortcut("New Prime");
        } else if (answer == 1) {
            edit->cancel();
        } else {
            edit->deleteVoiceShortcut();
        }
        ASSERT_TRUE(harness.settle());
        EXPECT_FALSE(sheetOnTop());
    }
    EXPECT_TRUE(INVoiceShortcut::allVoiceShortcuts().empty());
    EXPECT_FALSE(harness.presentedAlert());
}

} // namespace
} // namespace quorvex::testing
