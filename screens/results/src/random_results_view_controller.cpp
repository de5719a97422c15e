/*
 * Puts the prime on a button with a Copy menu and runs its own loading steps instead of the shared
 * ones, so showAnswer is reached even without a prime. For that reason showAnswer and copyNumber
 * test myNumber themselves, while shareSentence and shareFileName dereference it and depend on the
 * check in share. Appearing and leaving call UIViewController directly, which passes over the
 * steps of ResultsViewController.
 */
#include "screens/results/random_results_view_controller.hpp"

#include "entry/share_texts.hpp"
#include "look/menu_item.hpp"
#include "look/theme.hpp"
#include "platform/ui_menu.hpp"
#include "platform/ui_pasteboard.hpp"

namespace quorvex {

namespace {

constexpr const char* kCopyTitle = "Copy";
constexpr const char* kCopySymbol = "doc.on.doc";

} // namespace

RandomResultsViewController::RandomResultsViewController(std::optional<std::string> nibName,
                                                         const NSBundle* bundle)
    : ResultsViewController(std::move(nibName), bundle),
      myThemeColor(feature(MenuItem::randomize).color()) {}

RandomResultsViewController::RandomResultsViewController(const NSCoder& coder)
    : ResultsViewController(coder), myThemeColor(feature(MenuItem::randomize).color()) {}

void RandomResultsViewController::viewDidLoad() {
    // Skips ResultsViewController::viewDidLoad on purpose: its loading step would replace the
    // answer with an alert when the prime is missing.
    UIViewController::viewDidLoad();
    applyScreenLook();
    // The toolbar is styled before the prime is read, whatever the inputs.
    makeToolbarTransparent();
    showAnswer();
}

void RandomResultsViewController::showAnswer() {
    if (const auto button = resultButton.lock()) {
        // The random screen always sets the prime; without one the button keeps its
        // interface title rather than showing a made-up number.
        if (myNumber) {
            setButtonTitle(std::to_string(*myNumber), *button);
        }
        // The button holds the menu, the menu its action and the action this handler. A strong
        // pointer to the screen, which holds the button through its views, would close a cycle and
        // keep the screen from being freed.
        const std::weak_ptr<RandomResultsViewController> weakSelf =
            sharedAs<RandomResultsViewController>();
        auto copy = UIAction::actionWithTitleImageIdentifierHandler(
            kCopyTitle, UIImage::systemImageNamed(kCopySymbol), UIActionIdentifierCopy,
            [weakSelf](UIAction& /*action*/) {
                if (const auto self = weakSelf.lock()) {
                    self->copyNumber();
                }
            });
        button->setMenu(UIMenu::menuWithTitleImageIdentifierOptionsChildren(
            "", std::nullopt, std::nullopt, UIMenuOptionsDisplayInline, {copy}));
        // Without this the menu would open on a long press, and a plain tap would not show it.
        button->setShowsMenuAsPrimaryAction(true);
    }
    if (const auto label = titleLabel.lock()) {
        // The title is not among the inputs that hasAllInputs asks for, so it is handed on as an
        // optional, set or not.
        label->setText(myTitle);
    }
}

void RandomResultsViewController::viewDidDisappear(bool animated) {
    // Calling the base version in ResultsViewController here would post the keyboard request.
    UIViewController::viewDidDisappear(animated);
}

void RandomResultsViewController::share() {
    // Must come before the text is made, since the sentence and the file name both dereference the
    // prime.
    if (!myNumber) {
        enqueueUnknownErrorAlert();
        return;
    }
    presentShareSheet(shareTextSource());
}

void RandomResultsViewController::donePressed(const TargetAction::Sender& /*sender*/) {
    dismissViewControllerAnimatedCompletion(true, nullptr);
}

void RandomResultsViewController::copyNumber() {
    if (myNumber) {
        // Copies the same digits the button shows, without the sentence and the store page address
        // that a share adds.
        UIPasteboard::generalPasteboard().setString(std::to_string(*myNumber));
    }
}

std::string RandomResultsViewController::shareSentence() const {
    return primeShareText(*myNumber);
}

std::string RandomResultsViewController::shareFileName() const {
    return shareFileNameOf("random-prime", {*myNumber});
}

} // namespace quorvex
