#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace quorvex {

// A value of the information dictionary: text, a number or a flag.
using NSInfoValue = std::variant<std::string, std::int64_t, bool>;
using NSInfoDictionary = std::map<std::string, NSInfoValue>;

// The application's bundle: its identifier and information dictionary, which the
// application fills at start-up from its settings.
class NSBundle {
public:
    static NSBundle& mainBundle();

    const NSInfoDictionary& infoDictionary() const { return info_; }
    void setInfoDictionary(NSInfoDictionary info) { info_ = std::move(info); }
    std::optional<NSInfoValue> objectForInfoDictionaryKey(const std::string& key) const;
    // The "CFBundleIdentifier" text, if the dictionary holds one.
    std::optional<std::string> bundleIdentifier() const;

private:
    NSBundle() = default;
    NSInfoDictionary info_;
};

} // namespace quorvex
