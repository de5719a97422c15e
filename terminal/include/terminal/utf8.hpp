#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvex {

// UTF-8 helpers shared by the width measurement and the input parser. Malformed input never
// fails: each bad byte becomes U+FFFD, as terminals show it.

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The length of the sequence a lead byte announces, or 0 when the byte cannot start one.
std::size_t utf8SequenceLength(unsigned char lead);

// Decodes the code point at the start of text; sets consumed to the bytes it used (at least 1
// for non-empty text).
char32_t decodeUtf8At(std::string_view text, std::size_t& consumed);

void appendUtf8(std::string& out, char32_t codepoint);

} // namespace quorvex
