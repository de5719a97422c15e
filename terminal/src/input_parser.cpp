/*
 * Turns raw terminal bytes into key, mouse and paste events. feed adds bytes to buffer_, and
 * parseAvailable calls parseOne until the bytes run out or a step answers NeedMore; position_
 * marks how far parsing has got. Outside a paste, an unfinished sequence stays whole in buffer_
 * and is parsed again from its first byte on the next feed. flushPending settles such a leftover
 * when no more input is expected. Between a paste's start and end markers inPaste_ sends the bytes
 * to continuePaste instead, so pasted text is never read as keys or escape sequences.
 */
#include "terminal/input_parser.hpp"

#include "terminal/utf8.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace quorvex {

namespace {

constexpr char kEscape = '\x1b';
// The matching start marker, ESC [ 200 ~, has no constant: finishCsi recognises it by its number.
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr char kCtrlC = '\x03';

KeyEvent key(Key which, std::uint8_t modifiers = kModNone) {
    return KeyEvent{which, {}, 0, modifiers};
}

KeyEvent functionKey(int number, std::uint8_t modifiers = kModNone) {
    return KeyEvent{Key::Function, {}, number, modifiers};
}

// xterm sends modifiers as 1 + bits (shift 1, alt 2, ctrl 4) in the second parameter.
std::uint8_t modifiersFromParameter(int parameter) {
    // The test comes before the subtraction because an empty or unreadable field arrives here as
    // 0. Parameter 5 gives bits 4, which is Ctrl; 6 gives 5, Shift with Ctrl. Higher bits are
    // ignored.
    if (parameter < 2) {
        return kModNone;
    }
    const unsigned bits = static_cast<unsigned>(parameter - 1);
    std::uint8_t modifiers = kModNone;
    modifiers |= (bits & 1U) != 0 ? kModShift : kModNone;
    modifiers |= (bits & 2U) != 0 ? kModAlt : kModNone;
    modifiers |= (bits & 4U) != 0 ? kModCtrl : kModNone;
    return modifiers;
}

// The result holds at least one value, so callers may use front() unchecked: an empty string
// passes the loop once and gives {0}. "1;5" gives {1, 5} and ";5" gives {0, 5}. A field that is
// not a number, or too large for an int, stays 0 because from_chars leaves value alone when it
// fails.
std::vector<int> splitParameters(std::string_view parameters) {
    std::vector<int> values;
    std::size_t start = 0;
    while (start <= parameters.size()) {
        const std::size_t end = std::min(parameters.find(';', start), parameters.size());
        int value = 0;
        std::from_chars(parameters.data() + start, parameters.data() + end, value);
        values.push_back(value);
        start = end + 1;
    }
    return values;
}

std::optional<KeyEvent> tildeKey(int code, std::uint8_t modifiers) {
    switch (code) {
    case 1:
    case 7:
        return key(Key::Home, modifiers);
    case 2:
        return key(Key::Insert, modifiers);
    case 3:
        return key(Key::Delete, modifiers);
    case 4:
    case 8:
        return key(Key::End, modifiers);
    case 5:
        return key(Key::PageUp, modifiers);
    case 6:
        return key(Key::PageDown, modifiers);
    default:
        break;
    }
    // F1-F5 are 11-15, F6-F10 are 17-21, F11 and F12 are 23 and 24: the gaps are historical.
    if (code >= 11 && code <= 15) {
        return functionKey(code - 10, modifiers);
    }
    if (code >= 17 && code <= 21) {
        return functionKey(code - 11, modifiers);
    }
    if (code >= 23 && code <= 24) {
        return functionKey(code - 12, modifiers);
    }
    return std::nullopt;
}

// Final bytes shared by CSI and SS3 forms: arrows, Home, End and F1-F4.
std::optional<KeyEvent> letterKey(char final, std::uint8_t modifiers) {
    switch (final) {
    case 'A':
        return key(Key::Up, modifiers);
    case 'B':
        return key(Key::Down, modifiers);
    case 'C':
        return key(Key::Right, modifiers);
    case 'D':
        return key(Key::Left, modifiers);
    case 'H':
        return key(Key::Home, modifiers);
    case 'F':
        return key(Key::End, modifiers);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
        // P to S are consecutive letters, so 'R' - 'P' + 1 makes F3.
        return functionKey(final - 'P' + 1, modifiers);
    default:
        return std::nullopt;
    }
}

// SGR mouse report "<b;x;y": b holds the button in its low bits, 4/8/16 for shift, alt
// and ctrl, 32 for motion and 64 for the wheel.
std::optional<MouseEvent> sgrMouse(std::string_view parameters, bool released) {
    // The caller has checked that the first character is '<'; it has to go, or the button field
    // would not parse as a number.
    const std::vector<int> values = splitParameters(parameters.substr(1));
    if (values.size() != 3 || values[1] < 1 || values[2] < 1) {
        return std::nullopt;
    }
    const auto code = static_cast<unsigned>(values[0]);
    MouseEvent event;
    // Reports count cells from 1 and events from 0: "<0;10;5" is button 0 at column 9, row 4.
    event.column = values[1] - 1;
    event.row = values[2] - 1;
    event.button = static_cast<int>(code & 3U);
    event.modifiers |= (code & 4U) != 0 ? kModShift : kModNone;
    event.modifiers |= (code & 8U) != 0 ? kModAlt : kModNone;
    event.modifiers |= (code & 16U) != 0 ? kModCtrl : kModNone;
    // The wheel is tested before motion and presses, since its low bits give a direction and not a
    // button: 64 is up, 65 is down, 66 and 67 are sideways.
    if ((code & 64U) != 0) {
        if (event.button > 1) {
            return std::nullopt; // horizontal wheel: nothing scrolls sideways
        }
        event.action = event.button == 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
        event.button = 0;
        return event;
    }
    if ((code & 32U) != 0) {
        if (event.button == 3) {
            return std::nullopt; // motion with no button held
        }
        event.action = MouseAction::Drag;
        return event;
    }
    if (event.button == 3) {
        return std::nullopt; // "no button": a press or release names the button it was
    }
    event.action = released ? MouseAction::Release : MouseAction::Press;
    return event;
}

// Takes 0x01 to 0x1A or 0x7F, which keeps the default case within a to z: 0x03 becomes "c" with
// Ctrl. The named keys share bytes with Ctrl-M, Ctrl-J, Ctrl-I and Ctrl-H, so those combinations
// come out as Enter, Enter, Tab and Backspace.
KeyEvent controlByte(unsigned char byte) {
    switch (byte) {
    case '\r':
    case '\n':
        return key(Key::Enter);
    case '\t':
        return key(Key::Tab);
    case 0x7F:
    case 0x08:
        return key(Key::Backspace);
    default:
        return KeyEvent{Key::Control, std::string(1, static_cast<char>('a' + byte - 1)), 0,
                        kModCtrl};
    }
}

} // namespace

std::vector<InputEvent> InputParser::feed(std::string_view bytes) {
    buffer_.append(bytes);
    std::vector<InputEvent> events;
    parseAvailable(events);
    return events;
}

// An open paste does not count as pending, however long its end marker takes to arrive.
bool InputParser::hasPending() const {
    return !inPaste_ && position_ < buffer_.size();
}

std::vector<InputEvent> InputParser::flushPending() {
    std::vector<InputEvent> events;
    if (inPaste_) {
        // The end marker is not coming: what arrived, a partial marker included, is the paste.
        paste_.append(buffer_, position_);
        // The partial marker has just joined the paste; left in the buffer, it would be parsed
        // again as keys.
        buffer_.clear();
        position_ = 0;
        inPaste_ = false;
        events.emplace_back(PasteEvent{std::exchange(paste_, {})});
        return events;
    }
    if (!hasPending()) {
        return events;
    }
    // While this is set, a cut-off escape sequence becomes an Esc key followed by its remaining
    // bytes as ordinary input: ESC [ 1 gives Escape, "[" and "1".
    flushing_ = true;
    parseAvailable(events);
    flushing_ = false;
    return events;
}

void InputParser::parseAvailable(std::vector<InputEvent>& events) {
    while (position_ < buffer_.size()) {
        // A step has to move position_ before it answers Done, or this loop would not end.
        if (parseOne(events) == Step::NeedMore) {
            break;
        }
    }
    // Used bytes are erased here and not in consume, because the steps hold views into buffer_
    // that an erase would spoil.
    buffer_.erase(0, position_);
    position_ = 0;
}

void InputParser::consume(std::size_t count) {
    position_ += count;
}

InputParser::Step InputParser::parseOne(std::vector<InputEvent>& events) {
    if (inPaste_) {
        return continuePaste(events);
    }
    const auto byte = static_cast<unsigned char>(buffer_[position_]);
    if (byte == static_cast<unsigned char>(kEscape)) {
        return parseEscape(events);
    }
    if (byte >= 0x80) {
        return parseUtf8(events);
    }
    // Consumed before the byte is judged, so that those giving no event, NUL and 0x1C to 0x1F, are
    // still passed over.
    consume(1);
    if (byte >= 0x20 && byte < 0x7F) {
        events.emplace_back(KeyEvent{Key::Character, std::string(1, static_cast<char>(byte))});
    } else if (byte != 0 && (byte <= 0x1A || byte == 0x7F)) {
        events.emplace_back(controlByte(byte));
    }
    return Step::Done;
}

InputParser::Step InputParser::parseEscape(std::vector<InputEvent>& events) {
    const std::size_t available = buffer_.size() - position_;
    if (available == 1) {
        // Nothing follows the ESC in this read: the user pressed Esc.
        consume(1);
        events.emplace_back(key(Key::Escape));
        return Step::Done;
    }
    const char next = buffer_[position_ + 1];
    if (next == '[') {
        const Step step = parseCsi(events);
        // On NeedMore position_ still points at the ESC, so the sequence can wait for the next
        // feed or, when flushing, fall through to the Esc key below.
        if (step == Step::Done || !flushing_) {
            return step;
        }
    } else if (next == 'O') {
        const Step step = parseSs3(events);
        if (step == Step::Done || !flushing_) {
            return step;
        }
    } else if (next != kEscape) {
        // ESC before a key is how terminals send Alt with it.
        const std::size_t before = events.size();
        consume(1);
        if (parseOne(events) == Step::NeedMore) {
            // The key after ESC is a UTF-8 character cut short. The ESC goes back in front of it,
            // so that Alt is not lost when the rest arrives.
            position_ -= 1;
            return Step::NeedMore;
        }
        // The key may have given no event, as NUL does; without this check Alt would be added to
        // an earlier, unrelated event.
        if (events.size() > before) {
            if (auto* keyEvent = std::get_if<KeyEvent>(&events.back())) {
                keyEvent->modifiers |= kModAlt;
            }
        }
        return Step::Done;
    }
    // A second ESC, or a sequence given up on: this one was the Esc key.
    consume(1);
    events.emplace_back(key(Key::Escape));
    return Step::Done;
}

InputParser::Step InputParser::parseCsi(std::vector<InputEvent>& events) {
    const std::size_t start = position_ + 2;
    std::size_t index = start;
    while (index < buffer_.size()) {
        const auto byte = static_cast<unsigned char>(buffer_[index]);
        // Bytes 0x40 to 0x7E end a sequence, while 0x20 to 0x3F belong to its parameters and let
        // the scan go on.
        if (byte >= 0x40 && byte <= 0x7E) {
            const std::string_view all(buffer_);
            return finishCsi(events, all.substr(start, index - start), static_cast<char>(byte),
                             index + 1 - position_);
        }
        if (byte < 0x20 || byte > 0x3F) {
            // Not a sequence after all: drop what was read of it.
            consume(index - position_);
            return Step::Done;
        }
        ++index;
    }
    return Step::NeedMore;
}

InputParser::Step InputParser::finishCsi(std::vector<InputEvent>& events,
                                         std::string_view parameters, char final,
                                         std::size_t length) {
    if (final == '[' && parameters.empty()) {
        // The Linux console sends F1-F5 as ESC [ [ A to ESC [ [ E.
        if (position_ + length >= buffer_.size()) {
            return Step::NeedMore;
        }
        const char letter = buffer_[position_ + length];
        consume(length + 1);
        if (letter >= 'A' && letter <= 'E') {
            events.emplace_back(functionKey(letter - 'A' + 1));
        }
        return Step::Done;
    }
    // From here on the sequence is used up whether or not it means anything, so unknown ones
    // vanish instead of leaking into the input as text. The parameters view stays valid, as
    // consume only moves position_.
    consume(length);
    if (!parameters.empty() && parameters.front() == '<') {
        if (final == 'M' || final == 'm') {
            if (auto mouse = sgrMouse(parameters, final == 'm')) {
                events.emplace_back(*mouse);
            }
        }
        return Step::Done;
    }
    const std::vector<int> values = splitParameters(parameters);
    // ESC [ 1 ; 5 A has the values {1, 5} and becomes Ctrl-Up; a plain ESC [ A has just {0} and no
    // modifiers.
    const std::uint8_t modifiers = values.size() > 1 ? modifiersFromParameter(values[1]) : 0;
    if (final == '~' && values.front() == 200) {
        inPaste_ = true;
        paste_.clear();
        return Step::Done;
    }
    if (final == 'Z') {
        events.emplace_back(key(Key::BackTab, kModShift));
    } else if (final == '~') {
        if (auto tilde = tildeKey(values.front(), modifiers)) {
            events.emplace_back(*tilde);
        }
    } else if (auto letter = letterKey(final, modifiers)) {
        events.emplace_back(*letter);
    }
    return Step::Done;
}

InputParser::Step InputParser::parseSs3(std::vector<InputEvent>& events) {
    // ESC O needs a third byte to name the key. If none comes before a flush, parseEscape reports
    // Escape and the O follows as a character.
    if (position_ + 2 >= buffer_.size()) {
        return Step::NeedMore;
    }
    const char final = buffer_[position_ + 2];
    consume(3);
    if (final == 'M') {
        events.emplace_back(key(Key::Enter));
    } else if (auto letter = letterKey(final, kModNone)) {
        events.emplace_back(*letter);
    }
    return Step::Done;
}

InputParser::Step InputParser::parseUtf8(std::vector<InputEvent>& events) {
    const std::string_view rest = std::string_view(buffer_).substr(position_);
    const std::size_t length = utf8SequenceLength(static_cast<unsigned char>(rest.front()));
    // A character split across reads waits for its remaining bytes, but only while those present
    // are continuation bytes. Once another byte breaks the run, later input cannot complete it, so
    // it is decoded at once.
    if (length > rest.size() && !flushing_) {
        bool continuationsSoFar = true;
        for (std::size_t i = 1; i < rest.size(); ++i) {
            continuationsSoFar &= (static_cast<unsigned char>(rest[i]) & 0xC0U) == 0x80U;
        }
        if (continuationsSoFar) {
            return Step::NeedMore;
        }
    }
    std::size_t consumed = 0;
    const char32_t codepoint = decodeUtf8At(rest, consumed);
    consume(consumed);
    std::string text;
    appendUtf8(text, codepoint);
    events.emplace_back(KeyEvent{Key::Character, text});
    return Step::Done;
}

InputParser::Step InputParser::continuePaste(std::vector<InputEvent>& events) {
    const std::string_view rest = std::string_view(buffer_).substr(position_);
    const std::size_t end = rest.find(kPasteEnd);
    // Only text before the end marker is searched, or all of it when there is no marker yet; a
    // Ctrl-C typed after the paste is left to the normal path.
    const std::size_t interrupt = rest.substr(0, end).find(kCtrlC);
    if (interrupt != std::string_view::npos) {
        // The user's Ctrl-C, even inside a paste that has not ended.
        paste_.append(rest.substr(0, interrupt));
        consume(interrupt + 1);
        // The remaining bytes are now read as ordinary input. If the end marker still turns up,
        // tildeKey has no key for 201 and it is dropped.
        inPaste_ = false;
        events.emplace_back(PasteEvent{std::exchange(paste_, {})});
        events.emplace_back(controlByte(static_cast<unsigned char>(kCtrlC)));
        return Step::Done;
    }
    if (end != std::string_view::npos) {
        paste_.append(rest.substr(0, end));
        consume(end + kPasteEnd.size());
        inPaste_ = false;
        events.emplace_back(PasteEvent{std::exchange(paste_, {})});
        return Step::Done;
    }
    // Keep back a tail that could be the start of the end marker split across reads.
    std::size_t keep = 0;
    // At most five of the marker's six bytes are held back, the longest match first. If the read
    // ends in "abc" ESC [ 2, "abc" joins the paste and three bytes wait.
    for (std::size_t length = std::min(rest.size(), kPasteEnd.size() - 1); length > 0; --length) {
        if (rest.substr(rest.size() - length) == kPasteEnd.substr(0, length)) {
            keep = length;
            break;
        }
    }
    paste_.append(rest.substr(0, rest.size() - keep));
    consume(rest.size() - keep);
    return Step::NeedMore;
}

} // namespace quorvex
