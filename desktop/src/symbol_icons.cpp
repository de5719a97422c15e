/*
 * Looks up the icon name for a system symbol in a fixed table built on the first call.
 */
#include "symbol_icons.hpp"

#include <map>

namespace quorvex {

const char* iconForSymbol(const std::string& symbolName) {
    static const std::map<std::string, const char*> icons{
        {"checkmark", "object-select-symbolic"},
        {"arrow.up.and.down", "view-sort-ascending-symbolic"},
        {"arrow.right", "go-next-symbolic"},
        {"arrow.left", "go-previous-symbolic"},
        {"divide", "accessories-calculator-symbolic"},
        {"wand.and.stars", "media-playlist-shuffle-symbolic"},
        {"ellipsis.circle", "view-more-symbolic"},
        {"doc.on.doc", "edit-copy-symbolic"},
        {"envelope.badge", "mail-unread-symbolic"},
        {"envelope", "mail-send-symbolic"},
        {"hand.thumbsup", "starred-symbolic"},
        {"square.and.arrow.up", "send-to-symbolic"},
        {"apps.iphone", "view-app-grid-symbolic"},
        {"mic.circle", "audio-input-microphone-symbolic"},
        {"arrow.up.to.line", "go-top-symbolic"},
        {"arrow.down.to.line", "go-bottom-symbolic"},
        {"chevron.right", "go-next-symbolic"},
        {"chevron.left", "go-previous-symbolic"},
        {"xmark", "window-close-symbolic"},
        {"square.and.arrow.down", "document-save-symbolic"},
    };
    // The match is exact: "envelope.badge" has its own entry and does not fall back to "envelope",
    // while a name outside the table, such as "checkmark.circle", gives the missing-image icon.
    // The result points to a string literal, so callers may keep it and must not free it.
    const auto found = icons.find(symbolName);
    return found == icons.end() ? "image-missing-symbolic" : found->second;
}

} // namespace quorvex
