/*
 * Holds the terminal while the application is on screen: it starts ncurses, sets the input modes,
 * follows the size and gives the terminal back. The constructor and retake enter the modes through
 * the same helper, so a return from suspension ends in the same state as a start. Escape sequences
 * bypass ncurses and go straight to the output descriptor.
 */
#include "terminal/terminal_session.hpp"

#include "terminal/escape_codes.hpp"
#include "terminal/escape_flusher.hpp"
#include "terminal/terminal_config.hpp"
#include "terminal/terminal_restore.hpp"
#include "terminal/write_all.hpp"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <curses.h>
#include <langinfo.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quorvex {

namespace {

int escapeDelayFrom(const EnvironmentLookup& environment) {
    const std::string value = environment("ESCDELAY").value_or("");
    int delay = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), delay);
    // The whole value must be one number that is not negative: "25" gives 25, while "25ms", "-1"
    // and an unset variable give the default.
    if (value.empty() || error != std::errc{} || end != value.data() + value.size() || delay < 0) {
        return terminal_config::kDefaultEscapeDelayMs;
    }
    return delay;
}

// The palette the terminal's description offers, for the 256-colour mode; under 8 colours the
// cells go out without colour.
ColorMode paletteModeOf(ColorMode mode, int& paletteSize) {
    if (mode != ColorMode::Palette) {
        return mode;
    }
    // COLORS has no useful value until start_color has run, so the order of these tests matters.
    if (has_colors() && start_color() == OK && COLORS >= 8) {
        paletteSize = COLORS;
        return mode;
    }
    return ColorMode::None;
}

// The user's locale; answers whether it is UTF-8. Another one is kept (the terminal shows
// what that locale encodes), and frames are drawn in ASCII.
bool useUserLocale() {
    std::setlocale(LC_ALL, "");
    return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

} // namespace

TerminalSession::TerminalSession(const EnvironmentLookup& environment)
    : inputFd_(STDIN_FILENO), outputFd_(STDOUT_FILENO), mode_(detectColorMode(environment)),
      escapeDelayMs_(escapeDelayFrom(environment)) {
    // ncurses goes by the locale in force when it starts, so this has to come before initscr.
    asciiOnly_ = !useUserLocale();
    // Saves the terminal's modes, so it must run before initscr changes them.
    terminal_restore::install(outputFd_);
    if (initscr() == nullptr) {
        // A constructor that throws is not followed by its destructor, so the signal handlers are
        // taken down here.
        terminal_restore::uninstall();
        throw std::runtime_error("the terminal could not be started");
    }
    // Keys are parsed from raw bytes, so the delay only matters to ncurses' own reads.
    set_escdelay(escapeDelayMs_);
    enterProgramModes();
    int paletteSize = 256;
    mode_ = paletteModeOf(mode_, paletteSize);
    // The callback holds this, so the session must stay at one address while the flusher lives.
    flusher_ = std::make_unique<EscapeFlusher>([this](std::string_view bytes) { writeRaw(bytes); },
                                               mode_, paletteSize);
    refreshSize();
}

TerminalSession::~TerminalSession() {
    endwin();
    terminal_restore::uninstall();
}

void TerminalSession::enterProgramModes() {
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    curs_set(0);
    // ncurses buffers its output while writeRaw sends at once; refreshing first keeps the two in
    // order.
    refresh();
    writeRaw(escape::kBracketedPasteOn);
    // The choice is remembered in mouse_, so retaking the terminal brings back what
    // setMouseReporting last asked for.
    writeRaw(mouse_ ? escape::kMouseOn : escape::kMouseOff);
}

void TerminalSession::refreshSize() {
    winsize size{};
    // If the size cannot be read or is zero, the one ncurses already has stays in use.
    if (::ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        resizeterm(size.ws_row, size.ws_col);
    }
    columns_ = COLS;
    rows_ = LINES;
    // Done even when the size is unchanged, since retake comes here after other output may have
    // covered the screen.
    flusher_->invalidate();
}

void TerminalSession::setMouseReporting(bool enabled) {
    mouse_ = enabled;
    writeRaw(enabled ? escape::kMouseOn : escape::kMouseOff);
}

bool TerminalSession::writeRaw(std::string_view bytes) const {
    return writeAll(outputFd_, bytes);
}

void TerminalSession::runSuspended(const std::function<void()>& work) {
    // ncurses did not turn these modes on and endwin does not turn them off, so they are ended by
    // hand.
    writeRaw(escape::kMouseOff);
    writeRaw(escape::kBracketedPasteOff);
    endwin();
    writeRaw(escape::kRestoreTerminal);
    work();
    retake();
}

void TerminalSession::retake() {
    reset_prog_mode();
    enterProgramModes();
    refreshSize();
}

} // namespace quorvex
