#pragma once

#include "terminal/input_event.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// Turns the bytes a raw-mode terminal sends into key, mouse and paste events. It is pure: the
// main loop feeds it whatever each read() returned.
//
// A lone ESC at the end of a read is the Esc key at once: terminals send escape sequences in
// one write, so nothing more is coming. A sequence cut inside (ESC [ with no final byte yet)
// is held until the next read, or until flushPending() when no more bytes arrive in time.
//
// A bracketed paste is text until its end marker. Ctrl-C inside it is still Ctrl-C: the text
// before it is delivered as the paste and the key follows. A paste whose end marker never
// comes ends at flushPending(), which the loop calls when the paste stalls.
class InputParser {
public:
    std::vector<InputEvent> feed(std::string_view bytes);

    // True when an incomplete escape sequence or character waits for more bytes.
    bool hasPending() const;
    // True inside a bracketed paste whose end marker has not come yet.
    bool inPaste() const { return inPaste_; }
    // Gives up waiting: what is held becomes plain keys, and an unfinished paste ends with
    // the text that came.
    std::vector<InputEvent> flushPending();

private:
    enum class Step { Done, NeedMore };

    void parseAvailable(std::vector<InputEvent>& events);
    Step parseOne(std::vector<InputEvent>& events);
    Step parseEscape(std::vector<InputEvent>& events);
    Step parseCsi(std::vector<InputEvent>& events);
    Step finishCsi(std::vector<InputEvent>& events, std::string_view parameters, char final,
                   std::size_t length);
    Step parseSs3(std::vector<InputEvent>& events);
    Step parseUtf8(std::vector<InputEvent>& events);
    Step continuePaste(std::vector<InputEvent>& events);
    void consume(std::size_t count);

    std::string buffer_;
    std::size_t position_ = 0;
    bool flushing_ = false;
    bool inPaste_ = false;
    std::string paste_;
};

} // namespace quorvex
