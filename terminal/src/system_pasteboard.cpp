/*
 * Copies text by two ways at once: an escape sequence written to the terminal, and a clipboard
 * tool run on a background queue. setString() keeps the text, writes the sequence and queues the
 * tools that copyTools() finds; the outcome reaches the observer later, on the main queue.
 */
#include "terminal/system_pasteboard.hpp"

#include "terminal/child_process.hpp"
#include "terminal/escape_codes.hpp"

namespace quorvex {

namespace {

// Tries the tools in turn until one takes the text, within the bound for each and until the
// stop.
SystemPasteboard::CopyOutcome copyWith(const std::vector<std::vector<std::string>>& tools,
                                       const std::string& text, std::chrono::milliseconds bound,
                                       const std::stop_token& stop) {
    for (const auto& tool : tools) {
        if (stop.stop_requested()) {
            break;
        }
        const child_process::HelperEnding ending =
            child_process::runWithInput(tool, text, bound, stop);
        // A timeout ends the attempt with no further tool tried, while any other failure moves on
        // to the next.
        if (ending.timedOut) {
            return SystemPasteboard::CopyOutcome::toolTimedOut;
        }
        if (ending.status == 0) {
            return SystemPasteboard::CopyOutcome::confirmed;
        }
    }
    return SystemPasteboard::CopyOutcome::unconfirmed;
}

} // namespace

SystemPasteboard::SystemPasteboard(EnvironmentLookup environment, TerminalWriter terminalWriter,
                                   std::chrono::milliseconds toolBound)
    : environment_(std::move(environment)), terminalWriter_(std::move(terminalWriter)),
      toolBound_(toolBound),
      tools_(std::make_shared<DispatchQueue>("clipboard", DispatchQoS::utility)) {}

// Just tools for a display the environment names, and found on the path, are returned, each with
// its full path in place of its name. Wayland's comes first.
std::vector<std::vector<std::string>> SystemPasteboard::copyTools() const {
    std::vector<std::vector<std::string>> wanted;
    if (isSetAndNonEmpty(environment_, "WAYLAND_DISPLAY")) {
        wanted.push_back({"wl-copy"});
    }
    if (isSetAndNonEmpty(environment_, "DISPLAY")) {
        wanted.push_back({"xclip", "-selection", "clipboard"});
        wanted.push_back({"xsel", "--clipboard", "--input"});
    }
    std::vector<std::vector<std::string>> found;
    const std::string path = environment_("PATH").value_or("/usr/bin:/bin");
    for (auto& tool : wanted) {
        if (const auto executable = child_process::findExecutable(tool.front(), path)) {
            tool.front() = *executable;
            found.push_back(std::move(tool));
        }
    }
    return found;
}

bool SystemPasteboard::setString(const std::string& text) {
    text_ = text;
    const bool sentToTerminal = terminalWriter_(escape::setClipboard(text));
    auto tools = copyTools();
    // With no tool to run, the observer is called at once, before this returns, and the result
    // tells just whether the terminal took the sequence.
    if (tools.empty()) {
        if (observer_) {
            observer_(CopyOutcome::unconfirmed);
        }
        return sentToTerminal;
    }
    // The block holds copies and not `this`, so it does not depend on this object while it runs.
    tools_->asyncBlock(
        [tools, text, bound = toolBound_, observer = observer_, stop = stopping_.get_token()] {
            const CopyOutcome outcome = copyWith(tools, text, bound, stop);
            if (observer && !stop.stop_requested()) {
                DispatchQueue::main().asyncBlock([observer, outcome] { observer(outcome); });
            }
        });
    // Says that a copy is under way, not that it worked.
    return true;
}

// A stop cannot be withdrawn: copies queued afterwards run no tool and do not call the observer.
void SystemPasteboard::stopCopies() {
    stopping_.request_stop();
}

// Gives back what was last set here, without asking the system's clipboard.
std::optional<std::string> SystemPasteboard::string() const {
    return text_;
}

} // namespace quorvex
