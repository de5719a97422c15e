#include "json_lines.hpp"

#include <cstdint>

namespace quorvex::testing_json {

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<Value> document() {
        std::optional<Value> value = parseValue();
        skipSpace();
        if (!value || position_ != text_.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    std::optional<Value> parseValue() {
        skipSpace();
        if (position_ >= text_.size()) {
            return std::nullopt;
        }
        switch (text_[position_]) {
        case '{':
            return parseObject();
        case '[':
            return parseArray();
        case '"': {
            std::optional<std::string> text = parseString();
            return text ? std::optional<Value>(Value{*text}) : std::nullopt;
        }
        case 't':
            return literal("true", Value{true});
        case 'f':
            return literal("false", Value{false});
        case 'n':
            return literal("null", Value{nullptr});
        default:
            return parseNumber();
        }
    }

    std::optional<Value> literal(std::string_view word, Value value) {
        if (text_.substr(position_, word.size()) != word) {
            return std::nullopt;
        }
        position_ += word.size();
        return value;
    }

    std::optional<Value> parseObject() {
        ++position_;
        Object object;
        skipSpace();
        if (consume('}')) {
            return Value{std::move(object)};
        }
        do {
            skipSpace();
            std::optional<std::string> key = parseString();
            skipSpace();
            if (!key || !consume(':') || object.contains(*key)) {
                return std::nullopt;
            }
            std::optional<Value> value = parseValue();
            if (!value) {
                return std::nullopt;
            }
            object.emplace(std::move(*key), std::move(*value));
            skipSpace();
        } while (consume(','));
        return consume('}') ? std::optional<Value>(Value{std::move(object)}) : std::nullopt;
    }

    std::optional<Value> parseArray() {
        ++position_;
        Array array;
        skipSpace();
        if (consume(']')) {
            return Value{std::move(array)};
        }
        do {
            std::optional<Value> value = parseValue();
            if (!value) {
                return std::nullopt;
            }
            array.push_back(std::move(*value));
            skipSpace();
        } while (consume(','));
        return consume(']') ? std::optional<Value>(Value{std::move(array)}) : std::nullopt;
    }

    // Integers only: the command line writes no other numbers.
    std::optional<Value> parseNumber() {
        const std::size_t start = position_;
        consume('-');
        const std::size_t digitsStart = position_;
        while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') {
            ++position_;
        }
        const std::size_t digitCount = position_ - digitsStart;
        if (digitCount == 0 || (digitCount > 1 && text_[digitsStart] == '0')) {
            return std::nullopt;
        }
        return Value{NumberText{std::string(text_.substr(start, position_ - start))}};
    }

    std::optional<std::string> parseString() {
        if (!consume('"')) {
            return std::nullopt;
        }
        std::string result;
        while (position_ < text_.size()) {
            const char character = text_[position_++];
            if (character == '"') {
                return result;
            }
            if (static_cast<unsigned char>(character) < 0x20) {
                return std::nullopt;
            }
            if (character != '\\') {
                result.push_back(character);
                continue;
            }
            if (position_ >= text_.size()) {
                return std::nullopt;
            }
            const char escape = text_[position_++];
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                result.push_back(escape);
                break;
            case 'n':
                result.push_back('\n');
                break;
            case 't':
                result.push_back('\t');
                break;
            case 'r':
                result.push_back('\r');
                break;
            case 'b':
                result.push_back('\b');
                break;
            case 'f':
                result.push_back('\f');
                break;
            case 'u': {
                const std::optional<std::uint32_t> code = hex4();
                // Only the escapes the writer produces: control characters.
                if (!code || *code >= 0x80) {
                    return std::nullopt;
                }
                result.push_back(static_cast<char>(*code));
                break;
            }
            default:
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::optional<std::uint32_t> hex4() {
        if (position_ + 4 > text_.size()) {
            return std::nullopt;
        }
        std::uint32_t code = 0;
        for (int index = 0; index < 4; ++index) {
            const char digit = text_[position_++];
            code <<= 4;
            if (digit >= '0' && digit <= '9') {
                code |= static_cast<std::uint32_t>(digit - '0');
            } else if (digit >= 'a' && digit <= 'f') {
                code |= static_cast<std::uint32_t>(digit - 'a' + 10);
            } else if (digit >= 'A' && digit <= 'F') {
                code |= static_cast<std::uint32_t>(digit - 'A' + 10);
            } else {
                return std::nullopt;
            }
        }
        return code;
    }

    bool consume(char expected) {
        if (position_ < text_.size() && text_[position_] == expected) {
            ++position_;
            return true;
        }
        return false;
    }

    void skipSpace() {
        while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t' ||
                                            text_[position_] == '\r' || text_[position_] == '\n')) {
            ++position_;
        }
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

} // namespace

std::optional<Value> parseJson(std::string_view text) {
    return Reader(text).document();
}

std::optional<std::vector<Value>> parseJsonLines(std::string_view text) {
    if (!text.empty() && !text.ends_with('\n')) {
        return std::nullopt;
    }
    std::vector<Value> values;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // One object per line: a line feed inside a value would split it.
        std::optional<Value> value = parseJson(line);
        if (!value || !value->isObject()) {
            return std::nullopt;
        }
        values.push_back(std::move(*value));
        text.remove_prefix(end + 1);
    }
    return values;
}

std::vector<std::string> numberTexts(const Value& array) {
    std::vector<std::string> texts;
    for (const Value& element : array.array()) {
        texts.push_back(element.number());
    }
    return texts;
}

} // namespace quorvex::testing_json
