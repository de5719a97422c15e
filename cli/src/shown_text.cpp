#include "cli/shown_text.hpp"

#include "cli/cli_tuning.hpp"
#include "platform/terminal_text.hpp"

#include <algorithm>

namespace quorvex::cli {

std::string quoteEntry(std::string_view text, bool partial) {
    std::size_t cut = std::min(text.size(), kShownEntryBytes);
    // Cut between characters: step back over at most three UTF-8 continuation bytes.
    const auto continues = [text](std::size_t at) {
        return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    for (int step = 0; step < 3 && cut > 1 && continues(cut); ++step) {
        --cut;
    }
    const bool shortened = partial || cut < text.size();
    return "'" + escapeForTerminal(text.substr(0, cut)) + (shortened ? "...'" : "'");
}

} // namespace quorvex::cli
