#include "kinds/kinds.hpp"
#include "platform/voice_shortcuts.hpp"
#include "terminal/hosted_application.hpp"
#include "terminal/styled_text.hpp"
#include "terminal/text_width.hpp"
#include "terminal/view_renderer.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quorvex {

namespace {

ActivityCommand& activityCommand() {
    static ActivityCommand command;
    return command;
}

// There is no voice assistant here: the shortcut shows its phrase, and the command that
// continues its activity from a shell, a launcher or a key binding.
std::vector<std::string> shortcutLines(const INUIAddVoiceShortcutButton& button) {
    const auto shortcut = button.shortcut();
    const auto activity = shortcut ? shortcut->userActivity() : nullptr;
    if (!activity) {
        return {button.currentTitle().value_or("")};
    }
    const std::string phrase =
        activity->suggestedInvocationPhrase().value_or(activity->title().value_or(""));
    std::vector<std::string> lines{"\"" + phrase + "\""};
    if (const ActivityCommand& command = activityCommand()) {
        lines.push_back(command(activity->activityType()));
    }
    return lines;
}

// The lines wrapped within width (the command breaks at its spaces, or inside a word longer
// than the line), each with whether it belongs to the phrase.
std::vector<std::pair<std::string, bool>> wrappedLines(const INUIAddVoiceShortcutButton& button,
                                                       int width) {
    std::vector<std::pair<std::string, bool>> wrapped;
    const std::vector<std::string> lines = shortcutLines(button);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        for (const StyledLine& line : layoutPlainText(lines[index], width)) {
            std::string text;
            for (const StyledGrapheme& styled : line) {
                text += styled.grapheme.text;
            }
            wrapped.emplace_back(std::move(text), index == 0);
        }
    }
    return wrapped;
}

CellSize measureShortcutButton(const INUIAddVoiceShortcutButton& button, int maxWidth) {
    const auto lines = wrappedLines(button, maxWidth);
    int width = 0;
    for (const auto& line : lines) {
        width = std::max(width, displayWidth(line.first));
    }
    return {width, static_cast<int>(lines.size())};
}

// The phrase in bold and the tint, the command under it as it is typed.
void drawShortcutButton(ViewRenderer& renderer, INUIAddVoiceShortcutButton& button,
                        const Rect& area) {
    const auto lines = wrappedLines(button, area.width);
    const TerminalTheme& theme = renderer.theme();
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const int y = area.y + static_cast<int>(index);
        if (y >= area.bottom()) {
            break;
        }
        const auto& [text, phrase] = lines[index];
        const Rect line{area.x, y, area.width, 1};
        const Style style =
            phrase ? theme.tinted(button.effectiveTintColor(), kAttrBold) : theme.text();
        renderer.grid().drawTextFitted(alignedX(NSTextAlignmentCenter, line, displayWidth(text)), y,
                                       text, style, area.width);
    }
}

// Shown, not pressed: nothing here could add a voice shortcut, so it takes no focus.
constexpr KindHooks<INUIAddVoiceShortcutButton> kHooks{.measure = measureShortcutButton,
                                                       .draw = drawShortcutButton};

} // namespace

void setContinueActivityCommand(ActivityCommand command) {
    activityCommand() = std::move(command);
}

constinit const ViewKind kVoiceShortcutButtonKind =
    makeViewKind<INUIAddVoiceShortcutButton, kHooks>();

} // namespace quorvex
