#include "terminal/system_pasteboard.hpp"

#include "terminal/child_process.hpp"
#include "terminal/escape_codes.hpp"

namespace quorvex {

SystemPasteboard::SystemPasteboard(EnvironmentLookup environment, TerminalWriter terminalWriter)
    : environment_(std::move(environment)), terminalWriter_(std::move(terminalWriter)) {}

bool SystemPasteboard::copyWith(std::string_view tool, std::vector<std::string> arguments,
                                const std::string& text) const {
    const auto path =
        child_process::findExecutable(tool, environment_("PATH").value_or("/usr/bin:/bin"));
    if (!path) {
        return false;
    }
    arguments.insert(arguments.begin(), *path);
    return child_process::runWithInput(arguments, text) == 0;
}

bool SystemPasteboard::setString(const std::string& text) {
    text_ = text;
    const bool sentToTerminal = terminalWriter_(escape::setClipboard(text));
    const bool confirmed = copyWithTools(text);
    if (observer_) {
        observer_(confirmed);
    }
    return confirmed || sentToTerminal;
}

bool SystemPasteboard::copyWithTools(const std::string& text) const {
    if (isSetAndNonEmpty(environment_, "WAYLAND_DISPLAY") && copyWith("wl-copy", {}, text)) {
        return true;
    }
    if (isSetAndNonEmpty(environment_, "DISPLAY")) {
        return copyWith("xclip", {"-selection", "clipboard"}, text) ||
               copyWith("xsel", {"--clipboard", "--input"}, text);
    }
    return false;
}

std::optional<std::string> SystemPasteboard::string() const {
    return text_;
}

} // namespace quorvex
