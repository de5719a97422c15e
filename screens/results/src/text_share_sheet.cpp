/*
 * Builds the system share sheet for one text, with a suggested file name and an anchor, and leaves
 * presenting it to the caller.
 */
#include "screens/results/text_share_sheet.hpp"

namespace quorvex {

std::shared_ptr<UIActivityViewController>
makeTextShareSheet(std::shared_ptr<const TextSource> text, const std::string& fileName,
                   const std::shared_ptr<UIBarButtonItem>& anchor,
                   std::function<void()> onFailure) {
    auto sheet = std::make_shared<UIActivityViewController>(
        std::vector<std::shared_ptr<const TextSource>>{std::move(text)},
        std::vector<std::shared_ptr<NSObject>>{});
    sheet->setSuggestedFileName(fileName);
    // There is a popover controller only where the sheet appears as a popover, as on iPad, which
    // needs an anchor.
    if (const auto popover = sheet->popoverPresentationController()) {
        popover->setBarButtonItem(anchor);
    }
    sheet->setCompletionWithItemsHandler(
        [onFailure = std::move(onFailure)](const std::optional<UIActivityType>& /*type*/,
                                           bool /*completed*/,
                                           const std::vector<std::string>& /*returnedItems*/,
                                           const std::optional<NSError>& error) {
            // Cancelling brings no error and stays silent; the second test avoids calling an empty
            // function, which would throw.
            if (error && onFailure) {
                onFailure();
            }
        });
    return sheet;
}

} // namespace quorvex
