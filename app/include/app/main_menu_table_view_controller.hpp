#pragma once

#include "platform/ns_bundle.hpp"
#include "platform/ui_bar_button_item.hpp"
#include "platform/ui_color.hpp"
#include "platform/ui_table_view.hpp"
#include "platform/ui_view_controller.hpp"

#include <memory>
#include <optional>
#include <string>

namespace quorvex {

// The root screen: the six features as a one-section table under the header, each row
// opening its feature's input screen, chosen by the row's visible title. The about button sits
// in the navigation bar.
class MainMenuTableViewController : public UIViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate {
public:
    MainMenuTableViewController(std::optional<std::string> nibName,
                                const NSBundle* bundle);        // initWithNibName:bundle:
    explicit MainMenuTableViewController(const NSCoder& coder); // initWithCoder:

    // The menu table, held strongly, and the about button. Outlets from the interface file.
    std::shared_ptr<UITableView> myTableView;
    std::weak_ptr<UIBarButtonItem> aboutButton;

    // The reuse identifier of the rows.
    const std::string menuCell;
    // The plain sheet that will host the voice-shortcut button.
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

private:
    // Pushes the input screen of the feature titled `title`; false when no feature has it.
    bool openFeatureTitled(const std::string& title);
    void presentUnknownErrorAlert();
};

} // namespace quorvex
