// The terminal's input parser: never a crash, and never an event the bytes did not contain.
// The first byte cuts the rest into reads of 1 to 16 bytes, as a slow terminal would.
#include "terminal/input_parser.hpp"
#include "terminal/utf8.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

using namespace quorvex;

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// One whole code point, taken from the bytes (or the replacement for bytes that were not
// UTF-8).
void checkCharacter(const std::string& text, std::string_view input) {
    std::size_t consumed = 0;
    decodeUtf8At(text, consumed);
    require(!text.empty() && consumed == text.size());
    require(input.find(text) != std::string_view::npos || text == kReplacement);
}

void checkEvent(const InputEvent& event, std::string_view input) {
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
        switch (key->key) {
        case Key::Character:
            checkCharacter(key->text, input);
            break;
        case Key::Control:
            require(key->text.size() == 1 && key->text[0] >= 'a' && key->text[0] <= 'z');
            require(input.find(static_cast<char>(key->text[0] - 'a' + 1)) !=
                    std::string_view::npos);
            break;
        case Key::Function:
            require(key->number >= 1 && key->number <= 12);
            break;
        default:
            require(key->text.empty());
            break;
        }
    } else if (const auto* mouse = std::get_if<MouseEvent>(&event)) {
        require(mouse->column >= 0 && mouse->row >= 0);
        require(mouse->button >= 0 && mouse->button <= 2);
    } else {
        require(input.find(std::get<PasteEvent>(event).text) != std::string_view::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t readSize = data[0] % 16 + 1;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    InputParser parser;
    std::vector<InputEvent> events;
    for (std::size_t at = 0; at < input.size(); at += readSize) {
        for (auto& event : parser.feed(input.substr(at, readSize))) {
            events.push_back(std::move(event));
        }
    }
    for (auto& event : parser.flushPending()) {
        events.push_back(std::move(event));
    }
    require(!parser.hasPending());
    // Every event stands for at least one byte.
    require(events.size() <= input.size());
    for (const InputEvent& event : events) {
        checkEvent(event, input);
    }
    return 0;
}
