#pragma once
// The rich-text tags our texts use, read into lines of styled runs: <color=#RRGGBB[AA]> or a
// colour name, <b>, <i>, <size=N|N%|+N|-N>, <line-height=N|N%|Nem>, <align=left|center|right>
// and their closing tags. Unknown tags are kept as text.
#include <string>
#include <vector>

#include "platform/engine/Math.hpp"

namespace ui {

struct TextRun {
    std::string text;
    Color color;
    float size = 32;
    bool bold = false, italic = false;
};

enum class LineAlign { Default = -1, Left = 0, Center = 1, Right = 2 };

struct TextLine {
    std::vector<TextRun> runs;
    LineAlign align = LineAlign::Default;
    // The distance down to the next line, in the text's units (the font size times the
    // spacing unless a line-height tag says otherwise; 0 puts the next line on this one).
    float advance = 0;
};

// Reads a text; without rich text the tags are plain characters.
std::vector<TextLine> ParseRichText(const std::string& text, Color color, float fontSize, float lineSpacing = 1.0f,
                                    bool rich = true);

}  // namespace ui
