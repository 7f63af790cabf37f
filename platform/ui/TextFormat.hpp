#pragma once
// Labels rewritten every frame are built in place, so that a frame does not allocate for them.
#include <charconv>
#include <cstdint>
#include <string>

namespace ui {
// The decimal digits of value, as std::to_string writes them, added at the end.
inline void AppendInt(std::string& out, int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}
// At least two digits (a leading zero below ten), as "%02d" writes a value of 0 or more.
inline void AppendTwoDigits(std::string& out, int64_t value) {
    if (value >= 0 && value < 10) out += '0';
    AppendInt(out, value);
}
// Puts text in a label's string, keeping the string's buffer.
inline void SetInPlace(std::string& label, const std::string& text) {
    if (label != text) label.assign(text);
}
}  // namespace ui
