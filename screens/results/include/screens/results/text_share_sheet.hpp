#pragma once

#include "platform/ui_activity_view_controller.hpp"
#include "platform/ui_bar_button_item.hpp"

#include <functional>
#include <memory>
#include <string>

namespace quorvex {

// A share sheet whose only item is `text` (plain text, made on demand, no extra activities),
// offering `fileName` when it is saved to a file, anchored at `anchor` where it shows as a popover.
// `onFailure` runs when the sheet reports an error; a share that completes or is cancelled
// does nothing more.
std::shared_ptr<UIActivityViewController>
makeTextShareSheet(std::shared_ptr<const TextSource> text, const std::string& fileName,
                   const std::shared_ptr<UIBarButtonItem>& anchor, std::function<void()> onFailure);

} // namespace quorvex
