#include "kinds/kinds.hpp"
#include "platform/ui_label.hpp"
#include "terminal/styled_text.hpp"
#include "terminal/view_renderer.hpp"

#include <algorithm>

namespace quorvex {

namespace {

// A label is as wide as its longest wrapped line and as high as its lines (at most its
// numberOfLines); an empty label keeps one row.
CellSize measureLabel(const UILabel& label, int maxWidth) {
    const auto text = label.attributedText();
    const std::vector<StyledLine> lines =
        layoutStyledText(text ? text->runs() : std::vector<NSAttributedRun>{}, maxWidth);
    int width = 0;
    for (const StyledLine& line : lines) {
        width = std::max(width, lineWidth(line));
    }
    int height = static_cast<int>(lines.size());
    if (label.numberOfLines() > 0) {
        height = std::min(height, label.numberOfLines());
    }
    return {width, text && !text->string().empty() ? height : 1};
}

// The attributed runs, wrapped and aligned: bold fonts bold, run colours resolved.
void drawLabel(ViewRenderer& renderer, UILabel& label, const Rect& area) {
    const auto text = label.attributedText();
    if (!text) {
        return;
    }
    const TerminalTheme& theme = renderer.theme();
    const std::vector<NSAttributedRun>& runs = text->runs();
    const Color labelColor = theme.color(label.textColor().value_or(UIColor::labelColor()));
    const std::vector<StyledLine> lines = layoutStyledText(runs, area.width);
    const int shown = std::min(static_cast<int>(lines.size()), area.height);
    for (int index = 0; index < shown; ++index) {
        const StyledLine& line = lines[static_cast<std::size_t>(index)];
        int x = alignedX(label.textAlignment(), area, lineWidth(line));
        for (const StyledGrapheme& styled : line) {
            const NSTextAttributes& attributes = runs[styled.run].attributes;
            Style style{labelColor, {}, kAttrNone};
            if (attributes.foregroundColor) {
                style.foreground = theme.color(*attributes.foregroundColor);
            }
            if (attributes.font.value_or(label.font()).isBold()) {
                style.attributes |= kAttrBold;
            }
            x += renderer.grid().drawText(x, area.y + index, styled.grapheme.text, style);
        }
    }
    // Text cut short by the room ends in … on its last line shown.
    if (shown > 0 && shown < static_cast<int>(lines.size())) {
        const int x = std::min(alignedX(label.textAlignment(), area,
                                        lineWidth(lines[static_cast<std::size_t>(shown - 1)])) +
                                   lineWidth(lines[static_cast<std::size_t>(shown - 1)]),
                               area.right() - 1);
        renderer.grid().drawText(x, area.y + shown - 1, "…", Style{labelColor, {}, kAttrNone});
    }
}

constexpr KindHooks<UILabel> kHooks{.measure = measureLabel, .draw = drawLabel};

} // namespace

constinit const ViewKind kLabelKind = makeViewKind<UILabel, kHooks>();

} // namespace quorvex
