#pragma once

#include "platform/services.hpp"

#include <gtk/gtk.h>

namespace quorvex {

// The desktop's services: the display's clipboard, addresses opened by the desktop (through
// its portal where one runs), mail handed to xdg-email, files written in the documents folder
// or where the file chooser says, and the session kept from idling while work runs.
PlatformServices makeDesktopServices(GtkApplication* application);

// Writes text at a path: a new file only where nothing is (not even a link), or, once the
// user agreed, a replacement written beside it and renamed over it, so the file is whole or
// not there at all. The text always ends with a line feed.
FileSaving saveTextFile(const std::string& text, const std::string& path, bool replace);

} // namespace quorvex
