/*
 * Scans the text once from left to right, gathering plain characters in a buffer that is cut into
 * a run whenever the style or the line changes. Open colours and sizes are kept as stacks, bold
 * and italic as nesting counts, and line height and alignment as single current values. None of
 * these is reset at a newline, so a style left open carries on into the following lines.
 */
#include "platform/ui/RichText.hpp"

#include <cstdlib>
#include <map>

namespace ui {
namespace {
constexpr float kLineHeight = 1.2f;  // lines as a multiple of the font size

bool ParseColor(const std::string& v, Color& out) {
    static const std::map<std::string, Color> names = {
        {"white", {1, 1, 1, 1}},       {"black", {0, 0, 0, 1}},          {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},           {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},   {"purple", {0.63f, 0.13f, 0.94f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},        {"lime", {0, 1, 0, 1}},           {"olive", {0.5f, 0.5f, 0, 1}},
    };
    // Quotes around the value are dropped first, so a quoted name or hex code reads the same as a
    // bare one.
    std::string s = v;
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    if (auto it = names.find(s); it != names.end()) return out = it->second, true;
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
    // Digits are checked here because strtol would stop quietly at a bad character and still
    // return a number.
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    // Reads two digits starting at the given index: #FF8000 gives 255/255, 128/255 and 0, and
    // without a fourth pair alpha is 1.
    auto hex = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
    out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    return true;
}

// A length: N (units), N% (of base), Nem (font sizes); relative +N/-N when allowed.
bool ParseLength(const std::string& v, float base, float current, float& out, bool relative) {
    if (v.empty()) return false;
    char* end = nullptr;
    float n = std::strtof(v.c_str(), &end);
    if (end == v.c_str()) return false;
    std::string unit(end);
    // With base 32 and current 20, "50%" gives 16, "1.5em" gives 48 and a relative "+4" gives 24.
    // Percentages use the base and not the current size, so nested ones do not compound.
    if (unit == "%") out = base * n / 100.0f;
    else if (unit == "em") out = base * n;
    else if (unit.empty() || unit == "px") out = relative && (v[0] == '+' || v[0] == '-') ? current + n : n;
    else return false;
    return true;
}
}  // namespace

std::vector<TextLine> ParseRichText(const std::string& text, Color color, float fontSize, float lineSpacing, bool rich) {
    std::vector<TextLine> lines(1);
    std::vector<Color> colors{color};
    std::vector<float> sizes{fontSize};
    int bold = 0, italic = 0;
    // Uses the text's own font size, so size tags do not change the spacing: size 32 with spacing
    // 1 advances 38.4.
    const float normalAdvance = fontSize * kLineHeight * lineSpacing;
    float lineHeight = -1;  // -1: the normal advance
    LineAlign align = LineAlign::Default;
    lines.back().align = align;
    std::string pending;
    // Must run before any style change, because the run takes whatever style is current at that
    // moment. An empty buffer adds no run, so a blank line has none.
    auto flush = [&] {
        if (pending.empty()) return;
        lines.back().runs.push_back({pending, colors.back(), sizes.back(), bold > 0, italic > 0});
        pending.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            flush();
            // The line being left takes the line height in force at its end, wherever on the line
            // the tag stood.
            lines.back().advance = lineHeight < 0 ? normalAdvance : lineHeight;
            lines.push_back({});
            lines.back().align = align;
            continue;
        }
        if (rich && c == '<') {
            // A '<' with no '>' after it falls through and is kept as a character.
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                std::string name = tag, value;
                if (size_t eq = tag.find('='); eq != std::string::npos) name = tag.substr(0, eq), value = tag.substr(eq + 1);
                bool known = true;
                Color col;
                float len = 0;
                // A tag with a bad value fails its condition and ends up as unknown, so it stays
                // visible. The closing tags never pop the bottom entry, which keeps back() valid
                // when there are more closers than openers.
                if (name == "color" && ParseColor(value, col)) flush(), colors.push_back(col);
                else if (name == "/color") flush(), colors.size() > 1 ? colors.pop_back() : void();
                else if (name == "b") flush(), ++bold;
                else if (name == "/b") flush(), bold = bold > 0 ? bold - 1 : 0;
                else if (name == "i") flush(), ++italic;
                else if (name == "/i") flush(), italic = italic > 0 ? italic - 1 : 0;
                else if (name == "size" && ParseLength(value, fontSize, sizes.back(), len, true)) flush(), sizes.push_back(len);
                else if (name == "/size") flush(), sizes.size() > 1 ? sizes.pop_back() : void();
                else if (name == "line-height" && ParseLength(value, fontSize, 0, len, false))
                    lineHeight = len * lineSpacing;
                else if (name == "/line-height") lineHeight = -1;
                else if (name == "align" && (value == "left" || value == "center" || value == "right")) {
                    // Alignment belongs to the whole line, so the last opening tag on a line
                    // decides it, while a closing tag only affects lines begun later.
                    align = value == "left" ? LineAlign::Left : value == "center" ? LineAlign::Center : LineAlign::Right;
                    lines.back().align = align;
                } else if (name == "/align") align = LineAlign::Default;
                else known = false;
                if (known) {
                    // Jumps to the '>', and the loop's increment then steps past it.
                    i = close;
                    continue;
                }
            }
        }
        pending += c;
    }
    flush();
    // The last line has no newline to set its advance, so it is set here.
    lines.back().advance = lineHeight < 0 ? normalAdvance : lineHeight;
    return lines;
}

}  // namespace ui
