#pragma once

#include "terminal/color_mode.hpp"
#include "terminal/style.hpp"

#include <string>
#include <string_view>

namespace quorvex {

// The control sequences the terminal is written with: cursor placement, colours and
// attributes, mouse and paste modes, the clipboard and the restore on the way out. All are
// understood by xterm and the terminals that follow it.
namespace escape {

inline constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
inline constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
inline constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";
inline constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";
inline constexpr std::string_view kResetAttributes = "\x1b[0m";
inline constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";

// Everything the program may have switched on, switched off again: paste and mouse modes,
// attributes, the hidden cursor and the alternate screen. Written as is from signal handlers.
inline constexpr std::string_view kRestoreTerminal =
    "\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?1049l";

std::string cursorTo(int column, int row);

// A full SGR sequence: reset, then the attributes and colours of the style.
std::string selectGraphicRendition(const Style& style, ColorMode mode, int paletteSize);

// OSC 52: asks the terminal to put the text on the system clipboard.
std::string setClipboard(std::string_view text);

std::string base64(std::string_view bytes);

} // namespace escape

} // namespace quorvex
