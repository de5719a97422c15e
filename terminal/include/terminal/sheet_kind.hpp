#pragma once

#include "platform/ui_view_controller.hpp"

namespace quorvex {

// The toolkit's own sheets: alerts, the share sheet, the mail composer and the voice-shortcut
// sheets. The terminal draws them as boxes sized to their content, and Esc closes them their
// own way.
struct SheetKind {
    bool (*matches)(const UIViewController& screen) = nullptr;
    // Closes the sheet as its cancel does; false when it waits for a choice.
    bool (*close)(UIViewController& screen) = nullptr;
};

// The kind of a presented screen, or null for the application's own screens.
const SheetKind* sheetKindOf(const UIViewController& screen);

} // namespace quorvex
