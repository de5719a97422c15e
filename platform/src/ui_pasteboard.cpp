/*
 * Forwards pasteboard reads and writes to the platform's pasteboard service without caching the
 * text; setting no text clears the service instead.
 */
#include "platform/ui_pasteboard.hpp"

#include "platform/services.hpp"

namespace quorvex {

UIPasteboard& UIPasteboard::generalPasteboard() {
    static UIPasteboard pasteboard;
    return pasteboard;
}

std::optional<std::string> UIPasteboard::string() const {
    return platformServices().pasteboard->string();
}

bool UIPasteboard::setString(const std::optional<std::string>& text) {
    const auto& service = platformServices().pasteboard;
    return text ? service->setString(*text) : service->clear();
}

} // namespace quorvex
