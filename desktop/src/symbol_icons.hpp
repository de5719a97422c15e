#pragma once

#include <string>

namespace quorvex {

// The icon of the desktop's icon theme that stands for a system symbol; a generic one for a
// symbol without its own.
const char* iconForSymbol(const std::string& symbolName);

} // namespace quorvex
