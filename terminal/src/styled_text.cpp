/*
 * Lays out attributed runs as lines of styled graphemes no wider than a given number of columns,
 * where the text allows it. Graphemes are gathered across runs into a paragraph until a line feed,
 * then wrapped at spaces; each keeps the index of its run, so its style can be found after
 * wrapping.
 */
#include "terminal/styled_text.hpp"

namespace quorvex {

namespace {

bool isSpace(const StyledGrapheme& styled) {
    return styled.grapheme.text == " ";
}

void trimTrailingSpaces(StyledLine& line) {
    while (!line.empty() && isSpace(line.back())) {
        line.pop_back();
    }
}

// Breaks one paragraph into lines of at most width columns.
void wrapParagraph(const StyledLine& paragraph, int width, std::vector<StyledLine>& lines) {
    // No usable width means no wrapping: the paragraph stays one line, trailing spaces included.
    if (width <= 0) {
        lines.push_back(paragraph);
        return;
    }
    StyledLine line;
    int used = 0;
    std::size_t lastSpace = 0;
    bool haveSpace = false;
    for (const StyledGrapheme& styled : paragraph) {
        // "ab cd" at width 4 overflows at "d": the line is cut at the space to "ab", and "c" moves
        // on to begin "cd". Without a space the line breaks right before the grapheme. A grapheme
        // wider than the limit is still placed when the line is empty, so the loop always moves
        // on.
        if (used + styled.grapheme.width > width && !line.empty()) {
            StyledLine rest;
            if (haveSpace && !isSpace(styled)) {
                rest.assign(line.begin() + static_cast<std::ptrdiff_t>(lastSpace) + 1, line.end());
                line.resize(lastSpace);
            }
            trimTrailingSpaces(line);
            lines.push_back(std::move(line));
            line = std::move(rest);
            used = lineWidth(line);
            // What was carried over came after the last space, so it holds none.
            haveSpace = false;
            if (isSpace(styled) && line.empty()) {
                continue; // a break at a space swallows it
            }
        }
        if (isSpace(styled)) {
            lastSpace = line.size();
            haveSpace = true;
        }
        line.push_back(styled);
        used += styled.grapheme.width;
    }
    trimTrailingSpaces(line);
    lines.push_back(std::move(line));
}

} // namespace

int lineWidth(const StyledLine& line) {
    int width = 0;
    for (const StyledGrapheme& styled : line) {
        width += styled.grapheme.width;
    }
    return width;
}

std::vector<StyledLine> layoutStyledText(const std::vector<NSAttributedRun>& runs, int width) {
    std::vector<StyledLine> lines;
    StyledLine paragraph;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        std::string_view text = runs[index].text;
        while (!text.empty()) {
            const std::size_t lineFeed = text.find('\n');
            for (Grapheme& grapheme : splitGraphemes(text.substr(0, lineFeed))) {
                paragraph.push_back(StyledGrapheme{std::move(grapheme), index});
            }
            if (lineFeed == std::string_view::npos) {
                break;
            }
            wrapParagraph(paragraph, width, lines);
            paragraph.clear();
            text.remove_prefix(lineFeed + 1);
            if (text.empty() && index + 1 == runs.size()) {
                lines.emplace_back(); // a final line feed ends in an empty line
            }
        }
    }
    // Takes the text after the last line feed, and gives empty input one empty line.
    if (!paragraph.empty() || lines.empty()) {
        wrapParagraph(paragraph, width, lines);
    }
    return lines;
}

std::vector<StyledLine> layoutPlainText(std::string_view text, int width) {
    return layoutStyledText({NSAttributedRun{std::string(text), {}}}, width);
}

} // namespace quorvex
