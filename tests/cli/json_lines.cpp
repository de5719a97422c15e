/*
 * Turns JSON Lines text into parsed values, one per line, and renders whole numbers as digits so
 * that tests compare them as exact text.
 */
#include "json_lines.hpp"

namespace quorvex::testing_json {

std::optional<std::vector<Json>> parseJsonLines(std::string_view text) {
    if (!text.empty() && !text.ends_with('\n')) {
        return std::nullopt;
    }
    std::vector<Json> values;
    while (!text.empty()) {
        // A line feed is always found, since what remains after each step is empty or still ends
        // with one.
        const std::size_t end = text.find('\n');
        // With exceptions turned off by the last argument, a malformed or blank line gives a
        // discarded value.
        Json value = Json::parse(text.substr(0, end), nullptr, false);
        if (value.is_discarded()) {
            return std::nullopt;
        }
        values.push_back(std::move(value));
        text.remove_prefix(end + 1);
    }
    return values;
}

std::string numberText(const Json& value) {
    if (value.is_number_unsigned() || value.is_number_integer()) {
        return value.dump();
    }
    return "not a whole number: " + value.dump();
}

std::vector<std::string> numberTexts(const Json& array) {
    std::vector<std::string> texts;
    for (const Json& value : array) {
        texts.push_back(numberText(value));
    }
    return texts;
}

} // namespace quorvex::testing_json
