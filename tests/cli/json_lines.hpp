#pragma once

// A small strict JSON reader for checking the command line's JSON Lines output: numbers are
// kept as their exact text, so 64-bit values are compared without rounding.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvex::testing_json {

struct Value;
using Object = std::map<std::string, Value>;
using Array = std::vector<Value>;

struct NumberText {
    std::string digits;
};

struct Value {
    std::variant<std::nullptr_t, bool, NumberText, std::string, Array, Object> data;

    bool isObject() const { return std::holds_alternative<Object>(data); }
    const Object& object() const { return std::get<Object>(data); }
    const Array& array() const { return std::get<Array>(data); }
    const std::string& string() const { return std::get<std::string>(data); }
    const std::string& number() const { return std::get<NumberText>(data).digits; }
    bool boolean() const { return std::get<bool>(data); }
    // The member `key` of an object; throws when absent.
    const Value& operator[](const std::string& key) const { return object().at(key); }
};

// The value of a whole text, or no value when it is not exactly one JSON value.
std::optional<Value> parseJson(std::string_view text);

// Every line of `text` (which must end with a line feed) as one JSON value each; no value
// when any line fails.
std::optional<std::vector<Value>> parseJsonLines(std::string_view text);

// The numbers of an array as their texts.
std::vector<std::string> numberTexts(const Value& array);

} // namespace quorvex::testing_json
