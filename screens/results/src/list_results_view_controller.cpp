/*
 * Presents a possibly huge list of primes without building it as one text: rows are converted one
 * at a time by index, and the share text is produced in blocks that read the vector inside the
 * screen. An empty list hides the table and puts a sentence in the label instead of the summary.
 * The list must stay unchanged while a share is being read, because the text source fixes its
 * count when it is made.
 */
#include "screens/results/list_results_view_controller.hpp"

#include "entry/share_texts.hpp"
#include "look/menu_item.hpp"
#include "platform/programmer_checks.hpp"

#include <algorithm>
#include <span>

namespace quorvex {

namespace {

constexpr const char* kListCellIdentifier = "ListCell";

// Primes in one piece of the share text: some ten thousand bytes.
constexpr std::size_t kPrimesPerPiece = 1024;

// The share text of a list: the sentence's lead, the primes a block at a time, the tail. The
// primes are read where the screen keeps them, while it lives.
class PrimesBetweenShareText final : public TextSource {
public:
    // The count is stored apart from the weak pointer, so pieceCount stays the same even after the
    // screen has gone. It must match the size of the vector.
    PrimesBetweenShareText(std::string lead, std::weak_ptr<const std::vector<Number>> primes,
                           std::size_t count, std::string tail)
        : lead_(std::move(lead)), primes_(std::move(primes)), count_(count),
          tail_(std::move(tail)) {}

    std::size_t pieceCount() const override {
        // The lead and the tail, plus the blocks rounded up. 2500 primes give (2500 + 1023) / 1024
        // = 3 blocks and so 5 pieces; no primes give 1023 / 1024 = 0 blocks and 2 pieces.
        return 2 + (count_ + kPrimesPerPiece - 1) / kPrimesPerPiece;
    }
    void appendPiece(std::size_t index, std::string& out) const override {
        if (index == 0) {
            out += lead_;
        } else if (index + 1 == pieceCount()) {
            out += tail_;
        } else if (const auto primes = primes_.lock()) {
            // The locked pointer keeps the screen, and so the vector, alive while this block is
            // written. Once the screen has gone, a block adds nothing, while the lead and the tail
            // still come out. Index 0 is the lead, hence the minus one: piece 3 starts at prime 2
            // * 1024 = 2048.
            const std::size_t first = (index - 1) * kPrimesPerPiece;
            if (first > 0) {
                // Joins this block to the one before it; the first block follows the lead
                // directly, and the last leaves no comma before the tail.
                out += ", ";
            }
            // The minimum shortens the last block: of 2500 primes, the one starting at 2048 takes
            // min(1024, 452) = 452.
            out += numberListText(std::span<const Number>(*primes).subspan(
                first, std::min(kPrimesPerPiece, count_ - first)));
        }
    }

private:
    std::string lead_;
    std::weak_ptr<const std::vector<Number>> primes_;
    std::size_t count_;
    std::string tail_;
};

} // namespace

ListResultsViewController::ListResultsViewController(std::optional<std::string> nibName,
                                                     const NSBundle* bundle)
    : TableResultsViewController(std::move(nibName), bundle), listCell(kListCellIdentifier) {}

ListResultsViewController::ListResultsViewController(const NSCoder& coder)
    : TableResultsViewController(coder), listCell(kListCellIdentifier) {}

void ListResultsViewController::share() {
    // The check has to precede the base share, since shareTextSource dereferences the list and
    // both bounds.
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
    // The colour is left out because themeColor has a fallback for it. An empty list counts as set
    // and is dealt with in showAnswer.
    return source && rangeFrom && rangeTo;
}

void ListResultsViewController::showAnswer() {
    const auto label = connectedOutlet(resultLabel);
    if (source->empty()) {
        hideTable();
        if (label) {
            // For an empty list the share sentence doubles as the text on screen.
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

std::shared_ptr<const TextSource> ListResultsViewController::shareTextSource() {
    // This pointer refers to the list but shares ownership of the screen, so no prime is copied.
    // The text source keeps it weakly, so a pending share does not hold the screen in memory.
    const std::shared_ptr<const std::vector<Number>> primes(sharedAs<ListResultsViewController>(),
                                                            &*source);
    return std::make_shared<PrimesBetweenShareText>(
        primesBetweenLeadText(*rangeFrom, *rangeTo, source->size()), primes, source->size(),
        shareTail());
}

std::string ListResultsViewController::shareFileName() const {
    return shareFileNameOf("primes", {*rangeFrom, *rangeTo});
}

NSInteger ListResultsViewController::rowCount() const {
    // An unset list counts as 0 rows, so rowText is not reached without one as long as callers
    // respect this count.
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
