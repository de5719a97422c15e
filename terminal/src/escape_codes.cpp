/*
 * Builds terminal escape sequences as strings and writes nothing itself: cursor moves, text styles
 * and a clipboard write. A style sequence starts with a reset and states the whole style, with
 * both colors added by one helper that picks the form the color mode and palette size allow.
 * Clipboard text travels as base64, so none of its bytes can end the sequence early.
 */
#include "terminal/escape_codes.hpp"

namespace quorvex::escape {

// Takes zero-based cells, while the terminal counts from 1 and wants the row first: column 4, row
// 2 gives ESC[3;5H.
std::string cursorTo(int column, int row) {
    return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

namespace {

void appendColor(std::string& out, const Color& color, bool background, ColorMode mode,
                 int paletteSize) {
    // Adding nothing leaves the terminal's default color, since the sequence began with a reset.
    if (color.isDefault || mode == ColorMode::None) {
        return;
    }
    if (mode == ColorMode::TrueColor) {
        out += background ? ";48;2;" : ";38;2;";
        out += std::to_string(color.red) + ';' + std::to_string(color.green) + ';' +
               std::to_string(color.blue);
        return;
    }
    const int index = nearestPaletteIndex(color, paletteSize);
    if (paletteSize >= 256) {
        out += (background ? ";48;5;" : ";38;5;") + std::to_string(index);
    } else if (index < 8) {
        out += ';' + std::to_string((background ? 40 : 30) + index);
    } else {
        // The bright colors have codes of their own: foreground index 11 gives 90 + 11 - 8 = 93.
        out += ';' + std::to_string((background ? 100 : 90) + index - 8);
    }
}

} // namespace

std::string selectGraphicRendition(const Style& style, ColorMode mode, int paletteSize) {
    std::string out = "\x1b[0";
    if ((style.attributes & kAttrBold) != 0) {
        out += ";1";
    }
    if ((style.attributes & kAttrDim) != 0) {
        out += ";2";
    }
    if ((style.attributes & kAttrUnderline) != 0) {
        out += ";4";
    }
    if ((style.attributes & kAttrReverse) != 0) {
        out += ";7";
    }
    appendColor(out, style.foreground, false, mode, paletteSize);
    appendColor(out, style.background, true, mode, paletteSize);
    out += 'm';
    return out;
}

std::string base64(std::string_view bytes) {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t index = 0;
    for (; index + 2 < bytes.size(); index += 3) {
        const unsigned value = (static_cast<unsigned char>(bytes[index]) << 16U) |
                               (static_cast<unsigned char>(bytes[index + 1]) << 8U) |
                               static_cast<unsigned char>(bytes[index + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) {
            out += kAlphabet[(value >> static_cast<unsigned>(shift)) & 0x3FU];
        }
    }
    const std::size_t left = bytes.size() - index;
    if (left > 0) {
        // One byte left over gives two characters and two equals signs, so "M" becomes "TQ=="; two
        // bytes give three and one.
        unsigned value = static_cast<unsigned char>(bytes[index]) << 16U;
        if (left == 2) {
            value |= static_cast<unsigned char>(bytes[index + 1]) << 8U;
        }
        out += kAlphabet[(value >> 18U) & 0x3FU];
        out += kAlphabet[(value >> 12U) & 0x3FU];
        out += left == 2 ? kAlphabet[(value >> 6U) & 0x3FU] : '=';
        out += '=';
    }
    return out;
}

std::string setClipboard(std::string_view text) {
    return "\x1b]52;c;" + base64(text) + '\a';
}

} // namespace quorvex::escape
