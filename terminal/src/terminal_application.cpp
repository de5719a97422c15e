#include "terminal/terminal_application.hpp"

#include "platform/dispatch_queue.hpp"
#include "platform/ui_application.hpp"
#include "terminal/desktop_url_opener.hpp"
#include "terminal/document_file_saver.hpp"
#include "terminal/event_loop.hpp"
#include "terminal/loop_signals.hpp"
#include "terminal/system_pasteboard.hpp"
#include "terminal/terminal_check.hpp"
#include "terminal/terminal_config.hpp"
#include "terminal/terminal_display_sleep.hpp"
#include "terminal/terminal_restore.hpp"
#include "terminal/xdg_mail_service.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unistd.h>

namespace quorvex {

namespace {

// The real services, reporting what the user should know on the status line.
PlatformServices makeServices(const EnvironmentLookup& environment, InteractionState& state,
                              const std::shared_ptr<SystemPasteboard>& pasteboard,
                              const std::shared_ptr<DesktopURLOpener>& opener,
                              const std::shared_ptr<XdgMailService>& mail) {
    pasteboard->setCopyObserver([&state](SystemPasteboard::CopyOutcome outcome) {
        switch (outcome) {
        case SystemPasteboard::CopyOutcome::confirmed:
            state.setStatus("Copied");
            break;
        case SystemPasteboard::CopyOutcome::unconfirmed:
            state.setStatus("Sent to the terminal's clipboard (OSC 52), unconfirmed");
            break;
        case SystemPasteboard::CopyOutcome::toolTimedOut:
            state.setStatus("The clipboard program did not answer and was stopped; sent to the "
                            "terminal's clipboard (OSC 52), unconfirmed");
            break;
        }
    });
    opener->setFailureObserver(
        [&state](const std::string& url) { state.setStatus("Open in a browser: " + url); });
    auto saver = std::make_shared<DocumentFileSaver>(environment);
    saver->setSaveObserver([&state](const std::string& path) { state.setStatus("Saved " + path); });
    return PlatformServices{pasteboard, opener, mail, saver,
                            std::make_shared<TerminalDisplaySleep>()};
}

int run(const HostedApplication& application, std::vector<std::string> arguments) {
    const EnvironmentLookup environment = processEnvironment();
    TerminalSession session(environment);
    const TerminalTheme theme(detectAppearance(environment), session.colorMode());
    InteractionState state;
    // The application's main loop is the terminal's event loop.
    setApplicationMainLoop([&session, &theme, &state] {
        const auto keyWindow = [] { return UIApplication::sharedApplication().keyWindow(); };
        if (const auto window = keyWindow()) {
            window->setUserInterfaceStyle(theme.interfaceStyle());
        }
        EventLoop loop(session, theme, state);
        loop.run(keyWindow);
        // However the loop ended, the application ends with it: work for its screens stops.
        UIApplication::sharedApplication().terminate();
    });
    const auto pasteboard = std::make_shared<SystemPasteboard>(
        environment, [&session](std::string_view bytes) { return session.writeRaw(bytes); },
        std::chrono::milliseconds(terminal_config::kClipboardToolBoundMs));
    const auto opener = std::make_shared<DesktopURLOpener>(environment);
    const auto mail = std::make_shared<XdgMailService>(environment, session);
    const int status = application.main(std::move(arguments),
                                        makeServices(environment, state, pasteboard, opener, mail));
    // Quitting waits for no helper program, however many copies are pending.
    pasteboard->stopCopies();
    opener->stopWatching();
    mail->stopWatching();
    return status;
}

} // namespace

int runTerminalApplication(int argc, char** argv, const HostedApplication& application) {
    std::vector<std::string> arguments(argv, argv + argc);
    if (const std::string refusal = application.launchRefusal(arguments); !refusal.empty()) {
        std::fprintf(stderr, "quorvex: %s\n", refusal.c_str());
        return 2;
    }
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        std::fputs("quorvex: the application needs a terminal; in scripts use a command, such "
                   "as `quorvex check 91` (see `quorvex --help`)\n",
                   stderr);
        return 1;
    }
    if (const auto refused = terminalRefusal(processEnvironment(), STDOUT_FILENO)) {
        std::fprintf(stderr, "%s\n", refused->c_str());
        return 1;
    }
    int status = 1;
    try {
        setContinueActivityCommand(application.continueActivityCommand);
        status = run(application, std::move(arguments));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorvex: %s\n", error.what());
    }
    // The terminal is the user's again; the work, told to stop, ends before main does. The
    // bound is the last resort, for work that does not look at its stop.
    const bool finished = DispatchQueue::finishSerialQueues(
        std::chrono::milliseconds(terminal_config::kWorkFinishBoundMs));
    std::fflush(nullptr);
    if (const int signal = loop_signals::quitSignal(); signal != 0) {
        // Asked to quit by a signal: the process ends by it, as its sender expects.
        terminal_restore::restoreAndRaise(signal);
    }
    if (!finished) {
        // Work that did not end in time must never meet static objects being destroyed, so
        // the process ends without destroying them.
        std::_Exit(status);
    }
    return status;
}

} // namespace quorvex
