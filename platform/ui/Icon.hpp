#pragma once
// An icon of our own, as content describes it: a shape filled with a background colour and a
// glyph drawn over it. The template "Icons" holds one child per sprite name the content uses,
// each with an Icon; an image naming that sprite is drawn as that icon.
#include <string>

#include "platform/engine/EnumNames.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"

enum class IconShape { Square = 0, Circle = 1, Diamond = 2, Shield = 3 };
ENUM_NAMES(IconShape, {"Square", IconShape::Square}, {"Circle", IconShape::Circle}, {"Diamond", IconShape::Diamond}, {"Shield", IconShape::Shield});

class Icon : public Component {
public:
    IconShape shape = IconShape::Square;
    std::string glyph;
    Color color = Color::white();
    Color background{0.2f, 0.2f, 0.25f, 1};
};
