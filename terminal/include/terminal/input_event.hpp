#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace quorvex {

enum class Key {
    Character, // text holds the typed character (one code point, UTF-8)
    Control,   // text holds the lower-case letter: Ctrl-C is {Control, "c"}
    Enter,
    Tab,
    BackTab,
    Backspace,
    Escape,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    Function, // number holds 1 to 12
};

enum Modifier : std::uint8_t {
    kModNone = 0,
    kModShift = 1U << 0U,
    kModAlt = 1U << 1U,
    kModCtrl = 1U << 2U,
};

struct KeyEvent {
    Key key = Key::Character;
    std::string text;
    int number = 0;
    std::uint8_t modifiers = kModNone;

    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

enum class MouseAction { Press, Release, Drag, WheelUp, WheelDown };

// A mouse report, with zero-based cell coordinates.
struct MouseEvent {
    MouseAction action = MouseAction::Press;
    int button = 0; // 0 left, 1 middle, 2 right
    int column = 0;
    int row = 0;
    std::uint8_t modifiers = kModNone;

    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// Text the terminal delivered between bracketed-paste markers, never taken as keys.
struct PasteEvent {
    std::string text;

    friend bool operator==(const PasteEvent&, const PasteEvent&) = default;
};

using InputEvent = std::variant<KeyEvent, MouseEvent, PasteEvent>;

} // namespace quorvex
