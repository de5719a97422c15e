#pragma once

#include "entry/alert_reason.hpp"
#include "platform/mf_mail_compose_view_controller.hpp"
#include "platform/ns_bundle.hpp"
#include "platform/ui_bar_button_item.hpp"
#include "platform/ui_color.hpp"
#include "platform/ui_menu.hpp"
#include "platform/ui_table_view.hpp"
#include "platform/ui_view_controller.hpp"
#include "platform/voice_shortcuts.hpp"

#include <memory>
#include <optional>
#include <string>

namespace quorvex {

// The root screen: the six features as a one-section table under the header, each row
// opening its feature's input screen, chosen by the row's visible title. The about button sits
// in the navigation bar; its menu (tell a friend, review, voice shortcut, more applications,
// e-mail) is rebuilt each time the screen is about to be shown. The screen is the delegate of
// the mail composer and of the voice-shortcut button and sheets.
class MainMenuTableViewController : public UIViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate,
                                    public MFMailComposeViewControllerDelegate,
                                    public INUIAddVoiceShortcutButtonDelegate,
                                    public INUIAddVoiceShortcutViewControllerDelegate,
                                    public INUIEditVoiceShortcutViewControllerDelegate {
public:
    MainMenuTableViewController(std::optional<std::string> nibName,
                                const NSBundle* bundle);        // initWithNibName:bundle:
    explicit MainMenuTableViewController(const NSCoder& coder); // initWithCoder:

    // The menu table, held strongly, and the about button. Outlets from the interface file.
    std::shared_ptr<UITableView> myTableView;
    std::weak_ptr<UIBarButtonItem> aboutButton;

    // The reuse identifier of the rows.
    const std::string menuCell;
    // The plain sheet that hosts the voice-shortcut button, reused by every "Add to Siri".
    const std::shared_ptr<UIViewController> addToSiriController;
    const UIColor myThemeColor;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    std::optional<std::string> tableViewTitleForHeaderInSection(UITableView& table,
                                                                NSInteger section) override;
    NSInteger tableViewNumberOfRowsInSection(UITableView& table, NSInteger section) override;
    std::shared_ptr<UITableViewCell>
    tableViewCellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table,
                                          const NSIndexPath& indexPath) override;

    // The about menu: titled appTitleWithVersion(), inline, with "Email Me", "Leave a
    // Review", "Tell a Friend", "More By Kestrane" and "Add to Siri", in that order.
    std::shared_ptr<UIMenu> makeAboutMenu();
    // The five actions of the about menu.
    void emailMe();
    void openReviewPage();
    void shareApp();
    void openDeveloperPage();
    void showAddToSiri();
    // A composer addressed to the maker, with the title as subject and a plain body.
    std::shared_ptr<MFMailComposeViewController> makeMailComposer();
    // The Done button of the voice-shortcut sheet.
    void closeSiriTapped();

    void
    mailComposeControllerDidFinishWithResultError(MFMailComposeViewController& controller,
                                                  MFMailComposeResult result,
                                                  const std::optional<NSError>& error) override;
    void presentAddVoiceShortcutViewControllerForAddVoiceShortcutButton(
        const std::shared_ptr<INUIAddVoiceShortcutViewController>& controller,
        INUIAddVoiceShortcutButton& button) override;
    void presentEditVoiceShortcutViewControllerForAddVoiceShortcutButton(
        const std::shared_ptr<INUIEditVoiceShortcutViewController>& controller,
        INUIAddVoiceShortcutButton& button) override;
    void addVoiceShortcutViewControllerDidFinishWithVoiceShortcutError(
        INUIAddVoiceShortcutViewController& controller,
        const std::shared_ptr<INVoiceShortcut>& voiceShortcut,
        const std::optional<NSError>& error) override;
    void addVoiceShortcutViewControllerDidCancel(
        INUIAddVoiceShortcutViewController& controller) override;
    void editVoiceShortcutViewControllerDidUpdateVoiceShortcutError(
        INUIEditVoiceShortcutViewController& controller,
        const std::shared_ptr<INVoiceShortcut>& voiceShortcut,
        const std::optional<NSError>& error) override;
    void editVoiceShortcutViewControllerDidDeleteVoiceShortcutWithIdentifier(
        INUIEditVoiceShortcutViewController& controller, const std::string& identifier) override;
    void editVoiceShortcutViewControllerDidCancel(
        INUIEditVoiceShortcutViewController& controller) override;

private:
    // Pushes the input screen of the feature titled `title`; false when no feature has it.
    bool openFeatureTitled(const std::string& title);
    // Lays out the catalogue's alert and presents it over this screen, animated.
    void presentAlert(AlertReason reason);
};

// "Quorvex - Prime Numbers", followed by " v. " and the version when the information
// dictionary holds it as text under "CFBundleShortVersionString".
std::string appTitleWithVersion();

} // namespace quorvex
