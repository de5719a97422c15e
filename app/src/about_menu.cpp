// The about menu of the main menu, its five actions and the sheets they open.
#include "app/main_menu_table_view_controller.hpp"
#include "entry/share_texts.hpp"
#include "look/app_settings.hpp"
#include "look/interface_settings.hpp"
#include "platform/layout_constraint.hpp"
#include "platform/ns_url.hpp"
#include "platform/ui_application.hpp"
#include "platform/ui_navigation_controller.hpp"
#include "screens/input/random_view_controller.hpp"
#include "screens/results/text_share_sheet.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <variant>

namespace quorvex {

namespace {

constexpr const char* kAppTitle = "Quorvex - Prime Numbers";
// The spaces belong to the separator: with version 2.1 the title reads "Quorvex - Prime Numbers v.
// 2.1".
constexpr const char* kVersionSeparator = " v. ";
constexpr const char* kMailBody = "Hi, I have a question about your app.";
constexpr const char* kInvalidReviewAddress = "Expected a valid URL";
constexpr const char* kDoneTitle = "Done";

// The voice-shortcut sheet: the shortcut button in the centre, Done below it.
constexpr double kShortcutButtonWidth = 320;
constexpr double kShortcutButtonHeight = 64;
// Measured from the bottom edge of the shortcut button to the top edge of Done, not between their
// centres.
constexpr double kDoneButtonGap = 64;
constexpr double kDoneButtonWidth = 120;

// A stop for a broken fixed setting: the program cannot go on without it.
[[noreturn]] void fatalError(const char* message) {
    std::fprintf(stderr, "quorvex: %s\n", message);
    std::abort();
}

using Action = void (MainMenuTableViewController::*)();

// One child of the about menu.
struct AboutItem {
    const char* title;
    const char* symbol;
    // Takes nothing and returns nothing, so an action that fails has to tell the user itself, as
    // emailMe does with an alert.
    Action action;
};

// The order here is the order in the menu, because makeAboutMenu walks the table from front to
// back. A new entry needs a public method without parameters and a matching array size.
constexpr std::array<AboutItem, 5> kAboutItems{{
    {"Email Me", "envelope.badge", &MainMenuTableViewController::emailMe},
    {"Leave a Review", "hand.thumbsup", &MainMenuTableViewController::openReviewPage},
    {"Tell a Friend", "square.and.arrow.up", &MainMenuTableViewController::shareApp},
    {"More By Kestrane", "apps.iphone", &MainMenuTableViewController::openDeveloperPage},
    {"Add to Siri", "mic.circle", &MainMenuTableViewController::showAddToSiri},
}};

// Passes no options and no completion handler, so the callers never learn whether the address was
// opened.
void openURL(const NSURL& url) {
    UIApplication::sharedApplication().openURLOptionsCompletionHandler(url, {}, nullptr);
}

} // namespace

std::string appTitleWithVersion() {
    std::string title = kAppTitle;
    const auto version =
        NSBundle::mainBundle().objectForInfoDictionaryKey(std::string(kBundleShortVersionKey));
    if (version) {
        // The dictionary value is a variant, and get_if gives null when it holds something other
        // than text. A missing version and one of another type therefore both leave the bare
        // title.
        if (const auto* text = std::get_if<std::string>(&*version)) {
            title += kVersionSeparator + *text;
        }
    }
    return title;
}

// Turns each row of kAboutItems into an action and puts them under a title that is worked out
// afresh on each call.
std::shared_ptr<UIMenu> MainMenuTableViewController::makeAboutMenu() {
    // The handlers live as long as the menu does. A strong pointer in them would let the menu keep
    // its own screen alive, so each handler locks the weak one when chosen and does nothing once
    // the screen is gone.
    const std::weak_ptr<MainMenuTableViewController> weakSelf =
        sharedAs<MainMenuTableViewController>();
    std::vector<std::shared_ptr<UIMenuElement>> children;
    for (const AboutItem& item : kAboutItems) {
        children.push_back(UIAction::actionWithTitleImageIdentifierHandler(
            item.title, UIImage::systemImageNamed(item.symbol), std::nullopt,
            [weakSelf, action = item.action](UIAction& /*chosen*/) {
                if (const auto self = weakSelf.lock()) {
                    ((*self).*action)();
                }
            }));
    }
    return UIMenu::menuWithTitleImageIdentifierOptionsChildren(
        appTitleWithVersion(), std::nullopt, std::nullopt, UIMenuOptionsDisplayInline,
        std::move(children));
}

// Shares the store page address as text. The about button goes along as a locked weak outlet, so
// it is null when the button no longer exists, and the callback holds the screen weakly for the
// same reason as the menu handlers.
void MainMenuTableViewController::shareApp() {
    const std::weak_ptr<MainMenuTableViewController> weakSelf =
        sharedAs<MainMenuTableViewController>();
    presentViewControllerAnimatedCompletion(
        makeTextShareSheet(makeTextSource(std::string(kStorePageAddress)),
                           shareFileNameOf("link", {}), aboutButton.lock(),
                           [weakSelf] {
                               if (const auto self = weakSelf.lock()) {
                                   self->presentAlert(AlertReason::unknownError);
                               }
                           }),
        true, nullptr);
}

void MainMenuTableViewController::openReviewPage() {
    const auto url = NSURL::URLWithString(std::string(kReviewPageAddress));
    if (!url) {
        // A fixed setting that does not form an address is a fault of the build, not of use.
        fatalError(kInvalidReviewAddress);
    }
    openURL(*url);
}

// Unlike openReviewPage, an address that does not parse is not fatal here: the user gets an alert
// and the application goes on.
void MainMenuTableViewController::openDeveloperPage() {
    const auto url = NSURL::URLWithString(std::string(kDeveloperPageAddress));
    if (!url) {
        presentAlert(AlertReason::unknownError);
        return;
    }
    openURL(*url);
}

// The composer is presented only when the device can send mail; otherwise the user sees the same
// alert that a failed send gives in mailComposeControllerDidFinishWithResultError.
void MainMenuTableViewController::emailMe() {
    const auto composer = makeMailComposer();
    if (MFMailComposeViewController::canSendMail()) {
        presentViewControllerAnimatedCompletion(composer, true, nullptr);
    } else {
        presentAlert(AlertReason::emailFailed);
    }
}

std::shared_ptr<MFMailComposeViewController> MainMenuTableViewController::makeMailComposer() {
    auto composer = std::make_shared<MFMailComposeViewController>();
    // The composer does not close itself. It reports to its delegate, and
    // mailComposeControllerDidFinishWithResultError dismisses it, so without this line it would
    // stay on screen.
    composer->setMailComposeDelegate(sharedAs<MainMenuTableViewController>());
    composer->setToRecipients({std::string(kContactEmailAddress)});
    composer->setSubject(appTitleWithVersion());
    // The false marks the body as plain text, so its characters are not read as HTML.
    composer->setMessageBodyIsHTML(kMailBody, false);
    return composer;
}

void MainMenuTableViewController::mailComposeControllerDidFinishWithResultError(
    MFMailComposeViewController& controller, MFMailComposeResult result,
    const std::optional<NSError>& /*error*/) {
    // Sent, saved and cancelled need no word to the user, so the composer just closes.
    if (result != MFMailComposeResultFailed) {
        controller.dismissViewControllerAnimatedCompletion(true, nullptr);
        return;
    }
    // A message no mail program took is said to be unsent, as where there is no mail program.
    const std::weak_ptr<MainMenuTableViewController> weakSelf =
        sharedAs<MainMenuTableViewController>();
    // The alert waits for the completion because it is presented over this screen, which is still
    // presenting the composer until the dismissal ends. The weak pointer covers a screen that goes
    // away in the meantime.
    controller.dismissViewControllerAnimatedCompletion(true, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->presentAlert(AlertReason::emailFailed);
        }
    });
}

// Fills the sheet of addToSiriController with the shortcut button and Done, then presents it. The
// button later calls back into the two present methods below, which put the add or edit sheet on
// top of this one.
void MainMenuTableViewController::showAddToSiri() {
    const auto self = sharedAs<MainMenuTableViewController>();
    auto shortcutButton =
        std::make_shared<INUIAddVoiceShortcutButton>(INUIAddVoiceShortcutButtonStyleWhiteOutline);
    // One activity object serves three uses: it is tied to the menu's view, made current, and
    // wrapped as the shortcut that the button offers. Replacing it in one place only would let the
    // button offer a different activity from the current one.
    const auto activity = makeRandomShortcutActivity();
    view()->setUserActivity(activity);
    activity->becomeCurrent();
    shortcutButton->setShortcut(std::make_shared<INShortcut>(activity));
    shortcutButton->setDelegate(self);
    // Needed for views placed by constraints: left on, the autoresizing mask adds constraints of
    // its own that clash with those activated below. The same holds for Done.
    shortcutButton->setTranslatesAutoresizingMaskIntoConstraints(false);

    const auto sheet = addToSiriController->view();
    sheet->addSubview(shortcutButton);
    sheet->setBackgroundColor(UIColor::systemBackgroundColor());
    // The front end places views by their layout rather than by constraints: the buttons are
    // stacked, centred, a row apart.
    ViewLayout layout;
    layout.spacing = kSceneSpacing;
    layout.alignment = LayoutAlignment::center;
    sheet->setLayout(layout);

    auto configuration = UIButtonConfiguration::filledButtonConfiguration();
    NSTextAttributes attributes;
    attributes.font = UIFont::preferredFontForTextStyle(UIFontTextStyleLargeTitle);
    configuration.attributedTitle = NSAttributedString(kDoneTitle, attributes);
    auto done = std::make_shared<UIButton>();
    done->setConfiguration(std::move(configuration));
    done->setRole(UIButtonRoleCancel); // Done only closes the sheet, so Esc presses it.
    done->setTranslatesAutoresizingMaskIntoConstraints(false);
    done->addTargetActionForControlEvents(self, &MainMenuTableViewController::closeSiriTapped,
                                          UIControlEventTouchUpInside);
    sheet->addSubview(done);

    // Both buttons must already be subviews of the sheet, since a constraint needs its views to
    // share an ancestor. By these numbers, a sheet whose centre is at 400 has the 64 high shortcut
    // button from 368 to 432, and Done starts 64 lower, at 496.
    NSLayoutConstraint::activateConstraints({
        shortcutButton->centerXAnchor().constraintEqualToAnchor(sheet->centerXAnchor()),
        shortcutButton->centerYAnchor().constraintEqualToAnchor(sheet->centerYAnchor()),
        done->centerXAnchor().constraintEqualToAnchor(sheet->centerXAnchor()),
        done->topAnchor().constraintEqualToAnchorConstant(shortcutButton->bottomAnchor(),
                                                          kDoneButtonGap),
        done->widthAnchor().constraintEqualToConstant(kDoneButtonWidth),
        shortcutButton->widthAnchor().constraintEqualToConstant(kShortcutButtonWidth),
        shortcutButton->heightAnchor().constraintEqualToConstant(kShortcutButtonHeight),
    });

    // The navigation controller presents the sheet. When this screen is not inside one, the sheet
    // is prepared but not shown.
    if (const auto navigation = navigationController()) {
        navigation->presentViewControllerAnimatedCompletion(addToSiriController, true, nullptr);
    }
}

// Closes the sheet that showAddToSiri presented. The controller itself is a member of this screen
// and outlives the dismissal, ready for the next use.
void MainMenuTableViewController::closeSiriTapped() {
    addToSiriController->dismissViewControllerAnimatedCompletion(true, nullptr);
}

void MainMenuTableViewController::presentAddVoiceShortcutViewControllerForAddVoiceShortcutButton(
    const std::shared_ptr<INUIAddVoiceShortcutViewController>& controller,
    INUIAddVoiceShortcutButton& /*button*/) {
    // The delegate must be set before the sheet appears, because the sheet relies on the callbacks
    // below to be closed.
    controller->setDelegate(sharedAs<MainMenuTableViewController>());
    // Presented from addToSiriController rather than from this screen, because that sheet is
    // already up and the new one has to go over it.
    addToSiriController->presentViewControllerAnimatedCompletion(controller, true, nullptr);
}

void MainMenuTableViewController::presentEditVoiceShortcutViewControllerForAddVoiceShortcutButton(
    const std::shared_ptr<INUIEditVoiceShortcutViewController>& controller,
    INUIAddVoiceShortcutButton& /*button*/) {
    // As with the add sheet, this screen becomes the delegate so that an update, a deletion or a
    // cancel closes the edit sheet.
    controller->setDelegate(sharedAs<MainMenuTableViewController>());
    addToSiriController->presentViewControllerAnimatedCompletion(controller, true, nullptr);
}

void MainMenuTableViewController::addVoiceShortcutViewControllerDidFinishWithVoiceShortcutError(
    INUIAddVoiceShortcutViewController& controller,
    const std::shared_ptr<INVoiceShortcut>& /*voiceShortcut*/,
    const std::optional<NSError>& /*error*/) {
    // Closes only the add sheet; the sheet with the shortcut button stays beneath it until Done is
    // pressed. Neither the shortcut nor the error is read, so both outcomes end alike.
    controller.dismissViewControllerAnimatedCompletion(true, nullptr);
}

void MainMenuTableViewController::addVoiceShortcutViewControllerDidCancel(
    INUIAddVoiceShortcutViewController& controller) {
    controller.dismissViewControllerAnimatedCompletion(true, nullptr);
}

void MainMenuTableViewController::editVoiceShortcutViewControllerDidUpdateVoiceShortcutError(
    INUIEditVoiceShortcutViewController& controller,
    const std::shared_ptr<INVoiceShortcut>& /*voiceShortcut*/,
    const std::optional<NSError>& /*error*/) {
    // The voice-shortcut button holds the shortcut, so nothing is stored on this screen after an
    // update.
    controller.dismissViewControllerAnimatedCompletion(true, nullptr);
}

void MainMenuTableViewController::
    editVoiceShortcutViewControllerDidDeleteVoiceShortcutWithIdentifier(
        INUIEditVoiceShortcutViewController& controller, const std::string& /*identifier*/) {
    // The identifier is not needed, as this screen keeps no list of voice shortcuts to remove it
    // from.
    controller.dismissViewControllerAnimatedCompletion(true, nullptr);
}

void MainMenuTableViewController::editVoiceShortcutViewControllerDidCancel(
    INUIEditVoiceShortcutViewController& controller) {
    controller.dismissViewControllerAnimatedCompletion(true, nullptr);
}

} // namespace quorvex
