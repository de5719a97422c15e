#include "screens/results/list_results_view_controller.hpp"

#include "entry/share_texts.hpp"
#include "look/menu_item.hpp"
#include "platform/programmer_checks.hpp"

namespace quorvex {

namespace {

constexpr const char* kListCellIdentifier = "ListCell";

} // namespace

ListResultsViewController::ListResultsViewController(std::optional<std::string> nibName,
                                                     const NSBundle* bundle)
    : TableResultsViewController(std::move(nibName), bundle), listCell(kListCellIdentifier) {}

ListResultsViewController::ListResultsViewController(const NSCoder& coder)
    : TableResultsViewController(coder), listCell(kListCellIdentifier) {}

void ListResultsViewController::share() {
    if (!hasAllInputs()) {
        presentUnknownErrorAlert();
        return;
    }
    TableResultsViewController::share();
}

UIColor ListResultsViewController::themeColor() const {
    // The List screen always hands its colour over.
    return myThemeColor.value_or(feature(MenuItem::list).color());
}

bool ListResultsViewController::hasAllInputs() const {
    return source && rangeFrom && rangeTo;
}

void ListResultsViewController::showAnswer() {
    const auto label = connectedOutlet(resultLabel);
    if (source->empty()) {
        hideTable();
        if (label) {
            label->setText(primesBetweenShareText(*rangeFrom, *rangeTo, *source));
        }
        return;
    }
    if (label) {
        label->setText("From: " + std::to_string(*rangeFrom) + "\nTo: " + std::to_string(*rangeTo) +
                       "\nCount: " + std::to_string(source->size()));
    }
}

std::string ListResultsViewController::shareSentence() const {
    return primesBetweenShareText(*rangeFrom, *rangeTo, *source);
}

std::string ListResultsViewController::shareFileName() const {
    return shareFileNameOf("primes", {*rangeFrom, *rangeTo});
}

NSInteger ListResultsViewController::rowCount() const {
    return source ? static_cast<NSInteger>(source->size()) : 0;
}

std::string ListResultsViewController::rowText(NSInteger row) const {
    return std::to_string((*source)[static_cast<std::size_t>(row)]);
}

std::shared_ptr<NumberedTableViewCell>
ListResultsViewController::asRowCell(const std::shared_ptr<UITableViewCell>& cell) const {
    return std::dynamic_pointer_cast<ListTableViewCell>(cell);
}

} // namespace quorvex
